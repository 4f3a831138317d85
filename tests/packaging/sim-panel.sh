#!/usr/bin/env bash
# The panel as a user without hardware gets it: the cvs7316 and
# cvs7316-sim packages unpacked into a scratch root, the unpacked launcher
# started under a private Xvfb. The panel must come up live on the built-in
# bench with the packaged simulated VISA library and driver (not the build
# tree's), switch a relay, and leave it closed in the bench's state dump.
# Usage: sim-panel.sh <artefact dir>
source "$(dirname "$0")/common.sh"
ART=$1
mkdir -p "$ART"
rm -f "$ART"/*.png "$ART"/state.yaml
source "$CVS_SOURCE_DIR/tests/e2e/lib.sh"
need dpkg-deb

arch=$(dpkg --print-architecture)
root=$CVS_WORK/sim-root
rm -rf "$root"
for name in cvs7316 cvs7316-sim; do
  dpkg-deb -x "$DEBS/${name}_${CVS_VERSION}_${arch}.deb" "$root"
done
libdir=$root$PREFIX/$CVS_LIBDIR

start_xvfb
unset VISA_SIM_BENCH
export VISA_SIM_STATE="$ART/state.yaml"
# No loader path of ours: the launcher adds the simulated library's folder,
# and the program finds its driver from its own location.
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=xcb "$root$PREFIX/bin/cvs7316-sim" >"$ART/program.log" 2>&1 &
prog_pid=$!

main=$(wait_window "CV R7316A")
sleep 0.5
shot 01-sim-panel

maps=$(cat "/proc/$prog_pid/maps")
for lib in "$libdir/cvs7316/libvisa.so.0.1.0" "$libdir/cvs7316/cvr7316_32.so"; do
  grep -qF "$lib" <<<"$maps" || { echo "sim: $lib is not loaded" >&2; grep -E 'visa|cvr7316' <<<"$maps" >&2; exit 1; }
done

click_relay_no "$main" 3
shot 02-relay-closed
system_menu "$main" x
wait_exit

# Relay 3 of bank 0 on card 1 is channel 103.
closed=$(closed_relays "$ART/state.yaml" GPIB-VXI0::72::INSTR)
if [ "$closed" != 103 ]; then
  echo "sim: the built-in card holds '${closed:-nothing}' closed, not 103" >&2
  exit 1
fi
echo "sim: the packaged panel closed channel 103 on the built-in card"
