#!/usr/bin/env bash
# The real game in a terminal, dug into deposits until one of them writes its
# event message to the terminal (seen in its byte stream, however briefly it
# stands), and the message line is blank again afterwards.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/field_walk.sh"

messages=("ZLATY VALOUN," "PODZEMNI PRAMEN !" "SESUV !!!" "PISKOVEC, SNADNE KOPANI" "SKALA !  DALE TO NEJDE !")

message_written() {
  local text
  for text in "${messages[@]}"; do
    written_since "$1" "$text" && return 0
  done
  return 1
}
message_line_blank() { [[ -z $(pane_row 3 | cut -c3-52 | tr -d ' ') ]]; }

start_terminal 80 25
record_output
launch
wait_until 20 "bank line on row 2" shows 2 39 "$(bank_line)"

into_the_field

# A spring blanks its message before anything is shown: it is known by the
# water in the deposit's cell, and the miner digs on from where he stands.
message_or_spring() { message_written "$offset" || spring_at_deposit; }
for attempt in 1 2 3 4 5; do
  choose_deposit || fail "no deposit within reach on attempt $attempt"
  echo "attempt $attempt: from ($miner_row, $miner_col) to the deposit at ($deposit_row, $deposit_col), ${#chosen[@]} steps"
  offset=$(output_size)
  tm send-keys -t "$session" "${chosen[@]}"
  wait_until 10 "event at the deposit" message_or_spring
  message_written "$offset" && break
  echo "a spring: digging on"
  ((attempt < 5)) || fail "five springs in a row"
  beside_the_deposit
  wait_until 5 "the miner beside the spring" miner_at "$miner_row" "$miner_col"
done
wait_until 8 "blank message line after the event" message_line_blank
tm send-keys -t "$session" Escape
wait_until 10 "the winners' table" pane_contains "$(doubled "TABULKA VITEZU")"
tm send-keys -t "$session" n
expect_status 0
echo "PASS"
