#!/usr/bin/env bash
# VXI-11 discovery of the VISA library across a network of the test's own:
# five network namespaces on one bridge (in a sixth), private addresses.
#   srv1, srv2  visa-bench-server with an rpcbind of its own each
#   plain       an rpcbind with no VXI-11 server (answers port 0)
#   peer        a portmapper that answers every query with broken replies
#               and counts the queries it gets
#   client      pyvisa on our library
# Checked: off by default no query leaves the client; switched on by
# VISA_LAN_DISCOVERY or by the resources file, both servers are listed
# (pyvisa's list_resources), in address order after the configured names,
# each once, with the gateway's devices from the file's table; the others
# are not; the search keeps to its window whatever the peer sends; with
# nobody answering it costs the window.
# Skipped with the reason where namespaces cannot be made.
# Usage: discovery_netns.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/discovery-$$
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
SKIP=77

hosts=(srv1 srv2 plain peer client)
source "$HERE/discovery_lan.sh"

start_host srv1 "$HERE/benches/gateway.yaml"
start_host srv2 "$HERE/benches/gateway.yaml"
start_host plain
ip netns exec "$(ns peer)" /usr/bin/python3 "$HERE/portmapper_peer.py" "$ART/peer.count" >"$ART/peer.out" 2>"$ART/peer.log" &
pids+=($!)
wait_ready srv1 srv2 plain peer

# pyvisa on our library in the client's namespace: prints the resources
# one a line, then the seconds the search took.
list() {
  ip netns exec "$(ns client)" env -u VISA_SIM_BENCH -u VISA_LAN_DISCOVERY "$@" /usr/bin/python3 -c '
import sys, time, pyvisa
rm = pyvisa.ResourceManager(sys.argv[1])
start = time.monotonic()
for name in rm.list_resources("?*"):
    print(name)
print("took %.3f" % (time.monotonic() - start))
' "$LIB_DIR/libvisa.so"
}
took() { sed -n 's/^took //p' <<<"$1"; }
fail() { echo "discovery: $1" >&2; echo "$2" >&2; exit 1; }

# Off by default: no query reaches the peer, and nothing is found.
out=$(list)
[ "$(cat "$ART/peer.count")" = 0 ] || fail "a search with discovery off sent $(cat "$ART/peer.count") queries" "$out"
! grep -q "$NET" <<<"$out" || fail "a search with discovery off listed LAN hosts" "$out"
cat >"$ART/off.conf" <<CONF
TCPIP0::$NET.99::inst0::INSTR
discover off
CONF
out=$(list VISA_LAN_RESOURCES="$ART/off.conf")
[ "$(cat "$ART/peer.count")" = 0 ] || fail "'discover off' sent queries" "$out"
echo "discovery: off by default, no query sent"

# Switched on by the environment: both servers, in address order, nothing else.
out=$(list VISA_LAN_DISCOVERY=on)
expected="TCPIP0::${addr[srv1]}::inst0::INSTR
TCPIP0::${addr[srv2]}::inst0::INSTR"
[ "$(grep -v '^took' <<<"$out")" = "$expected" ] || fail "VISA_LAN_DISCOVERY=on did not list exactly the two servers" "$out"
[ "$(cat "$ART/peer.count")" -ge 1 ] || fail "the peer got no query" "$out"
awk -v t="$(took "$out")" 'BEGIN { exit !(t < 1.5) }' || fail "the search took $(took "$out") s (window 1 s)" "$out"
echo "discovery: the environment switch found both servers in $(took "$out") s; rpcbind alone and the broken peer ignored"

# Switched on by the file: configured names first, duplicates once, the
# gateway table, a shorter window.
cat >"$ART/on.conf" <<CONF
TCPIP0::$NET.99::inst0::INSTR
TCPIP0::${addr[srv2]}::inst0::INSTR
discover on
discover-time 400
discover-device ${addr[srv1]} gpib0,9
CONF
out=$(list VISA_LAN_RESOURCES="$ART/on.conf")
expected="TCPIP0::$NET.99::inst0::INSTR
TCPIP0::${addr[srv2]}::inst0::INSTR
TCPIP0::${addr[srv1]}::inst0::INSTR
TCPIP0::${addr[srv1]}::gpib0,9::INSTR"
[ "$(grep -v '^took' <<<"$out")" = "$expected" ] || fail "the file's discovery did not merge as configured" "$out"
awk -v t="$(took "$out")" 'BEGIN { exit !(t < 0.9) }' || fail "the search took $(took "$out") s (window 0.4 s)" "$out"
echo "discovery: the file's switch merged after the configured names in $(took "$out") s"

# A configured host only (no broadcast), and the time bound with nobody
# answering: a host that does not exist, and the peer alone.
cat >"$ART/host.conf" <<CONF
discover on
discover-broadcast off
discover-host ${addr[srv2]}
discover-host $NET.77
CONF
out=$(list VISA_LAN_RESOURCES="$ART/host.conf" VISA_LAN_DISCOVERY=700)
[ "$(grep -v '^took' <<<"$out")" = "TCPIP0::${addr[srv2]}::inst0::INSTR" ] || fail "discover-host did not find the one host" "$out"
cat >"$ART/none.conf" <<CONF
discover on
discover-broadcast off
discover-host $NET.77
discover-host ${addr[peer]}
CONF
out=$(list VISA_LAN_RESOURCES="$ART/none.conf" VISA_LAN_DISCOVERY=700)
grep -q "$NET" <<<"$out" && fail "a search nobody answered listed hosts" "$out"
awk -v t="$(took "$out")" 'BEGIN { exit !(t >= 0.6 && t < 1.2) }' || fail "a search nobody answered took $(took "$out") s (window 0.7 s)" "$out"
echo "discovery: nobody answering cost $(took "$out") s (window 0.7 s)"
echo "discovery: passed"
