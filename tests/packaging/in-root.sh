#!/usr/bin/env bash
# Runs inside the clean root (clean-root.sh): installs the packages with
# apt, uses them as a user would, purges them and compares the file lists.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
ART=/tmp/art
mkdir -p "$ART"
fail() {
  echo "clean root: $*" >&2
  exit 1
}
# Every file of the root but the ones apt and the system keep changing.
files() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run -o -path /debs -o -path /src -o -path /local-stage \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \
    -o -path /var/lib/systemd/deb-systemd-helper-enabled -o -path /var/lib/systemd/deb-systemd-user-helper-enabled \
    -o -path /etc/ld.so.cache -o -path /root \) -prune -o -print | sort
}
quiet() {
  "$@" >"$ART/step.log" 2>&1 || { tail -30 "$ART/step.log" >&2; fail "'$*' failed"; }
}

quiet apt-get update -q
# What every standard Debian system has (priority important) and a minimal
# root lacks: the services table rpcbind needs.
quiet apt-get install -y -q netbase
# Installed once and purged, so that their dependencies stay and what is
# compared at the end is what our packages leave.
quiet apt-get install -y -q /debs/*.deb
quiet dpkg --purge cvs7316-sim libregmacro-dev cvs7316 libregmacro1
files >/tmp/before.txt
quiet apt-get install -y -q /debs/*.deb
for p in fonts-liberation2 rpcbind lxi-tools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fail "$p (recommended) not installed"
done
[ -z "$(find /etc/systemd -name visa-bench-server.service)" ] || fail "visa-bench-server.service was enabled"
echo "clean root: the four packages and their Recommends installed with apt; visa-bench-server.service disabled"

# The installed panel finds its driver in /usr's private folder.
CVS_WORK=$ART bash /src/packaging/driver-found.sh /usr "lib/$(gcc -print-multiarch)"

# The panel on the simulated bench under Xvfb: a relay switched, as the
# bench's state dump tells.
source /src/e2e/lib.sh
start_xvfb
export VISA_SIM_STATE=$ART/state.yaml
QT_QPA_PLATFORM=xcb cvs7316-sim >"$ART/program.log" 2>&1 &
prog_pid=$!
main=$(wait_window "CV R7316A")
sleep 0.5
click_relay_no "$main" 3
sleep 0.3
system_menu "$main" x
wait_exit
[ "$(closed_relays "$ART/state.yaml" GPIB-VXI0::72::INSTR)" = 103 ] ||
  { cat "$ART/program.log" "$ART/state.yaml" >&2; fail "cvs7316-sim did not close channel 103"; }
echo "clean root: cvs7316-sim came up live and closed channel 103"

# The plain panel with no vendor VISA and no simulated bench: it takes its
# own VISA library, finds no instrument, comes up non-live and says why.
own_visa="loaded libvisa.so.0 from /usr/lib/$(gcc -print-multiarch)/cvs7316/libvisa.so.0 (none on the loader path"
env -u VISA_SIM_BENCH QT_QPA_PLATFORM=xcb cvs7316 /d >"$ART/novisa.log" 2>&1 &
prog_pid=$!
for _ in $(seq 100); do
  grep -q 'the resource search found nothing' "$ART/novisa.log" && break
  sleep 0.1
done
close_message_box 02-no-instrument
kill "$prog_pid" 2>/dev/null || true
wait "$prog_pid" 2>/dev/null || true
prog_pid=""
grep -qF "$own_visa" "$ART/novisa.log" || { cat "$ART/novisa.log" >&2; fail "cvs7316 did not take its own VISA library"; }
grep -q 'the resource search found nothing' "$ART/novisa.log" || { cat "$ART/novisa.log" >&2; fail "cvs7316 without instruments did not say so"; }
echo "clean root: cvs7316 without a vendor VISA took its own, found nothing: its message box, then non-live"

# A client of the macro library, built as another project would.
cc -std=c11 -Wall -Werror -o /tmp/client-pc /src/packaging/client/regmacro_client.c $(pkg-config --cflags --libs regmacro) -ldl ||
  fail "the client does not build with pkg-config"
quiet cmake -S /src/packaging/client -B /tmp/client-cmake
quiet cmake --build /tmp/client-cmake
for client in /tmp/client-pc /tmp/client-cmake/regmacro_client; do
  VISA_SIM_BENCH=builtin LD_LIBRARY_PATH=/usr/lib/$(gcc -print-multiarch)/cvs7316/sim "$client" >"$ART/client.log" 2>&1 ||
    { cat "$ART/client.log" >&2; fail "$client failed"; }
done
echo "clean root: regmacro clients built with pkg-config and find_package run on the simulated bench"

# The bench server with rpcbind, as the unit runs it (an unprivileged user),
# in a network namespace of its own, queried with lxi.
unshare --net bash -euo pipefail -c '
  ip link set lo up
  mkdir -p /run/rpcbind
  rpcbind -f -w & rpc=$!
  trap "kill \$srv \$rpc 2>/dev/null || true" EXIT
  for _ in $(seq 50); do rpcinfo -p 127.0.0.1 >/dev/null 2>&1 && break; sleep 0.1; done
  setpriv --reuid=65534 --regid=65534 --clear-groups visa-bench-server >/tmp/art/server.out 2>/tmp/art/server.log & srv=$!
  for _ in $(seq 100); do grep -q ready /tmp/art/server.out && break; sleep 0.1; done
  grep -q ready /tmp/art/server.out || { cat /tmp/art/server.log >&2; exit 1; }
  timeout 10 lxi scpi -a 127.0.0.1 "*IDN?" >/tmp/art/lxi.out 2>&1
' || { cat "$ART/server.log" "$ART/lxi.out" 2>/dev/null >&2; fail "visa-bench-server with rpcbind did not answer lxi"; }
echo "clean root: visa-bench-server (as nobody) with rpcbind answered lxi scpi '*IDN?': $(head -1 "$ART/lxi.out")"

# The plain panel, with no vendor VISA and no simulator launcher, reaches
# the card behind the bench server as a LAN gateway (a namespace of its
# own again): its own VISA library, live on TCPIP0::127.0.0.1::gpib0,9.
unshare --net bash -euo pipefail -c '
  ip link set lo up
  mkdir -p /run/rpcbind
  rpcbind -f -w & rpc=$!
  trap "kill \$panel \$srv \$rpc 2>/dev/null || true" EXIT
  for _ in $(seq 50); do rpcinfo -p 127.0.0.1 >/dev/null 2>&1 && break; sleep 0.1; done
  visa-bench-server --bench /usr/share/doc/cvs7316-sim/examples/gateway.yaml >/tmp/art/gw.out 2>/tmp/art/gw.log & srv=$!
  for _ in $(seq 100); do grep -q ready /tmp/art/gw.out && break; sleep 0.1; done
  grep -q ready /tmp/art/gw.out || exit 1
  env -u VISA_SIM_BENCH -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
    cvs7316 /d /a TCPIP0::127.0.0.1::gpib0,9::INSTR >/tmp/art/lan-panel.log 2>&1 & panel=$!
  for _ in $(seq 200); do grep -q "panel live" /tmp/art/lan-panel.log && break; sleep 0.1; done
  grep -q "panel live" /tmp/art/lan-panel.log
' || { cat "$ART/gw.log" "$ART/lan-panel.log" 2>/dev/null >&2; fail "cvs7316 did not come up live on the card behind the bench server"; }
echo "clean root: cvs7316 alone reached the card behind visa-bench-server: $(grep -m1 'panel live' "$ART/lan-panel.log" | cut -c1-90)"

quiet apt-get purge -y -q cvs7316 cvs7316-sim libregmacro1 libregmacro-dev
files >/tmp/after.txt
if ! diff -u /tmp/before.txt /tmp/after.txt >/tmp/left.diff; then
  grep '^[-+]/' /tmp/left.diff >&2
  fail "after purging, the root's files differ from before (- gone, + left)"
fi
echo "clean root: purged; the root's files are as before"

# A plain `cmake --install` to the default /usr/local (the staged one,
# copied in): the panel finds its driver with no LD_LIBRARY_PATH.
if [ -d /local-stage ]; then
  cp -a /local-stage/. /usr/local/
  CVS_WORK=$ART bash /src/packaging/driver-found.sh /usr/local "lib/$(gcc -print-multiarch)"
fi
