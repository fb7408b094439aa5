#!/usr/bin/env bash
# The game in the size most terminals open with, 80x24: the calibration, the
# whole field (status lines, bank, walls, lift, bottom border) on rows 1 to 23
# with row 24 blank, a step out of the bank, then Esc to the winners' table and
# "n" back to a usable shell.
source "$(dirname "$0")/../support/tmux.sh"

start_terminal 80 24
[[ $(tm display -p -t "$session" '#{pane_height}x#{pane_width}') == 24x80 ]] || fail "the terminal is not 80x24"
launch
wait_until 5 "calibration message at row 12, column 30" shows 12 30 "CEKEJ - INICIALIZACE"
wait_until 20 "bank line on row 2 from terminal column 39" shows 2 39 "$(bank_line)"
wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"

shows 1 1 "$(doubled "ZLATO:  0  OZS.")" || fail "gold line"
shows 1 39 "$(doubled "PENIZE  \$ 500")" || fail "money line"
[[ $(pane_row 2 | cut -c1-16 | tr -d ' ') =~ ^GM\$[0-9]+$ ]] || fail "gold price line"
[[ $(cells 3 34 3) == "◘ ◘" ]] || fail "the lift cage on row 3: $(cells 3 30 10)"
for row in $(seq 4 22); do
  [[ $(cells "$row" 2 1)$(cells "$row" 39 1) == "><" ]] || fail "walls on row $row: $(cells "$row" 1 40)"
done
border=$(printf '►◄%.0s' $(seq 19))
[[ $(cells 23 2 38) == "$border" ]] || fail "the bottom border on row 23: $(cells 23 1 40)"
row_is_blank 24 || fail "row 24 is not blank"

tm send-keys -t "$session" Down
wait_until 5 "the miner out of the bank" shows 3 53 "♦"
shows 2 39 "$(doubled "BANKA:[ ]")" || fail "the bank line is not the empty bank"

tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" pane_contains "$(doubled "TABULKA VITEZU")"
wait_until 5 "the play-again prompt at row 23" shows 23 1 "$(doubled "KONEC HRY     Dalsi hra   (A/N):")"
pane_contains "enlarge" && fail "the enlarge message in an 80x24 terminal"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
