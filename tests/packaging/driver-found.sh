#!/usr/bin/env bash
# The panel finds its driver from its own location, with no LD_LIBRARY_PATH
# set by anyone but the launcher (which names only the simulated VISA
# library's folder): started through cvs7316-sim under <prefix>, it must
# load the driver from <prefix>'s private folder and come up live.
# Usage: driver-found.sh <prefix> <library folder under it>
source "$(dirname "$0")/common.sh"
prefix=$1
libdir=$2
log=$CVS_WORK/driver-found$(echo "$prefix" | tr / _).log
want_driver=$prefix/$libdir/cvs7316/cvr7316_32.so
[ -e "$want_driver" ] || { echo "driver: no driver at $want_driver" >&2; exit 1; }

env -u LD_LIBRARY_PATH -u VISA_SIM_BENCH QT_QPA_PLATFORM=offscreen "$prefix/bin/cvs7316-sim" /d 2>"$log" &
pid=$!
for _ in $(seq 200); do
  grep -qs 'panel live\|panel is not live\|non-live' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

loaded=$(sed -n 's/^.*loaded cvr7316_32\.so from //p' "$log")
if [ "$loaded" != "$want_driver" ]; then
  cat "$log" >&2
  echo "driver: loaded from '${loaded:-nowhere}', not $want_driver" >&2
  exit 1
fi
grep -q 'panel live' "$log" || { cat "$log" >&2; echo "driver: the panel under $prefix is not live" >&2; exit 1; }
echo "driver: the panel under $prefix loaded $loaded and came up live"

# cvs7316-ctl beside it finds the same driver the same way.
ctl_log=$CVS_WORK/driver-found-ctl$(echo "$prefix" | tr / _).log
env VISA_SIM_BENCH=builtin LD_LIBRARY_PATH="$prefix/$libdir/cvs7316/sim" "$prefix/bin/cvs7316-ctl" --debug read 0 \
  >"$ctl_log.out" 2>"$ctl_log" || { cat "$ctl_log" >&2; echo "driver: cvs7316-ctl under $prefix failed" >&2; exit 1; }
loaded=$(sed -n 's/^.*loaded cvr7316_32\.so from //p' "$ctl_log")
[ "$loaded" = "$want_driver" ] || { cat "$ctl_log" >&2; echo "driver: cvs7316-ctl loaded '${loaded:-nowhere}'" >&2; exit 1; }
echo "driver: cvs7316-ctl under $prefix loaded $loaded"

# With no VISA on the loader path the plain panel (no launcher) takes its
# own from the private folder, and /d says so.
want_visa=$prefix/$libdir/cvs7316/libvisa.so.0
if ldconfig -p 2>/dev/null | grep -q 'libvisa\.so'; then
  echo "driver: a system VISA is installed; the private one is not tried"
  exit 0
fi
visa_log=$CVS_WORK/driver-found-visa$(echo "$prefix" | tr / _).log
env -u LD_LIBRARY_PATH VISA_SIM_BENCH=builtin QT_QPA_PLATFORM=offscreen "$prefix/bin/cvs7316" /d 2>"$visa_log" &
pid=$!
for _ in $(seq 200); do
  grep -qs 'panel live\|panel is not live\|non-live' "$visa_log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -qxF "cvs7316: loaded libvisa.so.0 from $want_visa (none on the loader path, so the panel's own from its private folder)" "$visa_log" &&
  grep -q 'panel live' "$visa_log" || { cat "$visa_log" >&2; echo "driver: the panel did not take $want_visa and come up live" >&2; exit 1; }
echo "driver: with no system VISA the panel under $prefix took its own $want_visa and came up live"
