#!/usr/bin/env bash
# mDNS/DNS-SD discovery across namespaces of the test's own (discovery_lan.sh):
# visa-bench-server --advertise on one host, a client on another, each with
# a private /run holding its own system bus and avahi daemon. lxi-tools'
# mDNS discovery and our library (pyvisa's list_resources) both find the
# server: its VXI-11 name and its socket ports.
# Skipped with the reason when avahi-daemon cannot start here.
# Usage: mdns_netns.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/mdns-$$
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
SKIP=77
for tool in avahi-daemon dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "mdns: $tool is not installed (scripts/deps); skipped"; exit $SKIP; }
done

hosts=(srv client)
source "$HERE/discovery_lan.sh"

# Runs a command in a host's namespace with a bus and an avahi daemon of
# its own in a private /run; exits 77 when the daemon does not start. Both
# daemons end with it, whether the command ends or the test stops it: they
# fork away, so nothing else would end them. It execs, so it runs in the
# background or in a subshell of its own.
with_avahi() {
  local h=$1
  shift
  exec ip netns exec "$(ns "$h")" unshare --mount --propagation private sh -c '
    mount -t tmpfs tmpfs /run
    mkdir -p /run/dbus /run/avahi-daemon
    dbus-daemon --system --fork --nopidfile --print-pid=3 3>/run/dbus.pid || exit 77
    child=""
    stop() {
      [ -z "$child" ] || kill "$child" 2>/dev/null
      avahi-daemon -k 2>/dev/null
      kill "$(cat /run/dbus.pid)" 2>/dev/null
    }
    trap stop EXIT
    trap "exit 143" TERM INT
    avahi-daemon --no-drop-root --no-chroot --no-rlimits --no-proc-title -D || exit 77
    for i in $(seq 1 50); do avahi-daemon -c && break; sleep 0.1; done
    avahi-daemon -c || exit 77
    "$@" &
    child=$!
    wait "$child"
  ' sh "$@"
}

with_avahi srv sh -c '
  rpcbind -f & r=$!
  for i in $(seq 1 50); do (exec 3<>/dev/tcp/127.0.0.1/111) 2>/dev/null && break; sleep 0.1; done
  "$1/visa-bench-server" --bench "$2" --listen "$3" --advertise & s=$!
  trap "kill $s $r" TERM
  wait $s
' sh "$BIN_DIR" "$HERE/benches/gateway.yaml" "${addr[srv]}" >"$ART/srv.out" 2>"$ART/srv.log" &
pids+=($!)
if ! wait_ready_line "$ART/srv.out" "${pids[-1]}"; then
  wait "${pids[-1]}" && status=0 || status=$?
  [ "$status" = 77 ] && { echo "mdns: avahi-daemon cannot start in the test namespace; skipped"; exit $SKIP; }
  echo "mdns: the server did not get ready" >&2; cat "$ART/srv.log" >&2; exit 1
fi
grep -q "advertised by mDNS" "$ART/srv.log" || { echo "mdns: the server did not advertise" >&2; cat "$ART/srv.log" >&2; exit 1; }

srv=${addr[srv]}
status=0
(with_avahi client sh -c '
  sleep 1
  if command -v lxi >/dev/null; then
    timeout 20 lxi discover -m -t 3 > "$1/lxi.log" 2>&1 || true
  fi
  env -u VISA_SIM_BENCH VISA_LAN_DISCOVERY=2000 /usr/bin/python3 -c "
import sys, pyvisa
for name in pyvisa.ResourceManager(sys.argv[1]).list_resources(\"?*\"):
    print(name)
" "$2" > "$1/list.log" 2>&1
' sh "$ART" "$LIB_DIR/libvisa.so") || status=$?
[ "$status" = 77 ] && { echo "mdns: avahi-daemon cannot start in the client namespace; skipped"; exit $SKIP; }
[ "$status" = 0 ] || { echo "mdns: the client failed" >&2; cat "$ART/list.log" >&2; exit 1; }
for name in "TCPIP0::$srv::inst0::INSTR" "TCPIP0::$srv::5025::SOCKET"; do
  grep -qx "$name" "$ART/list.log" || { echo "mdns: our library did not list $name" >&2; cat "$ART/list.log" >&2; exit 1; }
done
echo "mdns: our library found the advertised server ($(grep -c . "$ART/list.log") names)"
if command -v lxi >/dev/null; then
  grep -q "$srv" "$ART/lxi.log" || { echo "mdns: lxi discover -m did not find the server" >&2; cat "$ART/lxi.log" >&2; exit 1; }
  echo "mdns: lxi discover -m found the server"
fi
echo "mdns: passed"
