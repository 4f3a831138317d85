# Shared by the packaging tests. The test's environment (CMakeLists.txt, or
# scripts/distcheck) names the build: CVS_BUILD_DIR, CVS_SOURCE_DIR,
# CVS_WORK (this suite's scratch folder), CVS_LIBDIR (the install's library
# folder), CVS_VERSION, CVS_FORTIFY.
set -euo pipefail
PREFIX=/usr
STAGE=$CVS_WORK/stage          # DESTDIR of `cmake --install --prefix /usr`
DEBS=${CVS_DEBS:-$CVS_WORK/debs}  # the packages debian/rules built
PKG_SKIP=77

# The DESTDIR of an install with another prefix.
stage_of() {
  if [ "$1" = "$PREFIX" ]; then echo "$STAGE"; else echo "$CVS_WORK/stage$(echo "$1" | tr / -)"; fi
}

# The expected installed files, one per line, relative to the prefix.
expected_files() {
  sed -e '/^#/d' -e '/^$/d' -e "s|@LIBDIR@|$CVS_LIBDIR|g" -e "s|@CONFIG@|$CVS_CONFIG|g" "$CVS_SOURCE_DIR/tests/packaging/install-files.txt" | sort
}

need() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "packaging: $tool is not installed; skipped (scripts/deps installs it)"
      exit $PKG_SKIP
    fi
  done
}
