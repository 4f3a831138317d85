#!/bin/sh
# Redraws the program's icon, resource 2, our own art, as a palette PNG:
#   2.png  32 x 32, opaque: a change-over contact on a teal card, its arm
#          thrown to the upper contact, and a lit lamp in the corner.
# Needs ImageMagick. Run from this folder.
set -eu
convert -size 32x32 +antialias xc:'#008080' \
  -fill none -stroke '#004040' -strokewidth 2 -draw 'rectangle 1,1 30,30' \
  -stroke '#c0c0c0' -strokewidth 1 -draw 'line 3,3 28,3' -draw 'line 3,3 3,28' \
  -stroke '#ffffff' -strokewidth 2 -draw 'line 7,22 22,11' \
  -stroke '#000000' -strokewidth 2 -draw 'line 22,8 28,8' -draw 'line 22,24 28,24' \
  -stroke none -fill '#ffff00' -draw 'circle 7,22 9,22' -draw 'circle 23,11 25,11' -draw 'circle 23,22 25,22' \
  -fill '#00ff00' -stroke '#004040' -strokewidth 1 -draw 'circle 9,9 11,9' \
  PNG8:2.png
