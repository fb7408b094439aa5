#!/usr/bin/env bash
# The window's close button (the WM_DELETE_WINDOW message a window manager
# sends) ends the game at once with status 0, whatever it is doing: the
# calibration, play, the name entry (which saves the name typed so far, as a
# hang-up in the terminal does), the play-again prompt. Closed while a
# fatal error waits for its key, it ends with the error's status 1. The
# games run side by side on one virtual X display.
# shellcheck source=tests/window/side_by_side.sh
source "$(dirname "$0")/side_by_side.sh"
closer=$build/close_window
scores=$build/score_file
need "$game" "$closer" "$scores"
start_display

cases=(calibration play name-entry prompt fatal)
for name in "${cases[@]}"; do mkdir "$work/$name"; done
"$scores" "$work/name-entry" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE
mkdir "$work/name-entry/expected"
"$scores" "$work/name-entry/expected" 500 AB 400 AAA 300 BBB 200 CCC 100 DDD
mkdir "$work/fatal/MORVIDAN.SCR"  # the score file cannot be put in its place
start_games "${cases[@]}"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2> /dev/null || echo gone; }
# Waiting for a key (or a timed wait): no CPU time over half a second.
idle() {
  local before
  before=$(cpu_ticks "$pid")
  sleep 0.5
  [[ $before != gone && $(cpu_ticks "$pid") == "$before" ]]
}

# Closes the window and expects the game to end with the status.
close_expecting() {
  local expected=$1 start
  start=$(date +%s%N)
  "$closer" "$window" || case_failed "could not send the close message"
  until_true 30 "end after the close" ended
  local took=$((($(date +%s%N) - start) / 1000000)) status
  status=$(< status)
  ((status == expected)) || case_failed "exit status $status after the close, expected $expected"
  echo "ok: $case: closed, status $status after $took ms"
}
ended() { [[ -s status ]]; }
# The field, its white earth, and the game waiting for a key on it.
in_play() {
  until_true 40 "the field" brighter_than 0.3
  until_true 30 "the wait for a key in play" idle
}

run_case() {
  case $1 in
    calibration)
      until_true 20 "the calibration message" calibrating
      close_expecting 0
      [[ ! -e MORVIDAN.SCR ]] || case_failed "the score file was touched before the calibration ended"
      ;;
    play)
      in_play
      close_expecting 0
      ;;
    name-entry)
      in_play
      key Escape
      until_true 20 "the winners' table" darker_than 0.2
      key a b
      sleep 0.5
      close_expecting 0
      # The window closed is a hang-up: the name typed so far is saved.
      cmp -s MORVIDAN.SCR expected/MORVIDAN.SCR || case_failed "the score file does not hold AB"
      ;;
    prompt)
      in_play
      key Escape
      until_true 20 "the winners' table" darker_than 0.2
      until_true 20 "the wait at the prompt" idle
      close_expecting 0
      ;;
    fatal)
      until_true 40 "the fatal error's message" other_text_shown
      until_true 30 "the wait for a key after the fatal error" idle
      close_expecting 1
      # What failed is repeated on stderr once the window is gone, and nothing else.
      grep -qx "morvidan-sdl: cannot read $PWD/MORVIDAN.SCR: not a regular file" err ||
        case_failed "no failure line on stderr"
      sed -i '/^morvidan-sdl: cannot read /d' err
      ;;
  esac
  [[ ! -s err ]] || case_failed "stderr: $(head -c 2000 err)"
}

run_cases "window close" "${cases[@]}"
