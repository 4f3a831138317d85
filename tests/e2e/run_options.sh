#!/usr/bin/env bash
# End-to-end check of the program's own arguments: --help and --version
# answer with no display and load no library; under Xvfb on the built-in
# bench, /d tells what start-up did, a label path beginning with /r resets
# nothing (the card's state dump counts no reset), /r does reset, and the
# program says nothing new without /d; without VISA_SIM_BENCH the search
# finds nothing and the panel is non-live.
# Usage: run_options.sh <bin dir> <lib dir> <artefact dir> <version>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/options
VERSION=$4
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/*.log "$ART"/*.yaml "$ART"/ld--*
source "$HERE/lib.sh"

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# Lines of a log that begin with the program's name.
own_lines() {
  grep '^cvs7316: ' "$1" || true
}

# --help and --version: no display, no library, exit 0 at once.
for opt in --help --version; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=files LD_DEBUG_OUTPUT="$ART/ld$opt" \
    LD_LIBRARY_PATH="$LIB_DIR" timeout 10 "$BIN_DIR/cvs7316" "$opt" >"$ART/out$opt.log" 2>"$ART/err$opt.log" || status=$?
  [ "$status" -eq 0 ] || fail "$opt exited with $status: $(cat "$ART/err$opt.log")"
  [ ! -s "$ART/err$opt.log" ] || fail "$opt wrote on standard error: $(cat "$ART/err$opt.log")"
  if cat "$ART/ld$opt".* | grep -E 'file=(libvisa\.so|cvr7316_32\.so)' >/dev/null; then
    fail "$opt loaded the VISA library or the driver"
  fi
done
grep -q '^Usage: cvs7316 ' "$ART/out--help.log" || fail "--help printed no usage"
for text in '/l FILE' '/a RESOURCE' '/n ' '/r ' '/d ' 'VISA_SIM_BENCH' 'VISA_SIM_STATE' 'Label file'; do
  grep -qF -- "$text" "$ART/out--help.log" || fail "--help does not mention '$text'"
done
# The help page named is the one the help command opens.
help_page=$(sed -n 's/^Help page: //p' "$ART/out--help.log")
[ -f "$help_page" ] || fail "--help names the help page '$help_page', which is not there"
[ "$(cat "$ART/out--version.log")" = "cvs7316 $VERSION" ] || fail "--version printed '$(cat "$ART/out--version.log")'"
echo "e2e: --help and --version answer with no display and no library"

start_xvfb
export VISA_SIM_BENCH=builtin  # one R7316 over GPIB-VXI, never reset by itself

# Starts the program with these arguments, waits for its window, leaves by
# System > Exit; keeps its output as <name>.log and the card's state as
# <name>.yaml.
run_and_exit() {
  local name=$1 main
  shift
  export VISA_SIM_STATE="$ART/$name.yaml"
  start_program "$@"
  main=$(wait_window "CV R7316A") || fail "$name: no main window: $(cat "$ART/program.log")"
  sleep 0.5
  shot "$name"
  system_menu "$main" x
  wait_exit || fail "$name: the program did not end cleanly: $(cat "$ART/program.log")"
  mv "$ART/program.log" "$ART/$name.log"
}

resets() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
found = re.findall(r"^    resets: (\d+)$", text, re.M)
assert len(found) == 1, text
print(found[0])
PY
}

# A label path beginning with /r, with /d; and Qt's -title, which Qt no
# longer takes (the window keeps its title) but the program reports.
run_and_exit debug /d /l /run/media/usb/rack.lbl -title x
log="$ART/debug.log"
expect_line() {
  own_lines "$log" | grep -qE -- "$1" || fail "no line matching '$1' in: $(own_lines "$log")"
}
expect_line '^cvs7316: options as understood: debug on; label file "/run/media/usb/rack\.lbl"; .*; reset off'
expect_line "^cvs7316: loaded libvisa\.so from $LIB_DIR/libvisa\.so \(found on the loader path, where a system VISA comes first\)\$"
expect_line "^cvs7316: loaded cvr7316_32\.so from $LIB_DIR/cvr7316_32\.so\$"
expect_line '^cvs7316: resource "GPIB-VXI0::72::INSTR" taken: interface GPIB-VXI \(3\), manufacturer id 0xFFF, model code 0x228$'
expect_line '^cvs7316: cvr7316_init "GPIB-VXI0::72::INSTR" with reset off returned VI_SUCCESS \(0x00000000, success\)$'
expect_line '^cvs7316: card chosen: "GPIB-VXI0::72::INSTR", .*; panel live$'
expect_line '^cvs7316: label file "/run/media/usb/rack\.lbl" not read: No such file or directory$'
[ "$(own_lines "$log" | grep -c "ignoring argument")" -eq 2 ] || fail "-title x not reported once each"
expect_line "^cvs7316: ignoring argument '-title'\$"
[ "$(resets "$ART/debug.yaml")" = 0 ] || fail "a reset reached the card: $(cat "$ART/debug.yaml")"
echo "e2e: /d tells the options, libraries, resource and card; no reset reached the card"

# /r resets the card once, and without /d the program says nothing of its own.
run_and_exit reset /r
[ "$(resets "$ART/reset.yaml")" = 1 ] || fail "/r did not reset the card once: $(cat "$ART/reset.yaml")"
[ -z "$(own_lines "$ART/reset.log")" ] || fail "without /d the program printed: $(own_lines "$ART/reset.log")"
echo "e2e: /r resets the card once; without /d nothing is printed"

# Without VISA_SIM_BENCH our library serves only real instruments, and this
# machine has none: the search finds nothing, the panel says so and comes
# up non-live, and /d tells why.
QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR" env -u VISA_SIM_BENCH -u VISA_SIM_STATE -u VISA_LAN_RESOURCES \
  "$BIN_DIR/cvs7316" /d >"$ART/program.log" 2>&1 &
prog_pid=$!
close_message_box nobench-message
main=$(wait_window "CV R7316A") || fail "nobench: no main window: $(cat "$ART/program.log")"
sleep 0.5
shot nobench
system_menu "$main" x
wait_exit || fail "nobench: the program did not end cleanly: $(cat "$ART/program.log")"
mv "$ART/program.log" "$ART/nobench.log"
log="$ART/nobench.log"
expect_line '^cvs7316: viFindRsrc "\?\*INSTR" returned VI_ERROR_RSRC_NFOUND '
expect_line 'no R7316 found: the resource search found nothing \(resource not found\); the panel is not live$'
expect_line '^cvs7316: message "Did not find instrument\.  Creating non live panel\."$'
expect_line '^cvs7316: panel non-live$'
echo "e2e: without VISA_SIM_BENCH the search finds nothing and the panel is non-live"

# --visa names exactly one file: a missing one gives the "no VISA" message
# and a non-live panel, never the search by name, and /d tells why.
missing=$ART/no-such-folder/libvisa.so.0
QT_QPA_PLATFORM=xcb LD_LIBRARY_PATH="$LIB_DIR" "$BIN_DIR/cvs7316" /d --visa "$missing" >"$ART/program.log" 2>&1 &
prog_pid=$!
close_message_box novisa-message
main=$(wait_window "CV R7316A") || fail "novisa: no main window: $(cat "$ART/program.log")"
system_menu "$main" x
wait_exit || fail "novisa: the program did not end cleanly: $(cat "$ART/program.log")"
mv "$ART/program.log" "$ART/novisa.log"
log="$ART/novisa.log"
expect_line "^cvs7316: cannot load the VISA library \"$missing\" named by --visa: no such file\$"
expect_line "the VISA library \"$missing\" named by --visa cannot be loaded: no such file; the panel is not live\$"
expect_line '^cvs7316: message "Could not find VISA\.DLL\.  Creating non live panel\."$'
expect_line '^cvs7316: panel non-live$'
own_lines "$log" | grep -q 'loaded libvisa' && fail "novisa: a VISA library was searched by name: $(own_lines "$log")"
# cvs7316-ctl says the same and fails.
status=0
LD_LIBRARY_PATH="$LIB_DIR" "$BIN_DIR/cvs7316-ctl" --visa "$missing" read 0 >"$ART/ctl-novisa.out" 2>"$ART/ctl-novisa.err" || status=$?
[ "$status" -ne 0 ] || fail "cvs7316-ctl --visa with a missing file succeeded"
grep -qF "the VISA library \"$missing\" named by --visa cannot be loaded: no such file" "$ART/ctl-novisa.err" ||
  fail "cvs7316-ctl --visa: $(cat "$ART/ctl-novisa.err")"
echo "e2e: --visa with a missing file: the no-VISA message, non-live, and /d and cvs7316-ctl say why"
