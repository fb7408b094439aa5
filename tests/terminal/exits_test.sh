#!/usr/bin/env bash
# Every way out of the real game, each in its own terminal at 80x25 (started
# together, so that the calibrations overlap): the exit status as documented,
# the same line settings as before, the cursor visible, the main screen back
# with the shell's earlier text, nothing on stderr. The ways out: "N" at the
# prompt; a fatal file error (a directory in the score file's place; a table
# and its directory the player may not write to) ended by a key or by Ctrl+C; Ctrl+C in
# the name entry (which saves the name typed so far); SIGTERM in the middle of a walk; Ctrl+\; and the terminal
# itself going away.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"
base=$work
trap 'work=$base; finish' EXIT
chmod 711 "$base"  # the game runs as another user in one case

# In the terminal NAME: the shell in its own directory, then the game (after
# an optional command such as setpriv), its stderr kept apart.
start_case() {
  local name=$1
  shift
  mkdir -p "$base/$name"
  tm new-session -d -s "$name" -x 80 -y 25 \
    "env -i PATH=$PATH HOME=$base HISTFILE= TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
}
launch_case() {
  local name=$1
  shift
  local line="cd $base/$name && echo earlier-\$((6 * 7))-text && stty -g > before"
  line+="; bash -c 'echo \$\$ > pid; exec \"\$@\"' - $* $binary $table_option 2> stderr; echo \$? > status; stty -g > after"
  tm send-keys -t "$name" "$line" Enter
}
# Points the shared helpers at one case.
use_case() {
  session=$1
  work=$base/$1
  wait_until 5 "the game to start in $1" test -s "$work/pid"
  game_pid=$(< "$work/pid")
}
cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }
gone() { ! kill -0 "$1" 2> /dev/null; }
in_play() { wait_until 30 "the bank line" shows 2 39 "$(bank_line)"; }

# After the game: the shared checks, plus the shell's earlier output on the
# restored main screen and an empty stderr (no sanitizer report, no failure).
expect_clean_exit() {
  expect_status "$1"
  expect_usable_terminal
  pane_contains "earlier-42-text" || fail "the shell's earlier text is not back on the screen"
  [[ ! -s $work/stderr ]] || fail "stderr: $(head -c 2000 "$work/stderr")"
}

case_quit() {
  use_case quit
  in_play
  tm send-keys -t "$session" Escape
  wait_until 5 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" N
  expect_clean_exit 0
  [[ -f $work/MORVIDAN.SCR ]] || fail "no score file"
}

# fatal_shows TEXT: the error's line and the request for a key, on the start-up
# screen or on the 40-column screen with its wide cells.
pane_shows() { pane_contains "$1" || pane_contains "$(doubled "$1")"; }
fatal_shown() { pane_shows "$1 in" && pane_shows "Hit any key to return to system"; }
expect_fatal() {
  wait_until 30 "the fatal message \"$1\"" fatal_shown "$1"
  kill -0 "$game_pid" 2> /dev/null || fail "the game did not wait for a key after the fatal message"
}
# Keys typed during the first moment of the message are dropped: after the
# key, Enter is typed every half second while the game still runs (harmless
# to the shell should the game have ended meanwhile).
type_until_ended() {
  sleep 1
  tm send-keys -t "$session" "$1"
  local deadline=$((SECONDS + 10 * patience))
  until ended; do
    ((SECONDS < deadline)) || fail "the game did not end on a key after the fatal message"
    sleep 0.5
    if kill -0 "$game_pid" 2> /dev/null; then tm send-keys -t "$session" Enter; fi
  done
}

# What failed is repeated on stderr in plain words, with the file's full path,
# once the terminal is restored, and nothing else is there; the rest is a
# clean exit.
# expect_fatal_exit STATUS LINE...: the status, and stderr holding these lines and no other.
expect_fatal_exit() {
  local status=$1 text line
  shift
  expect_status "$status"
  for text in "$@"; do
    line="morvidan: $text"
    grep -qxF "$line" "$work/stderr" || fail "stderr lacks \"$line\": $(head -c 2000 "$work/stderr")"
    grep -vxF "$line" "$work/stderr" > "$work/stderr.rest" || true
    mv "$work/stderr.rest" "$work/stderr"
  done
  expect_clean_exit "$status"
}

case_fatal_directory() {
  use_case fatal-directory
  expect_fatal "Path/File access error"
  type_until_ended x
  expect_fatal_exit 1 "cannot read $work/MORVIDAN.SCR: not a regular file"
  [[ -d $work/MORVIDAN.SCR ]] || fail "the directory in the score file's place is gone"
  [[ -z $(find "$work" -name 'MORVIDAN.SCR?*') ]] || fail "a temporary file was left behind"
}

case_fatal_readonly() {
  use_case fatal-readonly
  in_play
  tm send-keys -t "$session" Escape
  wait_until 5 "the invitation to type a name" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  tm send-keys -t "$session" z Enter
  expect_fatal "Permission denied"
  type_until_ended Enter
  # Nowhere beside the table to keep the winner either: he waits in the data
  # folder, and that is said too.
  local journal="$base/.local/share/morvidan/${work//\//%}%MORVIDAN.SCR.journal"
  expect_fatal_exit 1 "cannot write $work/MORVIDAN.SCR: Permission denied" \
    "the winner Z (500) could not be saved in the table; it is kept in $journal, which the next start puts into the table"
  [[ $(< "$journal") == "500 5a" ]] || fail "the journal in the data folder: $(od -c "$journal" | head -3)"
}

case_fatal_interrupted() {
  use_case fatal-interrupted
  expect_fatal "Path/File access error"
  tm send-keys -t "$session" C-c
  expect_clean_exit 130
}

case_name_entry() {
  use_case name-entry
  in_play
  tm send-keys -t "$session" Escape
  wait_until 5 "the invitation to type a name" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  tm send-keys -t "$session" a b
  wait_until 5 "the typed letters" cell_shows 10 11 "ab"
  tm send-keys -t "$session" C-c
  expect_clean_exit 130
  # Ctrl+C saves the name typed so far, as Enter would have.
  cmp -s "$work/MORVIDAN.SCR" "$work/expected/MORVIDAN.SCR" || fail "the score file does not hold AB: $(od -c "$work/MORVIDAN.SCR" | head -3)"
}

case_walk() {
  use_case walk
  in_play
  tm send-keys -t "$session" Down Right Right Right Right Right Right Right Right Right Right
  kill -TERM "$game_pid"
  expect_clean_exit 143
}

case_quit_key() {
  use_case quit-key
  in_play
  tm send-keys -t "$session" "C-\\"
  expect_clean_exit 131
}

# The terminal closes under the game: it must end (status 129), not linger.
case_hangup() {
  session=hangup
  work=$base/hangup
  wait_until 5 "the game to start" test -s "$work/pid"
  game_pid=$(< "$work/pid")
  in_play
  tm kill-session -t hangup
  wait_until 3 "the end of the game after its terminal closed" gone "$game_pid"
  wait_until 3 "the status of the game" test -s "$work/status"
  [[ $(< "$work/status") == 129 ]] || fail "exit status $(< "$work/status") after the terminal closed, expected 129"
  [[ ! -s $work/stderr ]] || fail "stderr: $(head -c 2000 "$work/stderr")"
}

cases=(quit fatal-directory fatal-readonly fatal-interrupted name-entry walk quit-key)
for name in "${cases[@]}"; do start_case "$name"; done
mkdir "$base/fatal-directory/MORVIDAN.SCR" "$base/fatal-interrupted/MORVIDAN.SCR"
"$tool" "$base/name-entry" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE || fail "cannot write the score file"
mkdir "$base/name-entry/expected"
"$tool" "$base/name-entry/expected" 500 AB 400 AAA 300 BBB 200 CCC 100 DDD || fail "cannot write the expected table"
# A table the game may read but not write, in a directory it may not write
# to either: the save at the end fails. Root writes anywhere, so the game runs
# as nobody there.
"$tool" "$base/fatal-readonly" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE || fail "cannot write the score file"
rm -f "$base/fatal-readonly/MORVIDAN.SCR.lock"
chmod 444 "$base/fatal-readonly/MORVIDAN.SCR"
mkdir -p "$base/.local/share/morvidan"
chmod 1777 "$base/.local/share/morvidan"
chmod 755 "$base/fatal-readonly"
as_player=""
if ((EUID == 0)); then as_player="setpriv --reuid=nobody --regid=nogroup --clear-groups"; else chmod 555 "$base/fatal-readonly"; fi

mkdir -p "$base/hangup"
tm new-session -d -s hangup -x 80 -y 25 "cd $base/hangup && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
  bash -c 'trap \"\" HUP; bash -c \"echo \\\$\\\$ > pid; exec $binary $table_option\" 2> stderr; echo \$? > status'"
for name in "${cases[@]}"; do
  session=$name
  wait_until 5 "a shell prompt in $name" shell_ready
  if [[ $name == fatal-readonly ]]; then launch_case "$name" "$as_player"; else launch_case "$name"; fi
done

run_cases exits hangup "${cases[@]}"
echo "PASS"
