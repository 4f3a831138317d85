#!/usr/bin/env bash
# End-to-end run of the real program in a real window: System menu Reset and
# Self Test, the message box, Exit, with screenshots kept as artefacts.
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
export VISA_SIM_STATE="$ART/state.yaml"
start_program
main=$(wait_window "CV R7316A")
sleep 0.5
shot 01-started

system_menu "$main" r        # Reset
shot 02-after-reset

system_menu "$main" t        # Self Test
close_message_box 03-self-test

system_menu "$main" x        # Exit
wait_exit
echo "e2e: program exited cleanly; screenshots in $ART"
