#!/usr/bin/env bash
# A game on foot in the real terminal at 80x25: the fresh field and status
# lines, the walk from the bank to the lift, a ride down, stepping out and
# digging for 5 a cell, then Esc and "n" back to a usable shell.
source "$(dirname "$0")/../support/tmux.sh"

# The glyph of game cell (row, column) on the 40-column screen.
cell() {
  local line
  line=$(pane_row "$1")
  printf '%s' "${line:$((2 * $2 - 2)):1}"
}
money_shows() { shows 1 39 "$(doubled "PENIZE  \$ $1")"; }
shows_cell() { [[ $(cell "$1" "$2") == "$3" ]]; }
press() { tm send-keys -t "$session" "$@"; }

start_terminal 80 25
launch
wait_until 20 "the bank line" shows 2 39 "$(bank_line)"
wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"

shows 1 1 "$(doubled "ZLATO:  0  OZS.")" || fail "gold line"
money_shows 500 || fail "money line"
price=$(pane_row 2 | cut -c1-16 | tr -d ' ')
[[ $price =~ ^GM\$([0-9]+)$ ]] || fail "gold price line: $price"
((BASH_REMATCH[1] >= 500 && BASH_REMATCH[1] <= 800)) || fail "gold price ${BASH_REMATCH[1]}"
[[ $(cell 3 34)$(cell 3 35)$(cell 3 36) == "◘ ◘" ]] || fail "cage on row 3"
[[ $(cell 2 35) == "◘" && -z $(cell 1 35 | tr -d " ") ]] || fail "top mark of the cage on row 2"
for row in $(seq 4 22); do
  [[ $(cell "$row" 2) == ">" && $(cell "$row" 39) == "<" ]] || fail "walls on row $row"
done
deposits=$(for row in $(seq 5 22); do pane_row "$row"; done | grep -o '\.' | wc -l)
((deposits == 35)) || fail "$deposits deposits on screen"

dig_row=$(earth_row_beside_shaft)
((dig_row > 0)) || fail "no row with earth beside the shaft"

press Right Right Right Right Right Right Right
wait_until 5 "the miner at the lift door on row 3" shows 3 65 "♦"
press Right
wait_until 5 "the miner in the cage on row 3" shows_cell 3 35 "♦"
for _ in $(seq 3 $((dig_row - 1))); do press Down; done
wait_until 5 "the miner in the cage on row $dig_row" shows_cell "$dig_row" 35 "♦"
press Left
wait_until 5 "the first dig charged" money_shows 495
wait_until 5 "the miner out of the cage on row $dig_row" shows_cell "$dig_row" 33 "♦"
press Left
wait_until 5 "the second dig charged" money_shows 490
wait_until 5 "the miner one cell further" shows_cell "$dig_row" 32 "♦"
[[ $(cell "$dig_row" 33) == " " ]] || fail "the passage behind the miner is not open"

press Escape
wait_until 5 "the play-again prompt at row 23" shows 23 1 "$(doubled "KONEC HRY     Dalsi hra   (A/N):")"
press n
expect_status 0
expect_usable_terminal
echo "PASS"
