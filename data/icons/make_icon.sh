#!/usr/bin/env bash
# Draws the program's icon: the hexagonal badge of the sheet's emblem (data/make_logo.sh) on its
# own, as a scalable SVG and as 48, 128 and 256 px PNGs for the desktop icon theme.
# Each shape is written once, in a 100 x 100 frame, and drawn into both formats.
# Needs ImageMagick's `convert` (scripts/install-deps.sh test installs it).
# Usage: bash data/icons/make_icon.sh   (writes icon.svg and icon-<size>.png beside this script)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
command -v convert >/dev/null || { echo "make_icon.sh: ImageMagick 'convert' is missing" >&2; exit 1; }

navy='#16213e'
ink='#1a1a2e'
crimson='#e94560'
gold='#f5a623'
pale='#f4f4f8'

# kind, points (or centre and radius), fill, stroke, stroke width
shapes=(
  "polygon|50,6 88,28 88,72 50,94 12,72 12,28|$navy|$crimson|4"
  "polygon|70,30 58,50 70,70 50,58 30,70 42,50 30,30 50,42|$crimson|none|0"
  "polygon|50,15 56,44 85,50 56,56 50,85 44,56 15,50 44,44|$gold|$ink|1"
  "circle|50,50 4|$pale|none|0"
)

master=512  # drawn large, then scaled down for smooth edges
scale=$(awk "BEGIN { print $master / 100 }")
svg="<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 100 100\">"
draw=()
for shape in "${shapes[@]}"; do
  IFS='|' read -r kind points fill stroke width <<<"$shape"
  if [ "$kind" = polygon ]; then
    svg+=$'\n'"  <polygon points=\"$points\" fill=\"$fill\" stroke=\"$stroke\" stroke-width=\"$width\"/>"
    mvg="polygon $points"
  else
    read -r centre radius <<<"$points"
    svg+=$'\n'"  <circle cx=\"${centre%,*}\" cy=\"${centre#*,}\" r=\"$radius\" fill=\"$fill\"/>"
    mvg="circle $centre ${centre%,*},$(( ${centre#*,} - radius ))"
  fi
  draw+=(-fill "$fill" -stroke "$stroke" -strokewidth "$width" -draw "affine $scale,0,0,$scale,0,0 $mvg")
done
printf '%s\n</svg>\n' "$svg" >"$here/icon.svg"

for size in 48 128 256; do
  convert -size ${master}x${master} xc:none "${draw[@]}" -resize ${size}x${size} \
    -define png:exclude-chunk=date,time +set date:create +set date:modify PNG32:"$here/icon-$size.png"
done
echo "wrote $here/icon.svg and icon-{48,128,256}.png"
