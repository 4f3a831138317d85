# A LAN of the test's own for the discovery checks, sourced: one network
# namespace per host, all on one bridge in a namespace of its own, private
# addresses. Before sourcing, set `hosts` (names), ART and BIN_DIR, and
# SKIP; each host's address is ${addr[host]}, its namespace $(ns host).
# Cleans up at exit: the processes it was given in `pids`, the namespaces.
source "$(dirname "${BASH_SOURCE[0]}")/../support/ready_line.sh"
tag=$(( $$ % 200 + 20 ))
NET="10.232.$tag"
declare -A addr=()
n=10
for h in "${hosts[@]}"; do
  n=$((n + 1))
  addr[$h]=$NET.$n
done
ns() { echo "cvs-disc-$1-$$"; }
pids=()

cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  for h in "${hosts[@]}" hub; do ip netns del "$(ns "$h")" 2>/dev/null || true; done
}
trap cleanup EXIT

for tool in ip unshare rpcbind python3; do
  command -v "$tool" >/dev/null || { echo "discovery: $tool is not installed; skipped"; exit $SKIP; }
done
if ! ip netns add "$(ns hub)" 2>"$ART/netns.err"; then
  echo "discovery: network namespaces cannot be made here ($(cat "$ART/netns.err")); skipped"
  exit $SKIP
fi
ip -n "$(ns hub)" link add br0 type bridge
ip -n "$(ns hub)" link set br0 up
i=0
for h in "${hosts[@]}"; do
  i=$((i + 1))
  ip netns add "$(ns "$h")"
  ip link add "vd$i-$$" type veth peer name "vh$i-$$"
  ip link set "vd$i-$$" netns "$(ns "$h")"
  ip link set "vh$i-$$" netns "$(ns hub)"
  ip -n "$(ns hub)" link set "vh$i-$$" master br0 up
  ip -n "$(ns "$h")" addr add "${addr[$h]}/24" brd + dev "vd$i-$$"
  ip -n "$(ns "$h")" link set lo up
  ip -n "$(ns "$h")" link set "vd$i-$$" up
done

# A host's own rpcbind in a private /run, then (given a bench) the server
# on the host's address; "ready" on $ART/<host>.out when it is.
start_host() {
  local h=$1 bench=${2:-}
  ip netns exec "$(ns "$h")" unshare --mount --propagation private sh -c '
    mount -t tmpfs tmpfs /run
    rpcbind -f & rpcbind=$!
    trap "kill $rpcbind" EXIT TERM
    for i in $(seq 1 50); do
      (exec 3<>/dev/tcp/127.0.0.1/111) 2>/dev/null && break
      sleep 0.1
    done
    if [ -n "$3" ]; then "$1/visa-bench-server" --bench "$3" --listen "$2" & else echo ready; sleep 600 & fi
    child=$!
    trap "kill $child $rpcbind" EXIT TERM
    wait $child
  ' sh "$BIN_DIR" "${addr[$h]}" "$bench" >"$ART/$h.out" 2>"$ART/$h.log" &
  pids+=($!)
}

# Waits until each host named is ready.
wait_ready() {
  local h
  for h in "$@"; do
    wait_ready_line "$ART/$h.out" || { echo "discovery: $h did not get ready" >&2; cat "$ART/$h.log" >&2; exit 1; }
  done
}
