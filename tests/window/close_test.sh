#!/usr/bin/env bash
# The window's close button (the WM_DELETE_WINDOW message a window manager
# sends) ends the game at once with status 0, whatever it is doing: the
# calibration, play, the name entry, the play-again prompt. Closed while a
# fatal error waits for its key, it ends with the error's status 1. The
# games run side by side on one virtual X display.
set -euo pipefail

build=$(cd "${1:?usage: close_test.sh BUILD_DIRECTORY}" && pwd)
game=$build/morvidan-sdl
closer=$build/close_window
scores=$build/score_file
for program in "$game" "$closer" "$scores"; do [[ -x $program ]] || { echo "FAIL: no $program"; exit 1; }; done
work=$(mktemp -d)
xvfb=""
declare -A player=()

cleanup() {
  local pid
  for pid in "${player[@]}"; do pkill -P "$pid" 2> /dev/null || true; done
  if [[ -n $xvfb ]]; then kill "$xvfb" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Room for the five 960x720 windows side by side, so that none hides another.
Xvfb -displayfd 3 -screen 0 2920x1460x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

cases=(calibration play name-entry prompt fatal)
for name in "${cases[@]}"; do mkdir "$work/$name"; done
"$scores" "$work/name-entry" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE
cp "$work/name-entry/MORVIDAN.SCR" "$work/name-entry/table"
mkdir "$work/fatal/MORVIDAN.SCR"  # the score file cannot be put in its place
# Each game under a shell of its own that notes its pid and, once it ends, its status.
for name in "${cases[@]}"; do
  (
    cd "$work/$name"
    "$game" --scores MORVIDAN.SCR > out 2> err &
    echo $! > pid
    status=0
    wait $! || status=$?
    echo $status > status
  ) &
  player[$name]=$!
done

# Per case, in a subshell: any failed check ends that case only.
case_failed() {
  echo "FAIL: $case: $*"
  [[ -s $work/$case/err ]] && sed 's/^/  stderr: /' "$work/$case/err"
  exit 1
}
running() { [[ ! -s status ]]; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2> /dev/null || echo gone; }
# Waiting for a key: no CPU time over half a second (the calibration counts flat out).
idle() {
  local before
  before=$(cpu_ticks "$pid")
  sleep 0.5
  [[ $before != gone && $(cpu_ticks "$pid") == "$before" ]]
}
until_true() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    running || case_failed "the game ended while waiting for $what"
    ((SECONDS < deadline)) || case_failed "no $what within $seconds s"
    sleep 0.1
  done
}
# The mean brightness of the window, 0 to 1.
brightness() { import -window "$window" -colorspace gray -format '%[fx:mean]' info:; }
brighter_than() { awk -v value="$(brightness)" -v limit="$1" 'BEGIN { exit !(value > limit) }'; }
darker_than() { ! brighter_than "$1"; }
key() { xdotool key --window "$window" "$@"; }

# Closes the window and expects the game to end with the status, within 2 s.
close_expecting() {
  local expected=$1 start
  start=$(date +%s%N)
  "$closer" "$window" || case_failed "could not send the close message"
  for _ in $(seq 200); do [[ -s status ]] && break; sleep 0.01; done
  [[ -s status ]] || case_failed "the game still runs 2 s after its window was closed"
  local took=$((($(date +%s%N) - start) / 1000000)) status
  status=$(< status)
  ((status == expected)) || case_failed "exit status $status after the close, expected $expected"
  echo "ok: $case: closed, status $status after $took ms"
}

# Each window to a place of its own, as soon as it is there.
declare -A windows=()
for tile in "${!cases[@]}"; do
  case=${cases[tile]}
  for _ in $(seq 50); do [[ -s $work/$case/pid ]] && break; sleep 0.1; done
  pid=$(< "$work/$case/pid")
  windows[$case]=$(timeout 10 xdotool search --sync --all --pid "$pid" --name '^morvidan$' | head -1) ||
    { echo "FAIL: $case: no window within 10 s"; exit 1; }
  column=$((tile % 3)) row=$((tile / 3))
  xdotool windowmove "${windows[$case]}" $((column * 970)) $((row * 730))
done

run_case() {
  case=$1
  pid=$(< pid)
  window=${windows[$case]}
  case $case in
    calibration)
      sleep 1
      idle && case_failed "the game was not calibrating"
      close_expecting 0
      [[ ! -e MORVIDAN.SCR ]] || case_failed "the score file was touched before the calibration ended"
      ;;
    play)
      until_true 30 "the wait for a key in play" idle
      brighter_than 0.3 || case_failed "the field is not shown: brightness $(brightness) at $SECONDS s"
      close_expecting 0
      ;;
    name-entry)
      until_true 30 "the wait for a key in play" idle
      key Escape
      until_true 5 "the winners' table" darker_than 0.2
      key a b
      sleep 0.5
      close_expecting 0
      cmp -s MORVIDAN.SCR table || case_failed "the score file changed although no name was entered"
      ;;
    prompt)
      until_true 30 "the wait for a key in play" idle
      key Escape
      until_true 5 "the winners' table" darker_than 0.2
      until_true 5 "the wait at the prompt" idle
      close_expecting 0
      ;;
    fatal)
      until_true 30 "the wait for a key after the fatal error" idle
      close_expecting 1
      # The reason is repeated on stderr once the window is gone, and nothing else.
      grep -qx 'morvidan-sdl: .* in .*' err || case_failed "no failure line on stderr"
      sed -i '/^morvidan-sdl: .* in .*$/d' err
      ;;
  esac
  [[ ! -s err ]] || case_failed "stderr: $(head -c 2000 err)"
}

checked=0
failures=0
for name in "${cases[@]}"; do
  if (cd "$work/$name" && run_case "$name"); then :; else ((++failures)); fi
  ((++checked))
done
echo "window close: $checked closes checked, $failures failures"
((failures == 0)) || exit 1
echo "PASS"
