#!/usr/bin/env bash
# What a screen reader reads of the real program, through the desktop's
# accessibility stack (AT-SPI): a private Xvfb, a private session bus, the
# accessibility bus and its registry, the program on the two-card bench,
# and atspi_panel.py walking and working it. The card's final state is
# checked through the bench's state dump.
# Usage: run_atspi.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/atspi
HERE=$(cd "$(dirname "$0")" && pwd)
E2E_SKIP=77
# Debian's Python, where python3-pyatspi installs: a python3 earlier on
# PATH (a virtual environment) does not see it.
PYTHON=/usr/bin/python3
LAUNCHER=/usr/libexec/at-spi-bus-launcher

skip() {
  echo "atspi: $1; skipped"
  exit $E2E_SKIP
}
[ -x "$LAUNCHER" ] || skip "at-spi2-core is not installed (no $LAUNCHER)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus-bin)"
"$PYTHON" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# Everything below runs on a session bus of its own, ended with the run.
if [ -z "${CVS_ATSPI_SESSION:-}" ]; then
  export CVS_ATSPI_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml
source "$HERE/lib.sh"
bus_pid=""
atspi_cleanup() {
  e2e_cleanup
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && wait "$bus_pid" 2>/dev/null || true
}
trap atspi_cleanup EXIT

start_xvfb
# The accessibility bus; the registry on it starts when first asked for.
"$LAUNCHER" --launch-immediately >"$ART/bus.log" 2>&1 &
bus_pid=$!

export VISA_SIM_BENCH="$HERE/bench.yaml"
export VISA_SIM_STATE="$ART/state.yaml"
# Qt serves AT-SPI once a reader is running; the test is that reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program

timeout 240 "$PYTHON" "$HERE/atspi_panel.py" "$ART"
wait_exit

# The relay pressed through its action is the one the card holds closed.
closed=$(closed_relays "$ART/state.yaml" GPIB-VXI0::80::INSTR)
if [ "$closed" != "101" ]; then
  echo "atspi: the chosen card holds '$closed' closed, not 101" >&2
  exit 1
fi
echo "atspi: state dump shows relay 101 closed on the chosen card"
