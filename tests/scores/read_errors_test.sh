#!/usr/bin/env bash
# The real game on score files it cannot read or write, each case in its own
# terminal and directory, all started together. A failed read is not damage:
# an I/O error on every read of the file, or a table the player may not read,
# ends the game with the error's message, the stderr line naming the file and
# what failed, status 1, and the file as it was. A single failed read is read
# again and the game goes on with the table. A read-only table is refused at
# the save and kept, its winner kept in the journal beside it; a writable
# table in a directory that takes no new file is rewritten in place. Permissions are checked as nobody (root passes them).
source "$(dirname "$0")/../support/tmux.sh"
many_games
command -v strace > /dev/null || fail "strace is not installed"
chmod 711 "$base"

old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)
# LeakSanitizer cannot stop the world under a tracer.
traced_eio="env ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e inject=read:error=EIO:when"

cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }

# prepare_case NAME [MODE]: the case's directory with the old table (of that
# mode), a copy of it and the table that the game's entry makes of it.
prepare_case() {
  local dir=$base/$1
  mkdir -p "$dir/new"
  "$tool" "$dir" "${old_table[@]}" || fail "cannot write the old table"
  "$tool" "$dir/new" 500 ZZ "${old_table[@]:0:8}" || fail "cannot write the new table"
  mv "$dir/new/MORVIDAN.SCR" "$dir/new.scr"
  rmdir "$dir/new"
  rm -f "$dir/MORVIDAN.SCR.lock"  # the tool's own save
  [[ -n ${2:-} ]] && chmod "$2" "$dir/MORVIDAN.SCR"
  cp -p "$dir/MORVIDAN.SCR" "$dir/old.scr"
}
# start_case NAME PREFIX...: the game after the prefix command.
start_case() {
  local name=$1
  shift
  local dir=$base/$name
  local prefix="$*"
  prefix=${prefix//@FILE@/$dir/MORVIDAN.SCR}
  tm new-session -d -s "$name" -x 80 -y 25 "cd $dir && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
    bash -c 'echo \$\$ > pid; exec \"\$@\"' - $prefix $binary $table_option 2> stderr; echo \$? > status"
}
use_case() {
  session=$1
  work=$base/$1
}

# On the start-up screen, or on the 40-column text screen with its wide cells.
pane_shows() { pane_contains "$1" || pane_contains "$(doubled "$1")"; }
fatal_shown() { pane_shows "$1" && pane_shows "Hit any key to return to system"; }
# The message, a key, status 1, exactly the stderr line (after the note, if
# one is given), the file as it was.
expect_fatal() {
  local message=$1 line="morvidan: $2"
  [[ -n ${3:-} ]] && line="morvidan: $3"$'\n'"$line"
  wait_until 40 "the fatal message \"$message\"" fatal_shown "$message"
  sleep 1  # keys typed during the first moment are dropped
  tm send-keys -t "$session" x
  wait_until 10 "the exit" test -s "$work/status"
  [[ $(< "$work/status") == 1 ]] || fail "exit status $(< "$work/status"), expected 1"
  [[ $(< "$work/stderr") == "$line" ]] || fail "stderr is \"$(head -c 2000 "$work/stderr")\", expected \"$line\""
  cmp -s "$work/MORVIDAN.SCR" "$work/old.scr" || fail "the score file changed"
  [[ $(stat -c '%a %U' "$work/MORVIDAN.SCR") == $(stat -c '%a %U' "$work/old.scr") ]] ||
    fail "the score file's mode or owner changed"
  [[ ! -e $work/MORVIDAN.SCR.damaged ]] || fail "a readable failure was taken for damage"
}

# Esc at once, the name ZZ, Enter, then "n".
play_to_the_save() {
  wait_until 40 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the invitation" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  cell_shows 12 11 "AAA" || fail "the stored table is not shown below the new score"
  tm send-keys -t "$session" z z Enter
}
expect_saved() {
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
  wait_until 10 "the exit" test -s "$work/status"
  [[ $(< "$work/status") == 0 ]] || fail "exit status $(< "$work/status"), expected 0"
  [[ ! -s $work/stderr ]] || fail "stderr: $(head -c 2000 "$work/stderr")"
  cmp -s "$work/MORVIDAN.SCR" "$work/new.scr" || fail "the file does not hold the new table: $(od -c "$work/MORVIDAN.SCR")"
}

case_eio_always() {
  use_case eio-always
  expect_fatal "Device I/O error in openForReading" "cannot read $work/MORVIDAN.SCR: Input/output error"
}

case_eio_once() {
  use_case eio-once
  play_to_the_save
  expect_saved
}

case_unreadable() {
  use_case unreadable
  expect_fatal "Permission denied in openForReading" "cannot read $work/MORVIDAN.SCR: Permission denied"
}

case_read_only_file() {
  use_case read-only-file
  play_to_the_save
  expect_fatal "Permission denied in openForWriting" "cannot write $work/MORVIDAN.SCR: Permission denied" \
    "the winner ZZ (500) could not be saved in the table; it is kept in $work/MORVIDAN.SCR.journal, which the next start puts into the table"
}

case_read_only_directory() {
  use_case read-only-directory
  play_to_the_save
  expect_saved
  [[ $(stat -c %a "$work/MORVIDAN.SCR") == 666 ]] || fail "the mode of the file rewritten in place changed"
  beside=$(find "$work" -maxdepth 1 -name "MORVIDAN.SCR?*")
  [[ -z $beside ]] || fail "put beside the table: $beside"
}

cases=(eio-always eio-once)
prepare_case eio-always
prepare_case eio-once
start_case eio-always "$traced_eio=1+ -P @FILE@"
start_case eio-once "$traced_eio=1 -P @FILE@"
# As nobody: the tables belong to root, the directories are nobody's to write
# or not. Without root there is no other user to be.
if ((EUID == 0)); then
  cases+=(unreadable read-only-file read-only-directory)
  prepare_case unreadable 600
  prepare_case read-only-file 444
  prepare_case read-only-directory 666
  chmod 777 "$base/unreadable" "$base/read-only-file"
  chmod 555 "$base/read-only-directory"
  for name in unreadable read-only-file read-only-directory; do
    start_case "$name" setpriv --reuid=nobody --regid=nogroup --clear-groups
  done
else
  echo "note: not root, so the permission cases are left out"
fi

run_cases "read errors and permissions" "${cases[@]}"
echo "PASS"
