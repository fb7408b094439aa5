#!/usr/bin/env bash
# A winner stopped from outside at the name entry keeps his place: SIGHUP,
# Ctrl+C and SIGTERM after two letters save the name typed so far, as Enter
# would, then the game ends with 128 + the signal and a usable terminal. The
# terminal closed under the game (its tmux window killed) saves the name too.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"

old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)
# The table the entry NAME makes of the old one, as the game writes it.
expected_table() {
  mkdir -p "$work/expected"
  "$tool" "$work/expected" 500 "$1" "${old_table[@]:0:8}" || fail "cannot write the expected table"
}
to_the_name_entry() {
  "$tool" "$work" "${old_table[@]}" || fail "cannot write the score file"
  launch
  wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 5 "the invitation to type a name" shows 23 1 "$(doubled "Gratuluji")"
  tm send-keys -t "$session" "$1"
  wait_until 5 "the name typed" shows 10 21 "$(doubled "$1")"
}
expect_table() {
  expected_table "$1"
  cmp -s "$work/MORVIDAN.SCR" "$work/expected/MORVIDAN.SCR" ||
    fail "the table does not hold $1 at rank 1: $(od -c "$work/MORVIDAN.SCR" | head -5)"
}

start_terminal 80 25
for signal in HUP:129 INT:130 TERM:143; do
  name=${signal%%:*}
  name=${name,,}
  to_the_name_entry "$name"
  if [[ $signal == INT:* ]]; then
    tm send-keys -t "$session" C-c
  else
    kill -"${signal%%:*}" "$game_pid"
  fi
  expect_status "${signal##*:}"
  expect_usable_terminal
  expect_table "${name^^}"
  echo "ok: SIG${signal%%:*}"
done

# The terminal itself goes: the shell and the game lose it together.
"$tool" "$work" "${old_table[@]}" || fail "cannot write the score file"
tm new-session -d -s closing -x 80 -y 25 "cd $work && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
  bash -c 'echo \$\$ > closing.pid; exec $binary $table_option'"
session=closing
wait_until 5 "the game to start" test -s "$work/closing.pid"
closing_pid=$(< "$work/closing.pid")
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
tm send-keys -t closing Escape
wait_until 5 "the invitation to type a name" shows 23 1 "$(doubled "Gratuluji")"
tm send-keys -t closing w i n
wait_until 5 "the name typed" shows 10 21 "$(doubled "win")"
tm kill-session -t closing
session=game
wait_until 10 "the game to end with its terminal" eval '[[ ! -e /proc/$closing_pid ]]'
expect_table WIN
echo "ok: the terminal closed"
echo "PASS"
