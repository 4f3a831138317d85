#!/usr/bin/env bash
# The real program under Xvfb: Save Setup, Reset, Restore Setup (its
# question names what changes, its report how it went), and a click the
# interlocks refuse; the card's final state through the bench's state dump.
# The labels (tests/e2e/setups.lbl) make relays 101 Pump and 102 Drain an
# interlock group.
# Usage: run_setups.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3/setups
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml "$ART"/*.setup
source "$HERE/lib.sh"

start_xvfb
export VISA_SIM_BENCH=builtin # one R7316 at GPIB-VXI0::72::INSTR
export VISA_SIM_STATE="$ART/state.yaml"
SETUP="$ART/rack.setup"
start_program /l "$HERE/setups.lbl"
main=$(wait_window "CV R7316A")
sleep 0.5

# Types a file name into the file dialog of this title and accepts it.
file_dialog() {
  local title=$1 file=$2 dlg
  dlg=$(wait_window "$title")
  focus_window "$dlg"
  xdotool key ctrl+a
  xdotool type --delay 5 "$file"
  sleep 0.2
  xdotool key Return
  wait_gone "$title"
}
# Answers the question box with OK (Cancel is its default, at the lower
# right; OK sits left of it).
confirm_ok() {
  local name=$1 box x y w h
  box=$(wait_window "CV R7316 SFP")
  read -r x y w h < <(window_geometry "$box")
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  focus_window "$box"
  shot "$name"
  shot_with_box "$box" setup-restore
  click_at "$box" $((w - 137)) $((h - 24))
  # The report that follows has the same title: wait for this window.
  for _ in $(seq 1 50); do
    xdotool getwindowname "$box" >/dev/null 2>&1 || return 0
    xwininfo -id "$box" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.1
  done
  echo "e2e setups: the question box did not close" >&2
  return 1
}
# A picture of the main window and a box over it, for the docs.
shot_with_box() {
  local box=$1 name=$2 x1 y1 w1 h1 x2 y2 w2 h2 l t r b
  read -r x1 y1 w1 h1 < <(window_geometry "$main")
  read -r x2 y2 w2 h2 < <(window_geometry "$box")
  l=$(( (x1 < x2 ? x1 : x2) - 4 )); t=$(( (y1 < y2 ? y1 : y2) - 4 ))
  r=$(( (x1 + w1 > x2 + w2 ? x1 + w1 : x2 + w2) + 4 )); b=$(( (y1 + h1 > y2 + h2 ? y1 + h1 : y2 + h2) + 4 ))
  import -window root -crop "$((r - l))x$((b - t))+${l}+${t}" +repage "$ART/$name.png"
}
closed_drawn() {
  [ "$(relay_pixel "$1" "$main" "$2" "$NO_CONTACT_DX" "$NO_CONTACT_DY")" = "255,255,0" ]
}

click_relay_no "$main" 1
click_relay_no "$main" 4
shot 01-two-closed

focus_window "$main"
xdotool key ctrl+s
file_dialog "Save Setup" "$SETUP"
sleep 0.3
grep -q "^\[GPIB-VXI0::72\]$" "$SETUP" && grep -q "^CLOSED\[1,4\]$" "$SETUP" || {
  echo "e2e setups: the saved setup is not what the card holds:" >&2
  cat "$SETUP" >&2
  exit 1
}
echo "e2e setups: saved $(tr '\n' ' ' <"$SETUP")"

system_menu "$main" r Return   # Reset: every relay open
shot 02-after-reset
closed_drawn 02-after-reset 1 && { echo "e2e setups: Reset left relay 101 closed" >&2; exit 1; }

focus_window "$main"
xdotool key ctrl+o
file_dialog "Restore Setup" "$SETUP"
confirm_ok 03-restore-question
close_message_box 04-restore-report
shot 05-restored
closed_drawn 05-restored 1 && closed_drawn 05-restored 4 || {
  echo "e2e setups: relays 101 and 104 not drawn closed after the restore" >&2
  exit 1
}
echo "e2e setups: the restore closed relays 101 and 104 again"

# Relay 102 Drain shares an interlock with 101 Pump, which is closed: the
# click is refused with a message and nothing reaches the card.
click_relay_no "$main" 2
refusal=$(wait_window "CV R7316 SFP")
xdotool mousemove 0 0
sleep 0.3
shot_with_box "$refusal" interlock-refused
shot 06a-refusal-shown
closed_drawn 06a-refusal-shown 2 && { echo "e2e setups: relay 102 drawn closed under its refusal" >&2; exit 1; }
close_message_box 06-interlock-refused
shot 07-after-refusal
closed_drawn 07-after-refusal 2 && { echo "e2e setups: the refused relay 102 is drawn closed" >&2; exit 1; }

menu_key "$main" alt+s x
wait_exit
closed=$(closed_relays "$ART/state.yaml" GPIB-VXI0::72::INSTR)
[ "$closed" = "101,104" ] || { echo "e2e setups: the card holds [$closed], not [101,104]" >&2; exit 1; }
echo "e2e setups: save, restore and a refused click left the card holding 101 and 104"
