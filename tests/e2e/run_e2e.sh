#!/usr/bin/env bash
# End-to-end run of the real program in a real window on a bench of two
# cards: the Select Instrument choice, System menu Reset and Self Test, the
# message box, relay clicks on two banks, Exit; the card's final state is
# checked through the bench's state dump. Screenshots are kept as artefacts.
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

# Bank 0: close relay 3 by its NO contact; then five clicks on the right
# arrow to bank 5 and close relay 1 there.
click_relay_no "$main" 3
for _ in 1 2 3 4 5; do
  click_panel "$main" "$SCROLL_RIGHT_X" "$SCROLL_Y"
  sleep 0.2
done
click_relay_no "$main" 1
sleep 0.3
shot 05-relays-closed

system_menu "$main" x        # Exit
wait_exit

# The card that was chosen now holds channels 103 and 141 closed, nothing else.
python3 - "$ART/state.yaml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
cards = re.split(r"\n  - ", text)
chosen = [c for c in cards if "GPIB-VXI0::80::INSTR" in c]
other = [c for c in cards if "GPIB-VXI0::72::INSTR" in c]
assert chosen and other, text
closed = re.search(r"closed: \[([^\]]*)\]", chosen[0]).group(1).replace(" ", "")
assert closed == "103,141", "chosen card holds " + closed
assert re.search(r"closed: \[\]", other[0]), "the other card was switched"
print("e2e: state dump shows channels 103 and 141 closed on the chosen card")
PY
echo "e2e: program exited cleanly; screenshots in $ART"
