#!/usr/bin/env bash
# Installs the build into a staging folder, as `cmake --install` with
# DESTDIR does for a packager, for the tests that check the install tree.
# Usage: stage.sh [prefix]   (/usr when not given)
source "$(dirname "$0")/common.sh"
prefix=${1:-$PREFIX}
stage=$(stage_of "$prefix")
rm -rf "$stage"
mkdir -p "$CVS_WORK"
DESTDIR="$stage" cmake --install "$CVS_BUILD_DIR" --prefix "$prefix" >"$stage.log"
echo "packaging: installed into $stage$prefix"
