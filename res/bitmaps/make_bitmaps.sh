#!/bin/sh
# Redraws the program's two bitmaps, our own art, as 16-colour PNGs:
#   104.png  the maker's logo, 103 x 24, on the header's teal
#   105.png  the plug-and-play logo, 77 x 41
# Needs ImageMagick and the DejaVu fonts. Run from this folder. The colours
# are drawn without smoothing, so the art holds only its own colours.
set -eu
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Maker: three rising bars and the maker's name on the teal of the header,
# all within the 93 pixels of its control.
convert +antialias -size 103x24 xc:'#008080' \
  -fill '#ffff00' -draw 'rectangle 3,15 6,20' -draw 'rectangle 8,10 11,20' -draw 'rectangle 13,5 16,20' \
  -fill '#ffffff' -font "$font" -pointsize 11 -annotate +21+17 'CORVANTA' \
  -colors 16 -type Palette PNG8:104.png

# Plug and play: a white card with a blue plug meeting a socket, and "pnp";
# the card's frame lies within the 75 x 39 pixels its control shows.
convert +antialias -size 77x41 xc:'#ffffff' \
  -fill none -stroke '#000080' -strokewidth 2 -draw 'roundrectangle 1,1 73,37 6,6' \
  -stroke none -fill '#0000ff' -draw 'rectangle 8,14 22,26' -draw 'rectangle 22,16 28,18' -draw 'rectangle 22,22 28,24' \
  -fill '#808080' -draw 'rectangle 30,12 36,28' \
  -fill '#ff0000' -draw 'circle 11,20 13,20' \
  -fill '#000080' -font "$font" -pointsize 12 -annotate +40+25 'pnp' \
  -colors 16 -type Palette PNG8:105.png
