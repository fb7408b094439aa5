#!/usr/bin/env bash
# Hang-up, interrupt, quit and terminate end the window game as its close
# button does, with status 0: in play, and in the middle of a save held at its
# fsync, where the save completes first (the new table in place, no temporary
# file left). The games run side by side on one virtual X display.
# shellcheck source=tests/window/side_by_side.sh
source "$(dirname "$0")/side_by_side.sh"
scores=$build/score_file
need "$game" "$scores"
start_display

old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)
cases=(HUP INT QUIT TERM HUP-in-save QUIT-in-save)
for name in "${cases[@]}"; do
  mkdir "$work/$name"
  "$scores" "$work/$name" "${old_table[@]}"
  cp "$work/$name/MORVIDAN.SCR" "$work/$name/table"
done
start_games "${cases[@]}"

# The field's white earth against the dark calibration, name entry and tables.
field_shown() { brighter_than 0.3; }
table_shown() { darker_than 0.3; }
ended() { [[ -s status ]]; }
# The game's main thread held at the entry of fsync (system call 74) by strace.
in_fsync() { [[ $(cut -d' ' -f1 "/proc/$pid/syscall" 2> /dev/null) == 74 ]]; }
traced() { [[ $(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status" 2> /dev/null) != 0 ]]; }

expect_clean_end() {
  until_true 30 "the end after SIG$signal" ended
  (($(< status) == 0)) || case_failed "exit status $(< status) after SIG$signal, expected 0"
  [[ ! -s err ]] || case_failed "stderr: $(head -c 2000 err)"
}

run_case() {
  signal=${1%%-*}
  until_true 40 "the field" field_shown
  if [[ $1 != *-in-save ]]; then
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
  [[ -z $(find . -maxdepth 1 -name 'MORVIDAN.SCR?*' ! -name MORVIDAN.SCR.lock) ]] || case_failed "a temporary file is left"
  echo "ok: $case: SIG$signal while the save waits in fsync: the save completes, status 0"
}

run_cases "window signals" "${cases[@]}"
