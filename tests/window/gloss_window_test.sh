#!/usr/bin/env bash
# The window with English captions (--gloss) on a virtual X display: a strip
# under the 4:3 picture, the picture itself as without captions, the strip's
# text changing from the calibration to the field and to the winners' table.
# Its screenshots go to <build>/window-shots (gloss-*.png).
set -euo pipefail

build=$(cd "${1:?usage: gloss_window_test.sh BUILD_DIRECTORY}" && pwd)
source "$(dirname "$0")/xvfb.sh"

start_display
cd "$work"
XDG_DATA_HOME="$work/data" "$game" --scores MORVIDAN.SCR --gloss > game.out 2> game.err &
player=$!
find_window

# shoot NAME COLUMNS: the window (NAME.png), the picture sampled back to the
# model's pixels (NAME-model.png) and the strip under it (NAME-strip.png).
# The picture and the strip (12 of the shape's 252 rows) at the largest whole
# multiple, centred together.
shoot() {
  local name=$1 columns=$2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$name.png"
  local scale=$(( WIDTH / 320 < HEIGHT / 252 ? WIDTH / 320 : HEIGHT / 252 ))
  (( scale >= 1 )) || fail "window ${WIDTH}x${HEIGHT} is smaller than the picture"
  local x=$(( (WIDTH - 320 * scale) / 2 )) y=$(( (HEIGHT - 252 * scale) / 2 ))
  convert "$work/$name.png" -crop "$(( 320 * scale ))x$(( 240 * scale ))+$x+$y" +repage \
    -sample "$(( columns * 8 ))x200!" "$work/$name-model.png"
  convert "$work/$name.png" -crop "$(( 320 * scale ))x$(( 12 * scale ))+$x+$(( y + 240 * scale ))" +repage \
    "$work/$name-strip.png"
  windowWidth=$WIDTH windowHeight=$HEIGHT
  cp "$work/$name.png" "$shots/$name.png"
}
differ() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) != 0 ]]; }
strip_lit() { holds "$(lit "$work/$1-strip.png" 100%x100%+0+0)" '>' 0.01; }

# The calibration message where it stands without captions (row 12 from
# column 30, nothing else lit in the picture), and the strip under it lit.
calibration_shown() {
  local model="$work/gloss-calibration-model.png"
  holds "$(lit "$model" 160x8+232+88)" '>' 0.15 &&
    holds "$(convert "$model" -fill black -draw 'rectangle 232,88 391,95' -colorspace gray -threshold 50% \
      -format '%[fx:maxima]' info:)" '==' 0 &&
    strip_lit gloss-calibration
}
until_shown 10 gloss-calibration 80 calibration_shown
[[ $windowWidth -eq 960 && $windowHeight -eq 756 ]] || fail "window is ${windowWidth}x${windowHeight}, not 960x756"
echo "ok: calibration with its caption, window 960x756"

# The field: the bank line drawn, and the strip now says something else.
field_shown() {
  holds "$(lit "$work/gloss-field-model.png" 64x8+152+8)" '>' 0.1 &&
    strip_lit gloss-field && differ "$work/gloss-field-strip.png" "$work/gloss-calibration-strip.png"
}
until_shown 30 gloss-field 40 field_shown
echo "ok: field with its caption"

xdotool key --window "$window" Escape
winners_shown() {
  holds "$(lit "$work/gloss-winners-model.png" 112x8+80+40)" '>' 0.15 &&
    strip_lit gloss-winners && differ "$work/gloss-winners-strip.png" "$work/gloss-field-strip.png"
}
until_shown 10 gloss-winners 40 winners_shown
echo "ok: winners' table with its caption"

answer_no_and_end
echo "PASS"
