#!/usr/bin/env bash
# Installs the build into a staging folder, as `cmake --install` with
# DESTDIR does for a packager, for the tests that check the install tree.
source "$(dirname "$0")/common.sh"
rm -rf "$STAGE"
mkdir -p "$CVS_WORK"
DESTDIR="$STAGE" cmake --install "$CVS_BUILD_DIR" --prefix "$PREFIX" >"$CVS_WORK/stage.log"
echo "packaging: installed into $STAGE$PREFIX"
