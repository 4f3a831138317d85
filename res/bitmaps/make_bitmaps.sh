#!/bin/sh
# Redraws the program's two bitmaps, our own art, as 16-colour PNGs:
#   104.png  the maker's logo, 103 x 24
#   105.png  the plug-and-play logo, 77 x 41
# Needs ImageMagick and the DejaVu fonts. Run from this folder.
set -eu
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Maker: a teal band with three rising bars and the maker's name.
convert -size 103x24 xc:'#008080' \
  -fill '#004040' -draw 'rectangle 0,21 102,23' \
  -fill '#ffff00' -draw 'rectangle 3,14 6,19' -draw 'rectangle 8,9 11,19' -draw 'rectangle 13,4 16,19' \
  -fill '#ffffff' -font "$font" -pointsize 11 -annotate +21+16 'CORVANTA' \
  -colors 16 -type Palette PNG8:104.png

# Plug and play: a white card with a blue plug meeting a socket, and "pnp".
convert -size 77x41 xc:'#ffffff' \
  -fill none -stroke '#000080' -strokewidth 2 -draw 'roundrectangle 1,1 75,39 6,6' \
  -stroke none -fill '#0000ff' -draw 'rectangle 8,15 22,27' -draw 'rectangle 22,17 28,19' -draw 'rectangle 22,23 28,25' \
  -fill '#808080' -draw 'rectangle 30,13 36,29' \
  -fill '#ff0000' -draw 'circle 11,21 13,21' \
  -fill '#000080' -font "$font" -pointsize 12 -annotate +40+26 'pnp' \
  -colors 16 -type Palette PNG8:105.png
