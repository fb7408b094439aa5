#!/usr/bin/env bash
# ./play hands the game every option it does not use itself: --help and
# --version print what the binaries print, status 0 (--window picks the
# window's binary); --scores in a folder that does not exist ends in an 80x24
# terminal before the calibration, status 1, the folder named and no word of
# locks, and the window's program the same before any window opens. ./play builds its own optimised binaries (build-release) when they
# are missing or out of date.
source "$(dirname "$0")/../support/tmux.sh"
play=$(cd "$(dirname "$0")/../.." && pwd)/play

# same_answer BINARY ARGUMENTS...: ./play with the arguments prints what the
# binary prints with the last of them, and both end with status 0.
same_answer() {
  local reference=$1 option=${*: -1}
  shift
  "$play" "$@" > "$work/play.out" 2> "$work/play.err" || fail "./play $*: status $?: $(< "$work/play.err")"
  "$reference" "$option" > "$work/game.out" || fail "$reference $option: status $?"
  cmp -s "$work/play.out" "$work/game.out" ||
    fail "./play $* printed \"$(head -3 "$work/play.out")\", the game \"$(head -3 "$work/game.out")\""
  echo "ok: ./play $* prints what $(basename "$reference") $option prints"
}
same_answer "$binary" --help
same_answer "$binary" --version
if [[ -x $build/morvidan-sdl ]]; then same_answer "$build/morvidan-sdl" --window --version; fi

start_terminal 80 24
tm send-keys -t "$session" "unset HISTFILE" Enter
record_output
since=$(output_size)
tm send-keys -t "$session" "cd $work && $play --scores $work/gone/t.scr 2> play.err; echo \$? > status" Enter
wait_until 60 "the end of ./play" ended
[[ $(< "$work/status") == 1 ]] || fail "status $(< "$work/status"), expected 1"
line="morvidan: cannot keep the winners' table in $work/gone: No such file or directory"
[[ $(tail -1 "$work/play.err") == "$line" ]] || fail "stderr: $(< "$work/play.err")"
grep -qi lock "$work/play.err" && fail "stderr speaks of a lock: $(< "$work/play.err")"
written_since "$since" "CEKEJ" && fail "the calibration ran"
echo "ok: ./play --scores in a missing folder: $line"

# The window's program is refused the same way, before any window opens (no display needed).
if [[ -x $build/morvidan-sdl ]]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$play" --window --scores "$work/gone/t.scr" > /dev/null 2> "$work/window.err"
  status=$?
  ((status == 1)) || fail "./play --window: status $status, expected 1: $(< "$work/window.err")"
  [[ $(tail -1 "$work/window.err") == "morvidan-sdl: ${line#morvidan: }" ]] || fail "./play --window: $(< "$work/window.err")"
  echo "ok: ./play --window --scores in a missing folder is refused alike"
fi
echo "PASS"
