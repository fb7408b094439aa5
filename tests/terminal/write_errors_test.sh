#!/usr/bin/env bash
# Frames the terminal does not take: a write refused with EAGAIN (a
# non-blocking terminal shared with another program) is written again once
# the terminal takes bytes, and a frame whose write fails (EIO) is followed by
# one drawn in full, so that the picture is right without a resize. Each
# fault is injected by strace into the first write of the miner's step; the
# picture then must show the step and equal the one a resize redraws.
source "$(dirname "$0")/../support/tmux.sh"
command -v strace > /dev/null || fail "strace is not installed"

traced() { [[ $(awk '/^TracerPid:/ { print $2 }' "/proc/$1/status" 2> /dev/null) != 0 ]]; }
injected() { grep -q INJECTED "$work/trace" 2> /dev/null; }
gone() { [[ ! -e /proc/$1 || $(awk '{ print $3 }' "/proc/$1/stat" 2> /dev/null) == Z ]]; }
picture() { tm capture-pane -p -e -t "$session"; }
columns() { tm display -p -t "$session" '#{window_width}'; }

# step_with_fault ERROR KEY ROW COLUMN: the key's frame meets the error; the
# miner then stands at the cell, and a redraw after a resize changes nothing.
step_with_fault() {
  local error=$1 key=$2 row=$3 column=$4 tracer
  rm -f "$work/trace"
  strace -f -o "$work/trace" -p "$game_pid" -e trace=write -e inject=write:error="$error":when=1 2> /dev/null &
  tracer=$!
  wait_until 5 "strace to attach" traced "$game_pid"
  tm send-keys -t "$session" "$key"
  wait_until 5 "the write refused with $error" injected
  kill "$tracer"
  wait_until 5 "strace to detach" gone "$tracer"
  wait "$tracer" 2> /dev/null || true
  wait_until 5 "the miner at $row,$column after a frame refused with $error" shows "$row" "$column" "♦"
  local before after width
  before=$(picture)
  width=$(columns)
  tm resize-window -t "$session" -x $((width + 1))
  wait_until 5 "the redraw after widening" eval '[[ $(columns) == $((width + 1)) ]]'
  tm resize-window -t "$session" -x "$width"
  wait_until 5 "the redraw after narrowing" eval '[[ $(columns) == "$width" ]] && shows "$row" "$column" "♦"'
  # The game draws in its own time: the picture is waited for, not taken at once.
  holds_within $((5 * patience)) eval '[[ $(picture) == "$before" ]]' ||
    fail "the picture after $error differs from a full redraw: $(diff <(echo "$before") <(picture) | head -20)"
}

start_terminal 80 25
launch
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"
tm send-keys -t "$session" Down
wait_until 5 "the miner out of the bank" shows 3 53 "♦"
step_with_fault EAGAIN Right 3 55
step_with_fault EIO Right 3 57
step_with_fault EIO Left 3 55
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
