#!/usr/bin/env bash
# Every way the game is stopped from outside leaves a usable terminal and the
# shell's status 128 + signal: SIGTERM during the calibration, Ctrl+C and
# SIGHUP while it waits for a key, SIGTERM on the winners' table.
source "$(dirname "$0")/../support/tmux.sh"

start_terminal 80 25

launch
wait_until 5 "calibration message" shows 12 30 "CEKEJ - INICIALIZACE"
kill -TERM "$game_pid"
expect_status 143
expect_usable_terminal

launch
wait_until 20 "bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" C-c
expect_status 130
expect_usable_terminal

launch
wait_until 20 "bank line" shows 2 39 "$(bank_line)"
kill -HUP "$game_pid"
expect_status 129
expect_usable_terminal

launch
wait_until 20 "bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
kill -TERM "$game_pid"
expect_status 143
expect_usable_terminal
echo "PASS"
