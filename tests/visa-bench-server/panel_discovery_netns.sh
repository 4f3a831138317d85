#!/usr/bin/env bash
# The real panel under Xvfb finding an R7316 behind the bench server's
# LAN-to-GPIB gateway in another network namespace with no /a and no
# resource name written anywhere: VXI-11 discovery switched on, the
# gateway's GPIB device taken from the discovery table. /d says what was
# discovered and from where.
# Skipped with the reason where namespaces cannot be made.
# Usage: panel_discovery_netns.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/panel-discovery
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png
source "$HERE/../e2e/lib.sh"
SKIP=$E2E_SKIP

hosts=(gateway panel)
source "$HERE/discovery_lan.sh"
lan_cleanup() {
  e2e_cleanup
  cleanup
}
trap lan_cleanup EXIT

start_host gateway "$HERE/benches/gateway.yaml"
wait_ready gateway

cat >"$ART/lan-resources" <<CONF
discover on
discover-device * gpib0,9
CONF
start_xvfb
wait_display_in_netns "$(ns panel)"
QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR" VISA_LAN_RESOURCES="$ART/lan-resources" \
  ip netns exec "$(ns panel)" env -u VISA_SIM_BENCH -u VISA_LAN_DISCOVERY "$BIN_DIR/cvs7316" /d \
  >"$ART/program.log" 2>&1 &
prog_pid=$!

main=$(wait_window "CV R7316A")
for _ in $(seq 1 150); do
  grep -q "card chosen\|no R7316 found" "$ART/program.log" && break
  sleep 0.1
done
sleep 0.5
shot 01-panel-found-by-discovery
gw=${addr[gateway]}
for line in "LAN discovery: VXI-11 discovery asked $NET.255 (broadcast); 1 host answered within 1000 ms" \
            "LAN discovery: TCPIP0::$gw::inst0::INSTR: $gw answered (broadcast), VXI-11 core port" \
            "LAN discovery: TCPIP0::$gw::gpib0,9::INSTR: discover-device \* gpib0,9" \
            "card chosen: \"TCPIP0::$gw::gpib0,9::INSTR\", card number 1"; do
  grep -q "$line" "$ART/program.log" || {
    echo "panel discovery: the /d log lacks: $line" >&2
    cat "$ART/program.log" >&2
    exit 1
  }
done
menu_key "$main" alt+s x
wait_exit
echo "panel discovery: the panel found the card behind the gateway at $gw by VXI-11 discovery"
