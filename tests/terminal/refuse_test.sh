#!/usr/bin/env bash
# A game nobody could see or play is refused before the calibration: stdin
# not a terminal, stdout a file or a pipe, a terminal that cannot move the
# cursor, an unknown terminal type. Each ends at once with status 1 and one
# line on stderr, and sends the terminal nothing.
source "$(dirname "$0")/../support/tmux.sh"

# A printing terminal of our own, with a cursor address it could not use.
mkdir "$work/terminfo"
printf 'teletype|a printing terminal,\n\thc, am, cols#72, bel=^G, cr=\\r, cup=\\E[%%i%%p1%%d;%%p2%%dH,\n' |
  tic -o "$work/terminfo" - || fail "cannot compile the terminal description"

# name # command line # the message after "morvidan: "
cases=(
  "stdin#$binary $table_option < /dev/null#stdin and stdout must be a terminal"
  "file#$binary $table_option > out-file#stdin and stdout must be a terminal"
  "pipe#$binary $table_option | cat > out-pipe#stdin and stdout must be a terminal"
  "dumb#TERM=dumb $binary $table_option#the terminal (TERM=dumb) cannot move the cursor"
  "hardcopy#TERMINFO=$work/terminfo TERM=teletype $binary $table_option#the terminal (TERM=teletype) cannot move the cursor"
  "unknown#TERM=no-such-terminal $binary $table_option#unknown terminal type (TERM=no-such-terminal)"
)

start_terminal 80 25
tm pipe-pane -t "$session" "cat > $work/stream"
for entry in "${cases[@]}"; do
  IFS='#' read -r name command _ <<< "$entry"
  tm send-keys -t "$session" "cd $work && { $command; } 2> $name.err; echo \${PIPESTATUS[0]} > $name.status" Enter
done
failures=0
for entry in "${cases[@]}"; do
  IFS='#' read -r name command message <<< "$entry"
  wait_until 10 "the end of \"$command\"" test -s "$work/$name.status"
  status=$(< "$work/$name.status")
  if [[ $status != 1 ]]; then
    echo "FAIL: $name: status $status, expected 1"
    ((++failures))
  fi
  if [[ $(< "$work/$name.err") != "morvidan: $message" ]]; then
    echo "FAIL: $name: stderr \"$(head -c 300 "$work/$name.err")\", expected \"morvidan: $message\""
    ((++failures))
  fi
done
[[ ! -s $work/out-file && ! -s $work/out-pipe ]] || fail "the game wrote to the file or pipe"
tm pipe-pane -t "$session"
# Only the shell's echo of the commands and its prompts: no mode, no
# alternate screen, no calibration.
grep -q $'\e\[?1049h\|\e\[?1h\|CEKEJ' "$work/stream" && fail "the refused game sent the terminal its modes or screen"
echo "refused: ${#cases[@]} unusable terminals, $failures failures"
((failures == 0)) || fail "$failures failures"
echo "PASS"
