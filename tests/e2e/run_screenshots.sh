#!/usr/bin/env bash
# Every picture in docs/ is made by scripts/screenshots from the real
# program: the script runs into the artefacts, and a picture of docs/ it
# does not make fails the check (add its scene to the script).
# Usage: run_screenshots.sh <source dir> <build dir> <artefact dir>
set -euo pipefail
SRC=$1
BUILD=$2
ART=$3/screenshots
rm -rf "$ART"
mkdir -p "$ART"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed; skipped"; exit 77; }
done
"$SRC/scripts/screenshots" "$BUILD" "$ART"
missing=0
for picture in "$SRC"/docs/*.png; do
  name=$(basename "$picture")
  if [ ! -s "$ART/$name" ]; then
    echo "screenshots: docs/$name is not made by scripts/screenshots" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ]
echo "screenshots: every picture of docs/ made from the real program, in $ART"
