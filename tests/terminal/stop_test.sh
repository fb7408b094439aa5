#!/usr/bin/env bash
# A stop and a continue, whoever sends them: Ctrl+Z and fg, then kill -STOP
# and fg from the shell's job control, then Ctrl+Z and fg of a job whose
# shell (dash -c) runs the game; then, with no job control, kill -STOP,
# the terminal scribbled on and set back to line mode with echo, and kill
# -CONT. Each time the whole picture comes back, the line settings are the
# game's again (Esc is a key, not ^[ on the screen), and the arrows move the
# miner.
source "$(dirname "$0")/../support/tmux.sh"

miner_at() { shows 3 "$1" "♦"; }
bank_shown() { shows 2 39 "$(doubled "BANKA:[ ]")"; }
# The miner one cell right of where he stands (terminal column $1), and the
# bank line and walls drawn.
steps_right() {
  tm send-keys -t "$session" Right
  wait_until 5 "the miner at terminal column $(($1 + 2)) after $2" miner_at $(($1 + 2))
  bank_shown || fail "no bank line after $2"
  shows 4 3 ">" || fail "no left wall after $2"
}

start_terminal 80 25
launch
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Down
wait_until 5 "the miner out of the bank" miner_at 53

tm send-keys -t "$session" C-z
wait_until 5 "the shell's report of the stopped game" pane_contains "Stopped"
# The shell went on with the rest of the line at the stop: the line settings
# it noted are those of the stop, which are the shell's own.
cmp -s "$work/before" "$work/after" || fail "line settings at the stop: $(< "$work/after")"
tm send-keys -t "$session" clear Enter
wait_until 5 "a cleared shell screen" eval '! pane_contains "Stopped"'
tm send-keys -t "$session" fg Enter
wait_until 5 "the picture back after fg" bank_shown
steps_right 53 "Ctrl+Z and fg"

kill -STOP "$game_pid"
wait_until 5 "the shell's report of the stopped game" pane_contains "Stopped"
tm send-keys -t "$session" clear Enter
wait_until 5 "a cleared shell screen" eval '! pane_contains "Stopped"'
tm send-keys -t "$session" fg Enter
wait_until 5 "the picture back after kill -STOP and fg" bank_shown
steps_right 55 "kill -STOP and fg"
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
wait_until 5 "the end of the game" eval '! kill -0 "$game_pid" 2> /dev/null'
rm -f "$work/status" "$work/after"
tm send-keys -t "$session" 'echo $? > status; stty -g > after' Enter
expect_status 0
expect_usable_terminal

# A job with a shell around the game (dash -c), which the stop reaches first.
stopped() { [[ $(ps -o stat= -p "$game_pid") == T* ]]; }
rm -f "$work/pid"
tm send-keys -t "$session" "dash -c 'bash -c \"echo \\\$\\\$ > pid; exec $binary $table_option\"'" Enter
wait_until 5 "the game to start in dash" test -s "$work/pid"
game_pid=$(< "$work/pid")
wait_until 30 "the bank line under dash" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" C-z
wait_until 5 "the game under dash stopped" stopped
tm send-keys -t "$session" fg Enter
wait_until 5 "the picture back after Ctrl+Z and fg under dash" eval '! stopped && shows 2 39 "$(bank_line)"'
tm send-keys -t "$session" Down
wait_until 5 "the miner out of the bank under dash" miner_at 53
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt under dash" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
wait_until 5 "the end of the game under dash" eval '! kill -0 "$game_pid" 2> /dev/null'

# The game alone in its terminal, no shell to take the terminal meanwhile.
tm kill-session -t "$session"
session=alone
rm -f "$work/pid" "$work/status"
tm new-session -d -s "$session" -x 80 -y 25 "cd $work && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
  bash -c 'echo \$\$ > pid; exec $binary $table_option'; echo \$? > status; sleep 60"
wait_until 5 "the game to start" test -s "$work/pid"
game_pid=$(< "$work/pid")
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Down
wait_until 5 "the miner out of the bank" miner_at 53
tty=$(tm display -p -t "$session" '#{pane_tty}')
kill -STOP "$game_pid"
wait_until 5 "the game stopped" eval '[[ $(ps -o stat= -p "$game_pid") == T* ]]'
stty -F "$tty" sane
printf '\033[H\033[2Jscribbled over' > "$tty"
wait_until 5 "the scribble on the screen" pane_contains "scribbled over"
kill -CONT "$game_pid"
wait_until 5 "the picture back after kill -CONT" eval '! pane_contains "scribbled over" && bank_shown'
steps_right 53 "kill -STOP and kill -CONT"
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt after Esc" shows 23 1 "$(doubled "KONEC HRY")"
pane_contains "^[" && fail "Esc was echoed as ^["
tm send-keys -t "$session" n
wait_until 5 "the exit of the game" test -s "$work/status"
[[ $(< "$work/status") == 0 ]] || fail "exit status $(< "$work/status")"
echo "PASS"
