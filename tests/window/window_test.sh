#!/usr/bin/env bash
# The window game on a virtual X display: the calibration message, the fresh
# field, arrow keys of both blocks, a resize, Esc to the winners' table, "n" to
# the end with status 0. On the way: full screen with Alt+Enter and back on a
# server without a window manager, and a resize far beyond the display.
# Screenshots of each stage go to <build>/window-shots; the idle CPU while the
# game waits for a key is measured over 10 s, and its resident memory.
set -euo pipefail

build=$(cd "${1:?usage: window_test.sh BUILD_DIRECTORY}" && pwd)
source "$(dirname "$0")/xvfb.sh"

# Without a display the game says so on one line, points to the terminal game
# and exits with 1 at once, rather than drawing unseen offscreen.
status=0
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --scores "$work/MORVIDAN.SCR" > "$work/nodisplay.out" \
  2> "$work/nodisplay.err" || status=$?
[[ $status -eq 1 ]] || fail "without a display the status is $status, not 1"
head -1 "$work/nodisplay.err" | grep -q '^cannot open a window: ' ||
  fail "no 'cannot open a window' line first: $(cat "$work/nodisplay.err")"
[[ $(wc -l < "$work/nodisplay.err") -eq 2 ]] || fail "not the failure and a hint: $(cat "$work/nodisplay.err")"
tail -1 "$work/nodisplay.err" | grep -q 'morvidan plays' || fail "no hint at the terminal game"
echo "ok: no display gives: $(head -1 "$work/nodisplay.err")"

start_display

# SDL's drivers that draw where nobody sees are refused like a missing display,
# even when named and with a display there.
for driver in dummy offscreen; do
  status=0
  SDL_VIDEODRIVER=$driver timeout 60 "$game" --scores "$work/MORVIDAN.SCR" > "$work/unseen.out" 2> "$work/unseen.err" || status=$?
  [[ $status -eq 1 ]] || fail "the $driver driver gives status $status, not 1"
  [[ $(head -1 "$work/unseen.err") == "cannot open a window: the video driver $driver shows no window" ]] ||
    fail "the $driver driver is not refused: $(cat "$work/unseen.err")"
done
echo "ok: the dummy and offscreen drivers are refused"

cd "$work"
"$game" --scores MORVIDAN.SCR > game.out 2> game.err &
player=$!
find_window
echo "ok: window $window on display $DISPLAY"

# shoot NAME: the window's pixels (NAME.png under the shots) and the picture
# in it sampled back to the model's pixels (work/NAME-model.png, COLUMNS x 8 by 200).
shoot() {
  local name=$1 columns=$2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$name-window.png"
  local scale=$(( WIDTH / 320 < HEIGHT / 240 ? WIDTH / 320 : HEIGHT / 240 ))
  (( scale >= 1 )) || fail "window ${WIDTH}x${HEIGHT} is smaller than the picture"
  areaWidth=$(( 320 * scale ))
  areaHeight=$(( 240 * scale ))
  areaX=$(( (WIDTH - areaWidth) / 2 ))
  areaY=$(( (HEIGHT - areaHeight) / 2 ))
  windowWidth=$WIDTH
  windowHeight=$HEIGHT
  convert "$work/$name-window.png" -crop "${areaWidth}x${areaHeight}+${areaX}+${areaY}" +repage \
    -sample "$(( columns * 8 ))x200!" "$work/$name-model.png"
  cp "$work/$name-window.png" "$shots/$name.png"
}


# 1. The calibration message on the 80-column screen: row 12 from column 30, nothing else lit.
calibration_shown() {
  local model="$work/1-calibration-model.png"
  holds "$(lit "$model" 160x8+232+88)" '>' 0.15 &&
    holds "$(convert "$model" -fill black -draw 'rectangle 232,88 391,95' -colorspace gray -threshold 50% \
      -format '%[fx:maxima]' info:)" '==' 0
}
until_shown 10 1-calibration 80 calibration_shown
echo "ok: calibration message"

# 2. The field: the earth box white from (15, 24) to (303, 175) apart from its
# printed cells. Columns 37 and 38 and row 4 of the digging area are never
# printed on; the shaft is cut out of it; rock and deposits take at most a
# quarter of the digging area. The bank line and the cage are drawn.
field_shown() {
  local model="$work/2-field-model.png"
  holds "$(lit "$model" 16x152+288+24)" '==' 1 &&
    holds "$(lit "$model" 248x8+16+24)" '==' 1 &&
    holds "$(lit "$model" 1x152+303+24)" '==' 1 &&
    holds "$(lit "$model" 24x152+264+24)" '==' 0 &&
    holds "$(lit "$model" 248x144+16+32)" '>' 0.7 &&
    holds "$(lit "$model" 64x8+152+8)" '>' 0.1 &&
    holds "$(lit "$model" 24x8+264+16)" '>' 0.1
}
until_shown 30 2-field 40 field_shown
# Whole multiples across: only the last step down the rows is filtered, so a
# row of the window blends at most two rows of the picture and holds at most
# four shades (the two colours and the two mixes).
shades=$(convert "$work/2-field-window.png" -colorspace gray -depth 8 txt:- |
  awk -F'[,:]' 'NR > 1 { seen[$2 " " $NF] = 1 } END { for (k in seen) { split(k, p, " "); n[p[1]]++ }
    for (r in n) if (n[r] > most) most = n[r]; print most }')
((shades <= 4)) || fail "a row of the field holds $shades shades"
[[ $windowWidth -eq 960 && $windowHeight -eq 720 ]] || fail "window is ${windowWidth}x${windowHeight}, not 960x720"
cp "$work/2-field-model.png" "$work/fresh-model.png"
echo "ok: field"

# The idle game waiting for a key: CPU time of the process over 10 s.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$player/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
percent=$(awk -v used=$(( after - before )) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * used / hz / 10 }')
echo "measured: idle CPU while waiting for a key: $percent% of one core over 10 s"
holds "$percent" '<' 1 || fail "idle CPU $percent% is not under 1%"
echo "measured: resident memory in play: $(awk '/^VmRSS:/ { print $2, $3 }' "/proc/$player/status")"

# 3. A resized window letterboxes the same picture at a whole multiple.
xdotool windowsize "$window" 700 500
resized_shown() {
  [[ $windowWidth -eq 700 && $windowHeight -eq 500 ]] &&
    [[ $(compare -metric AE "$work/3-resized-model.png" "$work/fresh-model.png" null: 2>&1) == 0 ]] &&
    holds "$(lit "$work/3-resized-window.png" 30x500+0+0)" '==' 0 &&
    holds "$(lit "$work/3-resized-window.png" 700x10+0+0)" '==' 0 &&
    holds "$(lit "$work/3-resized-window.png" 700x10+0+490)" '==' 0
}
until_shown 10 3-resized 40 resized_shown
xdotool windowsize "$window" 960 720
echo "ok: resized to 700x500, picture 640x480 centred"

# Alt+Enter with no window manager: the window itself covers the display and
# shows the whole picture; the second Alt+Enter puts it back in its place.
eval "$(xdotool getwindowgeometry --shell "$window")"
place="$X,$Y"
same_picture() { [[ $(compare -metric AE "$work/$1-model.png" "$work/fresh-model.png" null: 2>&1) == 0 ]]; }
xdotool key --window "$window" alt+Return
full_screen() { [[ $windowWidth -eq 1280 && $windowHeight -eq 1024 ]] && same_picture 3-full-screen; }
until_shown 10 3-full-screen 40 full_screen
xdotool key --window "$window" alt+Return
windowed() { [[ $windowWidth -eq 960 && "$X,$Y" == "$place" ]] && same_picture 3-windowed; }
until_shown 10 3-windowed 40 windowed
echo "ok: Alt+Enter covers the display with the whole picture, and a second one brings the window back"

# The largest size X allows: the window is kept to the display's size, and the
# drawing with it, rather than a frame buffer of 4 GB.
xdotool windowsize "$window" 32767 32767
kept_to_display() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  ((WIDTH == 1280 && HEIGHT == 1024))
}
for _ in $(seq 100); do
  running "$player" || fail "the game ended after a resize to 32767x32767"
  kept_to_display && break
  sleep 0.1
done
kept_to_display || fail "the window is ${WIDTH}x$HEIGHT after a resize to 32767x32767"
xdotool windowmove "$window" 0 0
until_shown 10 3-huge 40 same_picture 3-huge
resident=$(awk '/^VmRSS:/ { print $2 }' "/proc/$player/status")
((resident < 1000000)) || fail "resident memory $resident kB after the huge resize"
xdotool windowsize "$window" 960 720
echo "ok: a resize to 32767x32767 keeps the window to the display (resident memory $resident kB)"

# 4. In play: down out of the bank onto the surface row, then right with both
# arrow keys (the number pad's with Num Lock off): the miner stands at column 30.
xdotool key --window "$window" --delay 150 Down Right KP_Right Right
miner_moved() {
  local model="$work/4-in-play-model.png"
  holds "$(lit "$model" 8x8+232+16)" '>' 0.1 &&
    holds "$(lit "$model" 24x8+208+16)" '==' 0 &&
    holds "$(lit "$model" 8x8+208+8)" '==' 0 &&
    [[ $windowWidth -eq 960 ]]
}
until_shown 10 4-in-play 40 miner_moved
echo "ok: arrows moved the miner"

# 5. Esc ends the game: the winners' table on the text screen and the prompt on row 23.
xdotool key --window "$window" Escape
winners_shown() {
  local model="$work/5-winners-model.png"
  holds "$(lit "$model" 112x8+80+40)" '>' 0.15 &&
    holds "$(lit "$model" 176x8+48+56)" '>' 0.15 &&
    holds "$(lit "$model" 320x8+0+72)" '>' 0.05 &&
    holds "$(lit "$model" 256x8+0+176)" '>' 0.15
}
until_shown 10 5-winners 40 winners_shown
echo "ok: winners' table and prompt"

# "n" ends the program with status 0, and the score file has been written.
answer_no_and_end
[[ -s "$work/MORVIDAN.SCR" ]] || fail "no score file in the game's directory"
echo "ok: n ends the game with status 0; screenshots in $shots"
