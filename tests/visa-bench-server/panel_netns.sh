#!/usr/bin/env bash
# The real panel under Xvfb reaching an R7316 in a switchbox behind the
# bench server, across a network: the server and its own rpcbind run in one
# network namespace, the panel in another, joined by a veth pair on private
# test addresses. Discovery finds the card through the LAN-to-GPIB gateway
# name, two relays are clicked, and the server's state dump must hold them;
# lxi-tools' discovery finds the server across the same link; once the
# server has stopped, a click gives one message box whose detail names the
# lost connection, and no hang.
# Skipped with the reason where namespaces cannot be made.
# Usage: panel_netns.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/panel
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml "$ART"/*.pid
source "$HERE/../e2e/lib.sh"
source "$HERE/../support/ready_line.sh"

# Names and addresses of this run's own, so runs side by side never meet.
tag=$(( $$ % 200 + 20 ))
NS_SRV="cvs-lan-srv-$$"
NS_PAN="cvs-lan-pan-$$"
SRV_ADDR="10.231.$tag.1"
PAN_ADDR="10.231.$tag.2"
server_pid=""
rpcbind_pid=""

lan_cleanup() {
  e2e_cleanup
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -f "$ART/rpcbind.pid" ] && kill "$(cat "$ART/rpcbind.pid")" 2>/dev/null || true
  [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
  ip netns del "$NS_SRV" 2>/dev/null || true
  ip netns del "$NS_PAN" 2>/dev/null || true
}
trap lan_cleanup EXIT

for tool in ip unshare rpcbind xclip; do
  command -v "$tool" >/dev/null || { echo "lan e2e: $tool is not installed; skipped"; exit $E2E_SKIP; }
done
if ! ip netns add "$NS_SRV" 2>"$ART/netns.err"; then
  echo "lan e2e: network namespaces cannot be made here ($(cat "$ART/netns.err")); skipped"
  exit $E2E_SKIP
fi
ip netns add "$NS_PAN"
ip link add "veth-s$$" type veth peer name "veth-p$$"
ip link set "veth-s$$" netns "$NS_SRV"
ip link set "veth-p$$" netns "$NS_PAN"
ip -n "$NS_SRV" addr add "$SRV_ADDR/24" brd + dev "veth-s$$"
ip -n "$NS_PAN" addr add "$PAN_ADDR/24" brd + dev "veth-p$$"
for ns in "$NS_SRV" "$NS_PAN"; do
  ip -n "$ns" link set lo up
done
ip -n "$NS_SRV" link set "veth-s$$" up
ip -n "$NS_PAN" link set "veth-p$$" up

# The server's rpcbind: its own, in a private /run, so it never meets the
# host's; the server registers with it from the same mount namespace.
VISA_SIM_STATE="$ART/state.yaml" ip netns exec "$NS_SRV" unshare --mount --propagation private sh -c '
  mount -t tmpfs tmpfs /run
  rpcbind -f & echo $! > "$1/rpcbind.pid"
  for i in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/111) 2>/dev/null && break
    sleep 0.1
  done
  exec "$2/visa-bench-server" --bench "$3" --listen "$4"
' sh "$ART" "$BIN_DIR" "$HERE/benches/gateway.yaml" "$SRV_ADDR" >"$ART/server.out" 2>"$ART/server.log" &
server_pid=$!
if ! wait_ready_line "$ART/server.out" "$server_pid"; then
  echo "lan e2e: the server did not get ready" >&2
  cat "$ART/server.log" >&2
  exit 1
fi

# lxi-tools' discovery (a portmapper broadcast, then *IDN? over VXI-11)
# finds the server from the panel's side.
if command -v lxi >/dev/null; then
  ip netns exec "$NS_PAN" timeout 20 lxi discover -t 2 >"$ART/lxi-discover.log" 2>&1 || true
  grep -q "Found \"OTHERCO,ECHO,0,1.0\" on address $SRV_ADDR" "$ART/lxi-discover.log" || {
    echo "lan e2e: lxi discover did not find the server" >&2
    cat "$ART/lxi-discover.log" >&2
    exit 1
  }
  echo "lan e2e: lxi discover found the server at $SRV_ADDR"
fi

# The panel's own bench names the gateway address; discovery does the rest.
cat >"$ART/panel-bench.yaml" <<YAML
resources: []
lan: ["TCPIP0::$SRV_ADDR::gpib0,9::INSTR"]
YAML
start_xvfb
wait_display_in_netns "$NS_PAN"
QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR" VISA_SIM_BENCH="$ART/panel-bench.yaml" \
  ip netns exec "$NS_PAN" "$BIN_DIR/cvs7316" /d >"$ART/program.log" 2>&1 &
prog_pid=$!

main=$(wait_window "CV R7316A")
sleep 0.5
shot 01-panel-over-lan
grep -q "card chosen: \"TCPIP0::$SRV_ADDR::gpib0,9::INSTR\", card number 1" "$ART/program.log" || {
  echo "lan e2e: discovery did not choose the card behind the gateway" >&2
  cat "$ART/program.log" >&2
  exit 1
}

click_relay_no "$main" 3
click_relay_no "$main" 6
sleep 0.3
shot 02-two-relays-closed
# The server stops (its state dump is written then); the panel's next
# click finds the connection lost and says so in its message box, without
# hanging, and the panel still ends normally.
kill -TERM "$server_pid"
wait "$server_pid" || { echo "lan e2e: the server did not stop cleanly" >&2; exit 1; }
server_pid=""
click_relay_no "$main" 1
# One box for the click (the read-back after the failed switch tells
# nothing more), whose detail names the lost connection: Ctrl+C copies a
# message box's text and detail, and the clipboard is read back.
box=$(wait_window "CV R7316 SFP")
xdotool windowfocus --sync "$box" 2>/dev/null || true
shot 03-connection-lost
xdotool key ctrl+c
sleep 0.3
timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$ART/connection-lost-box.txt" 2>/dev/null || true
grep -q "API failure\." "$ART/connection-lost-box.txt" &&
  grep -q "Connection to the instrument was lost" "$ART/connection-lost-box.txt" || {
  echo "lan e2e: the box does not name the lost connection:" >&2
  cat "$ART/connection-lost-box.txt" >&2
  exit 1
}
xdotool key Return
wait_gone "CV R7316 SFP" || { echo "lan e2e: the panel's message box did not close" >&2; exit 1; }
for _ in $(seq 1 30); do
  if xdotool search --onlyvisible --name "^CV R7316 SFP\$" >/dev/null 2>&1; then
    shot 03-connection-lost-second-box
    echo "lan e2e: one click with the server gone showed a second box" >&2
    exit 1
  fi
  sleep 0.1
done
menu_key "$main" alt+s x
wait_exit

grep -q "link .* from $PAN_ADDR:.* to gpib0,9 (GPIB0::9::INSTR)" "$ART/server.log" || {
  echo "lan e2e: the server logged no link from the panel" >&2
  cat "$ART/server.log" >&2
  exit 1
}
grep -q "closed: \[103, 106\]" "$ART/state.yaml" || {
  echo "lan e2e: the card behind the server does not hold relays 103 and 106 closed" >&2
  cat "$ART/state.yaml" >&2
  exit 1
}
echo "lan e2e: the panel in one namespace switched relays 103 and 106 of the card behind the server in another"
