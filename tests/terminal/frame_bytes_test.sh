#!/usr/bin/env bash
# What one move of the game sends to the terminal (tmux pipe-pane around each
# frame): a step on foot at most 10 bytes, a dig, which also rewrites the
# money, at most 27, a lift step at most 43. The byte counts are the
# program's own choice, the same on any machine. Also printed, for ./bench and docs/measured.md: a lift step, the
# launch up to the field, a full redraw after a resize, and the CPU the game
# spends per step on foot (which a loaded machine stretches, so no limit here).
#   bash tests/terminal/frame_bytes_test.sh BUILD_DIR
source "$(dirname "$0")/../support/tmux.sh"

cell() { cells "$1" "$2" 1; }
money_shows() { shows 1 39 "$(doubled "PENIZE  \$ $1")"; }
# frame NAME KEY CHECK...: the bytes the terminal receives from the key until
# the check holds, the frame whole (the pipe is closed and drained).
frame() {
  local name=$1 key=$2
  shift 2
  rm -f "$work/$name" "$work/$name.done"
  tm pipe-pane -t "$session" "cat > $work/$name; touch $work/$name.done"
  tm send-keys -t "$session" "$key"
  wait_until 5 "the frame of $name" "$@"
  tm pipe-pane -t "$session"
  wait_until 5 "the bytes of $name" test -e "$work/$name.done"
  wc -c < "$work/$name"
}

start_terminal 80 25
tm pipe-pane -t "$session" "cat > $work/launch; touch $work/launch.done"
launch
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
tm pipe-pane -t "$session"
wait_until 5 "the bytes of the launch" test -e "$work/launch.done"
wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"

dig_row=$(earth_row_beside_shaft)
((dig_row > 0)) || fail "no row with earth beside the shaft"

leave=$(frame leave Down shows 3 53 "♦")
step=$(frame step Right shows 3 55 "♦")
for column in 29 30 31 32 33; do frame walk Right shows 3 $((2 * column - 1)) "♦" > /dev/null; done
frame enter Right eval '[[ $(cell 3 35) == "♦" ]]' > /dev/null
lift=$(frame lift Down eval '[[ $(cell 4 35) == "♦" ]]')
for row in $(seq 5 "$dig_row"); do frame ride Down eval "[[ \$(cell $row 35) == ♦ ]]" > /dev/null; done
frame out Left money_shows 495 > /dev/null
dig=$(frame dig Left eval 'money_shows 490 && [[ $(cell "$dig_row" 32) == "♦" ]]')

rows=$(tm display -p -t "$session" '#{window_height}')
rm -f "$work/redraw" "$work/redraw.done"
tm pipe-pane -t "$session" "cat > $work/redraw; touch $work/redraw.done"
tm resize-window -t "$session" -x 81 -y "$rows"
wait_until 5 "the picture after the resize" shows 2 39 "$(doubled "BANKA:[")"
wait_until 5 "the whole picture redrawn" eval '[[ $(cell "$dig_row" 32) == "♦" ]]'
tm pipe-pane -t "$session"
wait_until 5 "the bytes of the redraw" test -e "$work/redraw.done"

# CPU per step: 40 steps right and left along the two cells just dug, each
# waited for.
before=$(cpu_nanoseconds "$game_pid")
for turn in $(seq 20); do
  tm send-keys -t "$session" Right
  wait_until 5 "step $turn right" eval '[[ $(cell "$dig_row" 33) == "♦" ]]'
  tm send-keys -t "$session" Left
  wait_until 5 "step $turn left" eval '[[ $(cell "$dig_row" 32) == "♦" ]]'
done
cpu=$(($(cpu_nanoseconds "$game_pid") - before))

echo "bytes to the terminal: step on foot $step, dig $dig, lift step $lift, leaving the bank $leave," \
  "launch to the field $(wc -c < "$work/launch"), full redraw after a resize $(wc -c < "$work/redraw")"
echo "CPU per step on foot (game and terminal, waits included): $((cpu / 40000)) microseconds"
((step <= 10)) || fail "a step on foot sent $step bytes: $(cat -v "$work/step")"
((dig <= 27)) || fail "a dig sent $dig bytes: $(cat -v "$work/dig")"
((lift <= 43)) || fail "a lift step sent $lift bytes: $(cat -v "$work/lift")"
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
