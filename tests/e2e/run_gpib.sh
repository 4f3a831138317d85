#!/usr/bin/env bash
# End-to-end: the real program on a GPIB board through linux-gpib, with our
# double of libgpib.so.0 on the loader path and no simulated bench. The
# search finds the switchbox's R7316 among the board's listeners and the
# panel comes up live; a click closes relay 100 in the box, as the double's
# state dump shows.
# Usage: run_gpib.sh <bin dir> <lib dir> <gpib double dir> <gpib bench> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
GPIB_DIR=$3
GPIB_BENCH=$4
ART=$5/gpib
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/*.log "$ART"/*.yaml
source "$HERE/lib.sh"

fail() {
  echo "e2e: $*" >&2
  exit 1
}

start_xvfb
QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR:$GPIB_DIR" FAKE_GPIB_BENCH="$GPIB_BENCH" \
  FAKE_GPIB_STATE="$ART/gpib-state.yaml" env -u VISA_SIM_BENCH -u VISA_SIM_STATE -u VISA_LAN_RESOURCES \
  "$BIN_DIR/cvs7316" /d >"$ART/program.log" 2>&1 &
prog_pid=$!
main=$(wait_window "CV R7316A") || fail "no main window: $(cat "$ART/program.log")"
sleep 0.5
shot 01-gpib-panel
click_relay_no "$main" 0
shot 02-relay-closed
system_menu "$main" x
wait_exit || fail "the program did not end cleanly: $(cat "$ART/program.log")"

grep -q '^cvs7316: resource "GPIB0::9::INSTR" taken: ' "$ART/program.log" ||
  fail "the switchbox was not taken: $(cat "$ART/program.log")"
grep -q '^cvs7316: card chosen: "GPIB0::9::INSTR", card number 1, .*; panel live$' "$ART/program.log" ||
  fail "the panel is not live on the switchbox: $(cat "$ART/program.log")"
closed=$(closed_relays "$ART/gpib-state.yaml" GPIB0::9::INSTR 1)
[ "$closed" = 100 ] || fail "the box holds '$closed' closed, not 100: $(cat "$ART/gpib-state.yaml")"
grep -q 'searches: 1' "$ART/gpib-state.yaml" || fail "board 0 was not searched once: $(cat "$ART/gpib-state.yaml")"
echo "e2e: the search found the switchbox's R7316 on GPIB board 0; relay 100 closed through linux-gpib"
