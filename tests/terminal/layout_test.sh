#!/usr/bin/env bash
# Where the picture stands: one line asking for 80x24 in a small terminal (the
# screen's last row stays blank in this game, so 24 rows hold the picture), the
# top-left of an 80x24 or 80x25 one, the centre of a larger one; a resize
# redraws at once, during the calibration as well as while the game waits for a key.
source "$(dirname "$0")/../support/tmux.sh"

too_small="Please enlarge the terminal to 80x24"
only_the_resize_line() {
  [[ $(pane_row 1) == "$too_small" ]] || return 1
  local screen
  screen=$(tm capture-pane -p -t "$session" | sed 1d | tr -d ' \n')
  [[ -z $screen ]]
}
resize() { tm resize-window -t "$session" -x "$1" -y "$2"; }

start_terminal 60 20
launch
wait_until 5 "the resize line in a 60x20 terminal" only_the_resize_line

resize 80 25
wait_until 2 "calibration message after growing to 80x25" shows 12 30 "CEKEJ - INICIALIZACE"

wait_until 20 "bank line at 80x25" shows 2 39 "$(bank_line)"
resize 100 31
# 24 rows centred in 31: 3 above, 4 below.
wait_until 2 "bank line centred in 100x31 (row 5, column 49)" shows 5 49 "$(bank_line)"
for row in 1 2 3 29 30 31; do
  row_is_blank "$row" || fail "row $row outside the picture is not blank"
done
[[ $(pane_row 5 | cut -c1-10 | tr -d ' ') == "" ]] || fail "left margin not blank"

resize 79 25
wait_until 2 "the resize line at 79x25" only_the_resize_line
resize 80 23
wait_until 2 "the resize line at 80x23" only_the_resize_line

resize 80 24
wait_until 2 "bank line back at the top-left of 80x24" shows 2 39 "$(bank_line)"
wait_until 2 "the bottom border on row 23 of 80x24" shows 23 3 "$(doubled "►◄►◄")"
resize 80 25
wait_until 2 "bank line at the top-left of 80x25" shows 2 39 "$(bank_line)"

tm send-keys -t "$session" Escape
resize 120 40
wait_until 5 "the play-again prompt centred in 120x40 (8 rows above)" shows 31 21 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
