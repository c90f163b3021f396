#!/usr/bin/env bash
# Draws the emblem printed in the header band of the PDF sheet:
#   ROLK2_Sorve_logo_mkvoz_250px.png (250 x 100 px, transparent background).
# The sheet scales it into a 36 mm x 14.4 mm box, so the picture keeps that 5:2 shape.
# It sits on a dark band, hence light text with a thin dark outline (readable on white too).
# Needs ImageMagick's `convert` and the DejaVu fonts (scripts/install-deps.sh installs both).
# Usage: bash data/make_logo.sh   (writes the PNG beside this script)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out="$here/ROLK2_Sorve_logo_mkvoz_250px.png"
fonts=/usr/share/fonts/truetype/dejavu
serif_bold="$fonts/DejaVuSerif-Bold.ttf"
sans_bold="$fonts/DejaVuSans-Bold.ttf"

command -v convert >/dev/null || { echo "make_logo.sh: ImageMagick 'convert' is missing" >&2; exit 1; }
for f in "$serif_bold" "$sans_bold"; do
  [ -f "$f" ] || { echo "make_logo.sh: font not found: $f" >&2; exit 1; }
done

navy='#16213e'
ink='#1a1a2e'
crimson='#e94560'
gold='#f5a623'
pale='#f4f4f8'

# Left: a hexagonal badge holding a gold four-pointed star over a crimson one turned by 45
# degrees. Right: the name, a gold rule and the edition line.
convert -size 250x100 xc:none \
  -fill "$navy" -stroke "$crimson" -strokewidth 4 \
  -draw "polygon 50,6 88,28 88,72 50,94 12,72 12,28" \
  -fill "$crimson" -stroke none \
  -draw "polygon 70,30 58,50 70,70 50,58 30,70 42,50 30,30 50,42" \
  -fill "$gold" -stroke "$ink" -strokewidth 1 \
  -draw "polygon 50,15 56,44 85,50 56,56 50,85 44,56 15,50 44,44" \
  -fill "$pale" -stroke none -draw "circle 50,50 50,46" \
  -font "$serif_bold" -pointsize 44 -fill "$pale" -stroke "$ink" -strokewidth 1 \
  -annotate +100+56 "ROLK" \
  -stroke none -fill "$gold" -draw "rectangle 101,64 240,66" \
  -fill "$crimson" -draw "polygon 236,65 242,60 248,65 242,70" \
  -font "$sans_bold" -pointsize 13 -kerning 2 -fill "$gold" -stroke "$ink" -strokewidth 0.5 \
  -annotate +102+86 "2ND EDITION" \
  -define png:exclude-chunk=date,time +set date:create +set date:modify \
  PNG32:"$out"

echo "wrote $out"
