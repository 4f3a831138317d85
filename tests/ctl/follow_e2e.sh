#!/usr/bin/env bash
# A panel that follows the card sees what cvs7316-ctl switched: the panel
# under Xvfb and the tool reach one simulated card through visa-bench-server
# (two processes never share an in-process card), the panel follows the
# card (View, Follow the Card, every second), the tool closes relays 3 and
# 6, and within two intervals the panel draws their arms on NO. Run under
# scripts/lan-netns, so the server and its rpcbind are the test's own.
# Usage: follow_e2e.sh <bin dir> <lib dir> <server bench> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
BENCH=$3
ART=$4
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml
source "$HERE/../e2e/lib.sh"
RESOURCE=TCPIP0::127.0.0.1::gpib0,9::INSTR
source "$HERE/bench_server.sh"
follow_cleanup() {
  e2e_cleanup
  kill_bench_server
}
trap follow_cleanup EXIT
bench_server "$BIN_DIR" "$LIB_DIR" "$BENCH" "$ART"

start_xvfb
# Neither program has a bench of its own: both reach the server's card.
unset VISA_SIM_BENCH
start_program /a "$RESOURCE"
main=$(wait_window "CV R7316A")
sleep 0.5
menu_key "$main" alt+v f
shot 01-following

LD_LIBRARY_PATH="$LIB_DIR" timeout 60 "$BIN_DIR/cvs7316-ctl" --resource "$RESOURCE" close 3 6 >"$ART/ctl.out" 2>"$ART/ctl.err" || {
  echo "follow: cvs7316-ctl failed" >&2
  cat "$ART/ctl.err" >&2
  exit 1
}
sleep 2  # two intervals
shot 02-switched-by-the-tool
for pos in 3 6; do
  arm=$(relay_pixel 02-switched-by-the-tool "$main" "$pos" "$NO_CONTACT_DX" "$NO_CONTACT_DY")
  [ "$arm" = "255,255,0" ] || { echo "follow: relay 10$pos's arm not on NO after two intervals: $arm" >&2; exit 1; }
  # Framed as switched outside the panel (blue, for a few seconds).
  frame=$(relay_pixel 02-switched-by-the-tool "$main" "$pos" 0 20)
  [ "$frame" = "0,96,255" ] || { echo "follow: relay 10$pos not marked as switched outside: $frame" >&2; exit 1; }
done
arm=$(relay_pixel 02-switched-by-the-tool "$main" 2 "$NO_CONTACT_DX" "$NC_CONTACT_DY")
[ "$arm" = "255,255,0" ] || { echo "follow: relay 102's arm left NC: $arm" >&2; exit 1; }
menu_key "$main" alt+s x
wait_exit
stop_bench_server
[ "$(closed_relays "$ART/state.yaml" GPIB0::9::INSTR 1)" = "103,106" ] || {
  echo "follow: the card does not hold relays 103 and 106 closed" >&2
  cat "$ART/state.yaml" >&2
  exit 1
}
echo "follow: the following panel drew relays 103 and 106 closed by cvs7316-ctl within two intervals"
