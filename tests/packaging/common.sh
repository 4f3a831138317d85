# Shared by the packaging tests. The test's environment (CMakeLists.txt)
# names the build: CVS_BUILD_DIR, CVS_SOURCE_DIR, CVS_WORK (this suite's
# scratch folder), CVS_LIBDIR (the install's library folder), CVS_VERSION,
# CVS_FORTIFY.
set -euo pipefail
STAGE=$CVS_WORK/stage          # DESTDIR of `cmake --install --prefix /usr`
DEBS=$CVS_WORK/debs            # the packages CPack built
PREFIX=/usr
PKG_SKIP=77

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
