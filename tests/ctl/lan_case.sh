#!/usr/bin/env bash
# cvs7316-ctl over the LAN: visa-bench-server serves a switchbox behind a
# LAN-to-GPIB gateway name, the tool closes relay 3 of its card through
# --resource, and the server's state dump must hold relay 103 closed. Run
# under scripts/lan-netns, so the server and its rpcbind are the test's own.
# Usage: lan_case.sh <bin dir> <lib dir> <server bench>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
BENCH=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/cvs7316-ctl-lan.XXXXXX")
source "$(dirname "$0")/bench_server.sh"
cleanup() {
  kill_bench_server
  rm -rf "$work"
}
trap cleanup EXIT
bench_server "$BIN_DIR" "$LIB_DIR" "$BENCH" "$work"

# No bench of the tool's own: its VISA library reaches the LAN only.
status=0
out=$(cd "$work" && env -u VISA_SIM_BENCH LD_LIBRARY_PATH="$LIB_DIR" timeout 60 \
  "$BIN_DIR/cvs7316-ctl" --resource TCPIP0::127.0.0.1::gpib0,9::INSTR close 3 2>"$work/ctl.err") || status=$?
if [ "$status" != 0 ] || [ "$out" != "103 Com  3 closed" ]; then
  echo "ctl lan: exit status $status, output \"$out\"" >&2
  cat "$work/ctl.err" >&2
  exit 1
fi
stop_bench_server
grep -q "closed: \[103\]" "$work/state.yaml" || {
  echo "ctl lan: the card behind the server does not hold relay 103 closed" >&2
  cat "$work/state.yaml" >&2
  exit 1
}
echo "ctl lan: cvs7316-ctl closed relay 103 of the card behind the server"
