#!/usr/bin/env bash
# End-to-end run of the real program in a real window on a bench of two
# cards: the Select Instrument choice, System menu Reset and Self Test, the
# message box, Verify After Switching on a stuck relay (its mismatch look
# and the click back that clears it), relay clicks on two banks, the status
# panel and the About box from the menus, F1, two relays switched with the
# keyboard alone, Exit; the card's final state is checked through the
# bench's state dump. Screenshots are kept as artefacts.
# Usage: run_e2e.sh <bin dir> <lib dir> <artefact dir>
set -euo pipefail
BIN_DIR=$1
LIB_DIR=$2
ART=$3
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml
source "$HERE/lib.sh"

start_xvfb
export VISA_SIM_BENCH="$HERE/bench.yaml"
export VISA_SIM_STATE="$ART/state.yaml"
start_program

# Two cards answer: choose the second one.
choose_second_entry "Select Instrument" 01-select-instrument

main=$(wait_window "CV R7316A")
sleep 0.5
shot 02-started

system_menu "$main" r Return # Reset: the first of the two R items
shot 03-after-reset

system_menu "$main" t        # Self Test
close_message_box 04-self-test

# Verify After Switching on; relay 2 is stuck open: closing it shows the
# mismatch (red frame, arm still on NC), opening it again clears it.
system_menu "$main" v
click_relay_no "$main" 2
shot 04b-stuck-mismatch
frame=$(relay_pixel 04b-stuck-mismatch "$main" 2 0 20)
arm=$(relay_pixel 04b-stuck-mismatch "$main" 2 "$NO_CONTACT_DX" "$NC_CONTACT_DY")
[ "$frame" = "255,0,0" ] || { echo "e2e: stuck relay not framed red: $frame" >&2; exit 1; }
[ "$arm" = "255,255,0" ] || { echo "e2e: stuck relay's arm not on NC: $arm" >&2; exit 1; }
click_relay_nc "$main" 2
shot 04c-mismatch-cleared
frame=$(relay_pixel 04c-mismatch-cleared "$main" 2 0 20)
[ "$frame" != "255,0,0" ] || { echo "e2e: the click back left the red frame" >&2; exit 1; }
echo "e2e: a stuck relay is marked after a verified click and cleared by the click back"

# Bank 0: close relay 3 by its NO contact; then five clicks on the right
# arrow to bank 5 and close relay 1 there (both verified, both healthy).
click_relay_no "$main" 3
for _ in 1 2 3 4 5; do
  click_panel "$main" "$SCROLL_RIGHT_X" "$SCROLL_Y"
  sleep 0.2
done
click_relay_no "$main" 1
sleep 0.3
shot 05-relays-closed

# View, Status Panel: the frame takes the status panel's height.
read -r _ _ _ relay_h < <(window_geometry "$main")
menu_key "$main" alt+v s
shot 06-status-panel
read -r _ _ _ status_h < <(window_geometry "$main")
if [ "$status_h" -le "$relay_h" ]; then
  echo "e2e: the status panel did not open ($relay_h -> $status_h px)" >&2
  exit 1
fi

# Help, About: the box opens over the main window; Enter is its OK.
menu_key "$main" alt+h a
about=$(wait_window "About cvr7316 Sfp")
shot 07-about-box
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Return
wait_gone "About cvr7316 Sfp"

# F1 opens the help window.
focus_window "$main"
xdotool key F1
help=$(wait_window "CV R7316 SFP Help")
shot 08-help
[ -n "$help" ]
xdotool windowraise "$main"

# Back to the relays, with the keyboard alone: the focus is on the first
# relay of bank 5. End shows bank 7, two Downs reach position 2, C closes
# channel 158; Home shows bank 0, Right reaches position 6 beside it, Space
# toggles channel 106 closed.
menu_key "$main" alt+v r
focus_window "$main"
for key in End Down Down c Home Right space; do
  xdotool key "$key"
  sleep 0.2
done
sleep 0.3
shot 09-keyboard

# The View menu open over the relay panel, the relay panel checked.
focus_window "$main"
xdotool key alt+v
sleep 0.4
shot_window "$main" 10-view-menu
xdotool key Escape
sleep 0.3

menu_key "$main" alt+s x     # Exit, from the keyboard too
wait_exit

# The card that was chosen now holds channels 103, 106, 141 and 158
# closed, nothing else.
chosen=$(closed_relays "$ART/state.yaml" GPIB-VXI0::80::INSTR)
other=$(closed_relays "$ART/state.yaml" GPIB-VXI0::72::INSTR)
if [ "$chosen" != 103,106,141,158 ] || [ -n "$other" ]; then
  echo "e2e: the chosen card holds '$chosen' closed, the other '$other'" >&2
  exit 1
fi
echo "e2e: state dump shows channels 103, 106, 141 and 158 closed on the chosen card"
echo "e2e: program exited cleanly; screenshots in $ART"
