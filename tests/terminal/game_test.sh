#!/usr/bin/env bash
# The game at 80x25 as a player sees it: the calibration message, the bank line,
# a quiet wait for a key, Esc to the winners' table and "n" back to a usable shell.
source "$(dirname "$0")/../support/tmux.sh"

start_terminal 80 25
launch

wait_until 5 "calibration message at row 12, column 30" shows 12 30 "CEKEJ - INICIALIZACE"
[[ $(pane_row 12) == "$(printf '%29s' '')CEKEJ - INICIALIZACE" ]] || fail "row 12 holds more than the message"
row_is_blank 1 || fail "row 1 not blank during calibration"

wait_until 20 "bank line on row 2 from terminal column 39" shows 2 39 "$(bank_line)"
calibrated_at=$(date +%s.%N)
echo "calibration took $(echo "$calibrated_at - $launched_at" | bc) s (launch to the bank line)"
shows 12 30 "CEKEJ" && fail "calibration message still shown"

# Waiting for a key must not spin.
ticks_before=$(cpu_ticks "$game_pid")
nanoseconds_before=$(cpu_nanoseconds "$game_pid")
sleep 10
ticks=$(($(cpu_ticks "$game_pid") - ticks_before))
nanoseconds=$(($(cpu_nanoseconds "$game_pid") - nanoseconds_before))
share=$(echo "scale=4; 100 * $nanoseconds / 10000000000" | bc)
echo "CPU while waiting 10 s for a key: $ticks ticks of 1/$(getconf CLK_TCK) s, $nanoseconds ns on a CPU = $share% of one core"
((nanoseconds < 100000000)) || fail "the wait for a key used $share% of a core"

# Keys the game has no code for are dropped, and nothing else happens: the
# arrow typed after them is the next key the game acts on, one step out of
# the bank.
tm send-keys -t "$session" S-F1 C-F5 "č" "€" Down
wait_until 5 "the miner out of the bank" shows 3 53 "♦"
kill -0 "$game_pid" 2> /dev/null || fail "the game ended on keys it has no code for"
shows 2 39 "$(doubled "BANKA:[ ]")" || fail "the bank line is not the empty bank"

tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" pane_contains "$(doubled "TABULKA VITEZU")"
wait_until 5 "the play-again prompt at row 23" shows 23 1 "$(doubled "KONEC HRY     Dalsi hra   (A/N):")"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
[[ -s $work/MORVIDAN.SCR ]] || fail "no score file in the current directory"
echo "PASS"
