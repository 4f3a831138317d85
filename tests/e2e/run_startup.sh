#!/usr/bin/env bash
# End-to-end check of what start-up tells the user: with no display, or one
# that cannot be opened, the program ends at once with one line and status
# 1 (never Qt's abort); a resource given with /a that is not there gives its
# line on standard error without /d, and a non-live panel (dark grey lamp);
# "/a RESOURCE" passed as one argument, as launchers do, opens the card; a
# label file named in other capitals than on disk is read by its
# lower-cased name, and /d says so.
# Usage: run_startup.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/startup
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/*.log "$ART"/*.lbl
source "$HERE/lib.sh"

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# No display at all, and a display nobody serves.
no_display="cvs7316: no display; set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run"
unserved=":$((5000 + $$ % 1000))"
[ ! -e "/tmp/.X11-unix/X${unserved#:}" ] || fail "display $unserved is served here"
for display in "" "$unserved"; do
  status=0
  set_display=(-u DISPLAY)
  [ -z "$display" ] || set_display=(DISPLAY="$display")
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${set_display[@]}" LD_LIBRARY_PATH="$LIB_DIR" \
    timeout 20 "$BIN_DIR/cvs7316" >"$ART/no-display.out" 2>"$ART/no-display.err" || status=$?
  [ "$status" -eq 1 ] || fail "DISPLAY='$display': exit status $status, not 1: $(cat "$ART/no-display.err")"
  [ "$(cat "$ART/no-display.err")" = "$no_display" ] ||
    fail "DISPLAY='$display': standard error is not the one line: $(cat "$ART/no-display.err")"
done
echo "e2e: no display and an unserved display both end with status 1 and one line"

start_xvfb
export VISA_SIM_BENCH=builtin # one R7316 at GPIB-VXI0::72::INSTR

# Starts the program, waits for its window and keeps a screenshot; the
# lamp's colour as "r,g,b" goes into $lamp.
start_and_look() {
  local name=$1
  shift
  start_program "$@"
  main=$(wait_window "CV R7316A") || fail "$name: no main window: $(cat "$ART/program.log")"
  # A loaded machine paints late: look until the lamp is lit either way.
  for _ in $(seq 1 20); do
    sleep 0.25
    shot "$name"
    lamp=$(panel_pixel "$name" "$main" "$LAMP_X" "$LAMP_Y")
    [ "$lamp" != "64,64,64" ] && [ "$lamp" != "0,255,0" ] || break
  done
}
exit_program() {
  system_menu "$main" x
  wait_exit || fail "the program did not end cleanly: $(cat "$ART/program.log")"
}

start_and_look 01-wrong-address /a GPIB-VXI0::99::INSTR
[ "$lamp" = "64,64,64" ] || fail "a wrong address left the lamp $lamp, not dark grey"
grep -qx 'cvs7316: GPIB-VXI0::99::INSTR: resource not found; the panel is not live' "$ART/program.log" ||
  fail "a wrong address was not told: $(cat "$ART/program.log")"
exit_program
echo "e2e: /a with a wrong address tells why on standard error and shows a non-live panel"

start_and_look 02-one-argument "/a GPIB-VXI0::72::INSTR"
[ "$lamp" = "0,255,0" ] || fail "\"/a GPIB-VXI0::72::INSTR\" as one argument left the lamp $lamp, not green"
exit_program
echo "e2e: \"/a RESOURCE\" as one argument opens the card"

# The file on disk is lower case; the command line names it in capitals.
printf 'CHAN0[Pump|Off|On]\n' >"$ART/labels7.lbl"
cd "$ART"
start_and_look 03-lower-cased-labels /d /l Labels7.lbl
exit_program
cd - >/dev/null
grep -qx 'cvs7316: label file "Labels7.lbl" not found; reading "labels7.lbl", its lower-cased name' \
  "$ART/program.log" || fail "the lower-cased label file was not told: $(cat "$ART/program.log")"
grep -qx 'cvs7316: label file "labels7.lbl" read' "$ART/program.log" ||
  fail "the lower-cased label file was not read: $(cat "$ART/program.log")"
echo "e2e: /l with other capitals reads the lower-cased file and /d says so"
