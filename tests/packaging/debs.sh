#!/usr/bin/env bash
# Builds the Debian packages as `make package` does, into this suite's own
# folder so that a package build of the user's is never touched.
source "$(dirname "$0")/common.sh"
need dpkg-deb dpkg-shlibdeps
rm -rf "$DEBS"
mkdir -p "$DEBS"
(cd "$CVS_BUILD_DIR" && cpack -G DEB -B "$DEBS" --config CPackConfig.cmake) >"$CVS_WORK/cpack.log" 2>&1 ||
  { cat "$CVS_WORK/cpack.log" >&2; exit 1; }
ls "$DEBS"/*.deb
