#!/bin/sh
# Draws the window's background picture and the program icon (ImageMagick 6).
set -eu
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold

# Background: a dark header band with the product name over a soft blue field.
convert -size 820x560 gradient:'#e8f0fa'-'#b9cde6' \
    \( -size 820x46 gradient:'#1d3f72'-'#10264a' \) -geometry +0+0 -composite \
    -fill '#f0b323' -draw 'rectangle 0,46 820,49' \
    -fill '#f0b323' -stroke none -draw 'roundrectangle 14,9 42,37 6,6' \
    -fill white -draw 'path "M 28,13 C 33,20 37,24 37,28 A 9,9 0 0 1 19,28 C 19,24 23,20 28,13 Z"' \
    -font "$font" -pointsize 20 -fill white -annotate +52+31 'Tervan Ruradiz' \
    -font DejaVu-Sans -pointsize 11 -fill '#c9d6ea' -annotate +236+30 'Zamanlanmış işler ve ayarlar' \
    -fill '#ffffff30' -draw 'circle 740,470 740,330' \
    -fill '#ffffff20' -draw 'circle 120,560 120,420' \
    'vizedar copy.png'

# Icon: a white fuel drop on a blue rounded square, at 16, 32 and 48 pixels.
for s in 16 32 48; do
    convert -size 48x48 xc:none \
        -fill '#1d3f72' -draw 'roundrectangle 1,1 46,46 9,9' \
        -fill '#f0b323' -draw 'rectangle 1,38 46,42' \
        -fill white -draw 'path "M 24,6 C 31,16 36,22 36,28 A 12,12 0 0 1 12,28 C 12,22 17,16 24,6 Z"' \
        -resize ${s}x${s} "icon$s.png"
done
convert icon16.png icon32.png icon48.png agent.ico
rm -f icon16.png icon32.png icon48.png
