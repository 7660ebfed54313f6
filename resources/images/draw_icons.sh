#!/usr/bin/env bash
# Draws the built-in toolbar and program icons (the fallbacks when the desktop's icon theme
# has none) with ImageMagick: each is drawn at four times its size and scaled down, so its
# edges are smooth. Run it again after changing a drawing; the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert

# draw <name> <size> <mvg>: the drawing is in a 88 x 88 (22 x 4) space, scaled to fit.
draw() {
  local name=$1 size=$2 mvg=$3 big=$(( $2 * 4 ))
  local s
  s=$(awk "BEGIN{print $big/88}")
  $im -size ${big}x${big} xc:none -draw "scale $s,$s $mvg" \
      -filter Triangle -resize ${size}x${size} -strip PNG32:$name.png
}

ink='stroke #2e3436 stroke-width 3 stroke-linejoin round stroke-linecap round'

# 257 open: a yellow folder with its front flap open.
draw tb_open 22 "$ink fill #c4a000 path 'M6,18 L30,18 L36,26 L74,26 L74,68 L6,68 Z'
  fill #fce94f path 'M16,38 L84,38 L74,72 L6,72 Z'"

# 258 save: a blue floppy disc.
save_disc="$ink fill #3465a4 path 'M8,8 L70,8 L80,18 L80,80 L8,80 Z'
  fill #eeeeec path 'M20,8 L62,8 L62,32 L20,32 Z'
  fill #2e3436 stroke none path 'M48,12 L56,12 L56,28 L48,28 Z'
  $ink fill #babdb6 path 'M20,50 L68,50 L68,80 L20,80 Z'"
draw tb_save 22 "$save_disc"

# 259 save as: the disc with a pencil over its corner.
draw tb_save_as 22 "$save_disc
  stroke #2e3436 stroke-width 3 fill #f57900 path 'M84,40 L92,48 L58,82 L46,86 L50,74 Z'
  fill #fcaf3e stroke none path 'M50,74 L58,82 L46,86 Z'"

# 261 configure page: a sheet with a folded corner and lines, and a gear-like wheel.
draw tb_page_setup 22 "$ink fill #ffffff path 'M14,6 L56,6 L70,20 L70,82 L14,82 Z'
  fill #d3d7cf path 'M56,6 L56,20 L70,20 Z'
  stroke #888a85 stroke-width 4 line 24,32 58,32 line 24,44 58,44 line 24,56 44,56
  stroke #204a87 stroke-width 10 stroke-dasharray 6,5 fill none circle 66,66 66,80
  stroke #204a87 stroke-width 5 fill #729fcf circle 66,66 66,76"

# 260 configure record: a card of a record with a golden key and a pencil.
draw tb_record 22 "$ink fill #eeeeec roundrectangle 6,14 82,74 8,8
  stroke none fill #729fcf rectangle 9,17 79,28
  $ink fill #edd400 circle 26,50 26,60
  $ink fill none line 35,50 62,50 line 54,50 54,58 line 62,50 62,58
  stroke #2e3436 stroke-width 3 fill #f57900 path 'M80,44 L88,52 L58,82 L46,86 L50,74 Z'"

# 262 filter expired records: a funnel with a red clock.
draw tb_filter 22 "$ink fill #729fcf path 'M6,10 L82,10 L54,44 L54,76 L34,84 L34,44 Z'
  fill #ef2929 circle 66,66 66,84
  stroke #ffffff stroke-width 5 line 66,66 66,55 line 66,66 74,70"

# 263 execute program: a green start arrow in a ring.
draw tb_execute 22 "$ink fill #73d216 circle 44,44 44,82
  stroke none fill #ffffff path 'M34,24 L66,44 L34,64 Z'"

# 264 exit: a door with an arrow leaving it.
draw tb_exit 22 "$ink fill #8f5902 path 'M10,6 L50,6 L50,82 L10,82 Z'
  fill #e9b96e path 'M10,6 L40,14 L40,88 L10,82 Z'
  fill #2e3436 stroke none circle 33,50 33,54
  stroke #cc0000 stroke-width 9 fill none line 50,44 76,44
  stroke none fill #cc0000 path 'M70,30 L86,44 L70,58 Z'"

# 265 show or hide passwords: an eye.
draw tb_reveal 22 "$ink fill #ffffff path 'M4,44 C20,18 68,18 84,44 C68,70 20,70 4,44 Z'
  fill #3465a4 circle 44,44 44,60
  fill #2e3436 stroke none circle 44,44 44,51
  fill #ffffff circle 49,39 49,42"

# The program: a golden key over a dark blue notebook, at the sizes the desktop asks for.
program="stroke none fill #204a87 roundrectangle 8,6 80,82 12,12
  fill #3465a4 roundrectangle 14,6 80,82 10,10
  stroke #e9eef5 stroke-width 3 fill none line 22,14 22,74
  stroke #2e3436 stroke-width 3 fill #fce94f circle 36,44 36,58
  fill #204a87 stroke none circle 36,44 36,49
  stroke #2e3436 stroke-width 3 fill #fce94f path 'M48,38 L76,38 L76,50 L70,50 L70,58 L62,58 L62,50 L48,50 Z'"
draw tnpad_48 48 "$program"
draw tnpad_128 128 "$program"
