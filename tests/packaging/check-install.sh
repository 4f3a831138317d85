#!/usr/bin/env bash
# The staged install tree: exactly the expected files, no broken link, the
# help page where the program looks for it, the simulated VISA library only
# in its private folder, and desktop entry, AppStream metadata, man pages
# and pkg-config file that their own validators accept.
source "$(dirname "$0")/common.sh"
need desktop-file-validate appstreamcli man pkg-config
root=$STAGE$PREFIX
failed=0
fail() {
  echo "install: $*" >&2
  failed=1
}

actual=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
if ! diff -u <(expected_files) <(echo "$actual") >"$CVS_WORK/install-files.diff"; then
  cat "$CVS_WORK/install-files.diff" >&2
  fail "the installed files differ from tests/packaging/install-files.txt (- expected, + installed)"
fi

broken=$(cd "$root" && find . -xtype l)
[ -z "$broken" ] || fail "broken links: $broken"

# The program looks for its help page from its own folder (app/HelpFolder).
[ -f "$root/bin/$CVS_DATA_FROM_BIN/cvr7316.hlp" ] || fail "no help page at bin/$CVS_DATA_FROM_BIN"
# The launcher's loader path names the folder the simulated library is in.
[ -x "$root/bin/cvs7316-sim" ] || fail "launcher not executable"
grep -q "/$CVS_SIM_FROM_BIN" "$root/bin/cvs7316-sim" || fail "launcher does not name $CVS_SIM_FROM_BIN"
[ -f "$root/bin/$CVS_SIM_FROM_BIN/libvisa.so.0" ] || fail "no libvisa.so.0 at bin/$CVS_SIM_FROM_BIN"
[ -f "$root/bin/$CVS_LIB_FROM_BIN/libvisa.so.0" ] || fail "no libvisa.so.0 at bin/$CVS_LIB_FROM_BIN"
stray=$(cd "$root" && find . -name 'libvisa.so*' ! -path "./$CVS_LIBDIR/cvs7316/sim/*" ! -path "./$CVS_LIBDIR/cvs7316/libvisa.so.0*")
[ -z "$stray" ] || fail "a VISA library outside the private folders: $stray"

for entry in "$root"/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop entry $(basename "$entry") invalid"
done
for metainfo in "$root"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --pedantic --no-net "$metainfo" >"$CVS_WORK/appstream.log" 2>&1 ||
    { cat "$CVS_WORK/appstream.log" >&2; fail "AppStream metadata $(basename "$metainfo") invalid"; }
  # Its screenshots are the pictures of docs/, published as they are.
  for image in $(sed -n 's|.*<image>.*/docs/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
    [ -f "$CVS_SOURCE_DIR/docs/$image" ] || fail "$(basename "$metainfo") shows docs/$image, which is not there"
  done
done
# The installed docs speak of installed commands and files only.
dev=$(grep -nE 'build/|scripts/|platform/|tests/' "$root"/share/doc/cvs7316-sim/*.md || true)
[ -z "$dev" ] || fail "installed docs name the source tree: $dev"
for page in "$root"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
sections=$(zcat "$root/share/man/man1/cvs7316.1.gz" | sed -n 's/^\.SH //p' | tr -d '"')
for section in OPTIONS "LABEL FILE" ENVIRONMENT FILES "EXIT STATUS"; do
  grep -qx "$section" <<<"$sections" || fail "cvs7316.1 lacks the section $section"
done
PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR="$root/$CVS_LIBDIR/pkgconfig" pkg-config --validate regmacro ||
  fail "regmacro.pc invalid"
[ "$(PKG_CONFIG_LIBDIR="$root/$CVS_LIBDIR/pkgconfig" pkg-config --modversion regmacro)" = "$CVS_VERSION" ] ||
  fail "regmacro.pc does not carry version $CVS_VERSION"

[ "$failed" = 0 ] || exit 1
echo "install: $(echo "$actual" | wc -l) files as expected under $root"
