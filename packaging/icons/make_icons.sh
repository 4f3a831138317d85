#!/bin/sh
# Redraws the desktop icons for the hicolor theme, our own art: the
# program's window icon (res/bitmaps/make_icon.sh) drawn smooth at 256 x 256
# from the same 32 x 32 design (every coordinate times 8), then scaled down
# to each size the theme asks for:
#   cvs7316-<size>.png   for size in 16 32 48 64 128 256
# Needs ImageMagick. Run from this folder.
set -eu
convert -size 256x256 xc:'#008080' \
  -fill none -stroke '#004040' -strokewidth 16 -draw 'roundrectangle 8,8 247,247 24,24' \
  -stroke '#c0c0c0' -strokewidth 8 -draw 'line 28,24 228,24' -draw 'line 24,28 24,228' \
  -stroke '#ffffff' -strokewidth 16 -draw 'line 56,176 176,88' \
  -stroke '#000000' -strokewidth 16 -draw 'line 176,64 228,64' -draw 'line 176,192 228,192' \
  -stroke none -fill '#ffff00' -draw 'circle 56,176 74,176' -draw 'circle 184,88 202,88' -draw 'circle 184,176 202,176' \
  -fill '#00ff00' -stroke '#004040' -strokewidth 6 -draw 'circle 72,72 92,72' \
  master.png
for size in 16 32 48 64 128 256; do
  convert master.png -filter Lanczos -resize ${size}x${size} -strip PNG32:cvs7316-$size.png
done
rm -f master.png
