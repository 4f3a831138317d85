# Sourced: wait_ready_line <out file> [pid] waits up to 10 s for the
# "ready" line a server writes once it listens, and gives up at once when
# process <pid> has ended. Fails when the line never came.
wait_ready_line() {
  local out=$1 pid=${2:-}
  for _ in $(seq 1 100); do
    grep -q '^ready$' "$out" 2>/dev/null && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^ready$' "$out" 2>/dev/null
}
