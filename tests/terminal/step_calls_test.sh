#!/usr/bin/env bash
# The system calls of steps on foot, as strace sees them from outside: each
# step waits for its key in one ppoll, reads it in one read, writes its frame
# in one write and sleeps its pause in one clock_nanosleep; no ioctl asks how
# much input waits and no timer is set. Then a recorded walk, its keys typed
# ahead: the steps write nothing to the recording, whose lines go out in one
# write once the player pauses.
#   bash tests/terminal/step_calls_test.sh BUILD_DIR
source "$(dirname "$0")/../support/tmux.sh"
command -v strace > /dev/null || fail "strace is missing"

miner_at() { shows 3 "$((2 * $1 - 1))" "♦"; }

# The game launched, out of the bank, and strace on it ($tracer), once the
# command given is true.
out_of_the_bank_traced() {
  launch
  wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
  wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"
  tm send-keys -t "$session" Down
  wait_until 5 "the miner out of the bank" miner_at 27
  wait_until 5 "the game settled" "$@"
  rm -f "$work/calls"
  strace -qq -s 256 -p "$game_pid" -o "$work/calls" 2> "$work/strace.err" &
  tracer=$!
  # Attached once the game's wait (or its pause) is seen resumed.
  wait_until 5 "strace attached" grep -q . "$work/calls"
}

end_the_game() {
  tm send-keys -t "$session" Escape
  wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
  tm send-keys -t "$session" n
  expect_status 0
}

start_terminal 80 25
out_of_the_bank_traced true
steps=6
for step in $(seq "$steps"); do
  if ((step % 2 == 1)); then key=Right column=28; else key=Left column=27; fi
  tm send-keys -t "$session" "$key"
  wait_until 5 "step $step" miner_at "$column"
done
# The last step's pause over: the game waits for its next key again.
wait_until 5 "the wait after the last step" eval '(($(grep -c "ppoll" "$work/calls") > steps))'
kill "$tracer"
wait "$tracer" 2> /dev/null || true

# From the wait for the first key on (strace may have come during the pause before).
sed -n '/ppoll/,$p' "$work/calls" > "$work/steps"
count() { grep -c "^$1(" "$work/steps" || true; }
for call in write clock_nanosleep read; do
  (($(count "$call") == steps)) || fail "$(count "$call") ${call}s for $steps steps: $(cat "$work/steps")"
done
ppolls=$(grep -c "ppoll" "$work/steps")
((ppolls >= steps && ppolls <= steps + 1)) || fail "$ppolls ppolls for $steps steps: $(cat "$work/steps")"
for call in ioctl timerfd_settime; do
  (($(count "$call") == 0)) || fail "a step called $call: $(cat "$work/steps")"
done
end_the_game

table_option="--scores MORVIDAN.SCR --record $work/walk.mvr"
# Traced from the wait after the pause that wrote the step out of the bank
# (strace coming into the pause's timed wait has kept it from timing out).
out_of_the_bank_traced grep -q ' down$' "$work/walk.mvr"
tm send-keys -t "$session" Right Right Right Right
wait_until 5 "the walk" miner_at 31
recorded() { grep -n '^write([0-9]*, "key ' "$work/calls"; }
wait_until 5 "the walk written to the recording" eval 'recorded > /dev/null'
kill "$tracer"
wait "$tracer" 2> /dev/null || true
(($(recorded | wc -l) == 1)) || fail "the walk went to the recording in parts: $(cat "$work/calls")"
(($(recorded | grep -o 'right' | wc -l) == 4)) || fail "not the four steps in one write: $(recorded)"
last_frame=$(grep -n '^write(1,' "$work/calls" | tail -1 | cut -d: -f1)
((${last_frame:-0} > 0 && $(recorded | cut -d: -f1) > last_frame)) ||
  fail "the recording written before the walk's last frame: $(cat "$work/calls")"
end_the_game
echo "PASS"
