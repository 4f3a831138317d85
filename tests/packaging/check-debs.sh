#!/usr/bin/env bash
# The four packages and the debug symbols of the three with binaries: their
# names and the one version, dependencies between them and on the system's
# libraries, every installed file in exactly one package (the install tree
# and the files only packages have), and the shipped (stripped) binaries
# still hardened.
source "$(dirname "$0")/common.sh"
need dpkg-deb
failed=0
fail() {
  echo "debs: $*" >&2
  failed=1
}
arch=$(dpkg --print-architecture)
declare -A deb
for name in cvs7316 cvs7316-sim libregmacro1 libregmacro-dev; do
  deb[$name]=$DEBS/${name}_${CVS_VERSION}_${arch}.deb
  [ -f "${deb[$name]}" ] || fail "no package ${name}_${CVS_VERSION}_${arch}.deb"
done
for name in cvs7316 cvs7316-sim libregmacro1; do
  [ -f "$DEBS/${name}-dbgsym_${CVS_VERSION}_${arch}.deb" ] || fail "no debug symbols package for $name"
done
[ "$(ls "$DEBS"/*.deb | wc -l)" = 7 ] || fail "not exactly four packages and three -dbgsym: $(ls "$DEBS")"
[ "$failed" = 0 ] || exit 1

field() { dpkg-deb -f "${deb[$1]}" "$2"; }
for name in "${!deb[@]}"; do
  [ "$(field "$name" Package)" = "$name" ] || fail "$name: wrong Package field"
  [ "$(field "$name" Version)" = "$CVS_VERSION" ] || fail "$name: version $(field "$name" Version), not $CVS_VERSION"
done
depends() { field "$1" Depends | tr ',' '\n' | sed 's/^ *//'; }
grep -qx "cvs7316 (= $CVS_VERSION)" <(depends cvs7316-sim) || fail "cvs7316-sim does not depend on this cvs7316"
[ "$(field cvs7316-sim Recommends)" = "rpcbind, lxi-tools" ] || fail "cvs7316-sim recommends '$(field cvs7316-sim Recommends)'"
[ "$(field cvs7316 Recommends)" = "fonts-liberation2" ] || fail "cvs7316 recommends '$(field cvs7316 Recommends)'"
grep -qx "libregmacro1 (= $CVS_VERSION)" <(depends libregmacro-dev) || fail "libregmacro-dev does not depend on this libregmacro1"
# Computed from the binaries: Qt for the program, libyaml for the bench,
# the C library for the macro library.
grep -q '^libqt6widgets6' <(depends cvs7316) || fail "cvs7316 lacks its Qt dependency: $(field cvs7316 Depends)"
grep -q '^libyaml-0-2' <(depends cvs7316-sim) || fail "cvs7316-sim lacks its libyaml dependency"
grep -q '^libc6' <(depends libregmacro1) || fail "libregmacro1 lacks its C library dependency"
dpkg-deb --ctrl-tarfile "${deb[libregmacro1]}" | tar -xO ./shlibs | grep -qx "libregmacro 1 libregmacro1 (>= $CVS_VERSION)" ||
  fail "libregmacro1 has no shlibs entry for libregmacro.so.1"

# Every file in one package only, and together exactly the install tree.
listing=$CVS_WORK/deb-files.txt
: >"$listing"
for name in "${!deb[@]}"; do
  dpkg-deb --fsys-tarfile "${deb[$name]}" | tar -t | grep -v '/$' | sed "s|^\./usr/||; s|^\./|/|; s|\$| $name|" >>"$listing"
done
twice=$(awk '{print $1}' "$listing" | sort | uniq -d)
[ -z "$twice" ] || fail "in two packages: $twice"
if ! diff -u <( (expected_files; sed -e '/^#/d' -e '/^$/d' "$CVS_SOURCE_DIR/tests/packaging/package-files.txt") | sort) \
  <(awk '{print $1}' "$listing" | sort) >"$CVS_WORK/deb-files.diff"; then
  cat "$CVS_WORK/deb-files.diff" >&2
  fail "the packages' files differ from the install tree and package-files.txt (- expected, + packaged)"
fi
# Our VISA library only in the private folders: the panel's (by soname, no
# link name) with its VXI-11 module, and the simulator's; never beside the
# system's libraries.
grep 'libvisa' "$listing" | grep -v "^$CVS_LIBDIR/cvs7316/sim/libvisa[^ ]* cvs7316-sim\$" |
  grep -v "^$CVS_LIBDIR/cvs7316/libvisa\.so\.0[.0-9]* cvs7316\$" |
  grep -v "^$CVS_LIBDIR/cvs7316/libvisa-vxi11\.so cvs7316\$" && fail "a VISA library elsewhere"
# Headers and the link name only in the development package.
grep -E '^(include/|.*\.so |.*/pkgconfig/|.*/cmake/)' "$listing" | grep -v 'libregmacro-dev$' |
  grep -v "cvr7316_32.so cvs7316\$\|/cvs7316/libvisa-vxi11.so cvs7316\$\|/cvs7316/sim/libvisa.so cvs7316-sim\$" &&
  fail "development files outside libregmacro-dev"
# The unit starts after rpcbind and runs as a dynamic user (the clean root
# checks that it is installed disabled).
unit=$(dpkg-deb --fsys-tarfile "${deb[cvs7316-sim]}" | tar -xO ./lib/systemd/system/visa-bench-server.service)
for line in 'After=rpcbind.socket network.target' 'Wants=rpcbind.socket' 'DynamicUser=yes'; do
  grep -qx "$line" <<<"$unit" || fail "visa-bench-server.service lacks '$line'"
done

unpacked=$CVS_WORK/debs-root
rm -rf "$unpacked"
for name in "${!deb[@]}"; do
  dpkg-deb -x "${deb[$name]}" "$unpacked"
done
"$(dirname "$0")/check-hardening.sh" "$unpacked" "$CVS_FORTIFY" || failed=1

[ "$failed" = 0 ] || exit 1
echo "debs: four packages, $(wc -l <"$listing") files, each in one package"
