# Sourced: bench_server <bin dir> <lib dir> <bench> <folder> starts
# visa-bench-server on 127.0.0.1 with its state dump at <folder>/state.yaml,
# sets server_pid and returns once it is ready (fails if it never is).
# stop_bench_server stops it and waits, so the dump is written.
source "$(dirname "${BASH_SOURCE[0]}")/../support/ready_line.sh"
server_pid=""
bench_server() {
  local bin=$1 lib=$2 bench=$3 dir=$4
  VISA_SIM_STATE="$dir/state.yaml" LD_LIBRARY_PATH="$lib" \
    "$bin/visa-bench-server" --bench "$bench" --listen 127.0.0.1 --socket-port 0 \
    >"$dir/server.out" 2>"$dir/server.log" &
  server_pid=$!
  wait_ready_line "$dir/server.out" "$server_pid" && return 0
  echo "the bench server did not get ready" >&2
  cat "$dir/server.log" >&2
  return 1
}
stop_bench_server() {
  kill -TERM "$server_pid"
  local status=0
  wait "$server_pid" || status=$?
  server_pid=""
  [ "$status" = 0 ] || { echo "the bench server did not stop cleanly" >&2; return 1; }
}
kill_bench_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
}
