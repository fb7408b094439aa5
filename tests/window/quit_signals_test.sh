#!/usr/bin/env bash
# Hang-up, interrupt, quit and terminate end the window game as its close
# button does, with status 0: in play, and in the middle of a save held at its
# fsync, where the save completes first (the new table in place, no temporary
# file left). The games run side by side on one virtual X display.
set -euo pipefail

build=$(cd "${1:?usage: quit_signals_test.sh BUILD_DIRECTORY}" && pwd)
game=$build/morvidan-sdl
scores=$build/score_file
for program in "$game" "$scores"; do [[ -x $program ]] || { echo "FAIL: no $program"; exit 1; }; done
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

# Room for the six 960x720 windows side by side, so that none hides another.
Xvfb -displayfd 3 -screen 0 2920x1460x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)
cases=(HUP INT QUIT TERM HUP-in-save QUIT-in-save)
for name in "${cases[@]}"; do
  mkdir "$work/$name"
  "$scores" "$work/$name" "${old_table[@]}"
  cp "$work/$name/MORVIDAN.SCR" "$work/$name/table"
done
# Each game under a shell of its own that notes its pid and, once it ends, its status.
for name in "${cases[@]}"; do
  (
    cd "$work/$name"
    "$game" > out 2> err &
    echo $! > pid
    status=0
    wait $! || status=$?
    echo $status > status
  ) &
  player[$name]=$!
done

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

# Per case, in a subshell: any failed check ends that case only.
case_failed() {
  echo "FAIL: $case: $*"
  [[ -s $work/$case/err ]] && sed 's/^/  stderr: /' "$work/$case/err"
  exit 1
}
running() { [[ ! -s status ]]; }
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
brightness() { import -window "$window" -colorspace gray -format '%[fx:mean]' info:; }
# The field's white earth against the dark calibration, name entry and tables.
field_shown() { awk -v value="$(brightness)" 'BEGIN { exit !(value > 0.3) }'; }
table_shown() { ! field_shown; }
ended() { [[ -s status ]]; }
key() { xdotool key --window "$window" "$@"; }
# The game's main thread held at the entry of fsync (system call 74) by strace.
in_fsync() { [[ $(cut -d' ' -f1 "/proc/$pid/syscall" 2> /dev/null) == 74 ]]; }
traced() { [[ $(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status" 2> /dev/null) != 0 ]]; }

expect_clean_end() {
  until_true 30 "the end after SIG$signal" ended
  (($(< status) == 0)) || case_failed "exit status $(< status) after SIG$signal, expected 0"
  [[ ! -s err ]] || case_failed "stderr: $(head -c 2000 err)"
}

run_case() {
  case=$1
  signal=${case%%-*}
  pid=$(< pid)
  window=${windows[$case]}
  until_true 40 "the field" field_shown
  if [[ $case != *-in-save ]]; then
    kill -s "$signal" "$pid"
    expect_clean_end
    cmp -s MORVIDAN.SCR table || case_failed "the score file changed"
    echo "ok: $case: SIG$signal in play ends with status 0"
    return
  fi
  # Esc ends the game with its 500, a winner on this table: the name is typed,
  # and the Enter starts a save whose fsync strace holds for two seconds.
  key Escape
  until_true 10 "the name entry" table_shown
  key s i g
  sleep 0.5
  strace -o /dev/null -p "$pid" -e trace=fsync -e inject=fsync:delay_enter=2000000 2> /dev/null &
  until_true 10 "strace to attach" traced
  key Return
  until_true 10 "the save's fsync" in_fsync
  kill -s "$signal" "$pid"
  expect_clean_end
  mkdir expected
  "$scores" expected 500 SIG "${old_table[@]:0:8}"
  cmp -s MORVIDAN.SCR expected/MORVIDAN.SCR || case_failed "the saved table is not the one with the winner"
  [[ -z $(find . -maxdepth 1 -name 'MORVIDAN.SCR?*') ]] || case_failed "a temporary file is left"
  echo "ok: $case: SIG$signal while the save waits in fsync: the save completes, status 0"
}

checked=0
failures=0
for name in "${cases[@]}"; do
  if (cd "$work/$name" && run_case "$name"); then :; else ((++failures)); fi
  ((++checked))
done
echo "window signals: $checked cases checked, $failures failures"
((failures == 0)) || exit 1
echo "PASS"
