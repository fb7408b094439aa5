#!/usr/bin/env bash
# Keys as other keyboards and terminals send them, under TERM=screen and
# TERM=xterm: both forms of the arrows (ESC [ C and ESC O C) move the miner in
# a fresh game; Alt+x, Alt+N, Alt+a, Ctrl+Up, Alt+Up, bytes that are not UTF-8
# (0xff, 0x9b, a lone 0xc3), an "é" split across two writes, mouse reports
# and the terminal's replies and strings end nothing and restart nothing, in play, at the name entry (the name keeps its other
# letters) and at the play-again prompt.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"

hostile_keys() {
  send_text $'\ex'
  send_text $'\eN'
  send_text $'\ea'
  send_text $'\e[1;5A'
  send_text $'\e\e[A'
  send_hex ff
  send_hex 9b
  send_hex c3
  send_hex c3
  sleep 0.005
  send_hex a9
  # Reports and replies of a terminal: mouse clicks in the old and the SGR
  # form (N and a capital at the prompt would be answers), the cursor's place,
  # strings ended by BEL, by ST, and one whose end was lost (the next
  # sequence ends it).
  send_text $'\e]0;NA'
  send_text $'\e[M !N'
  send_text $'\e[<0;12;7M\e[<0;12;7m'
  send_text $'\e[24;80R\e[?62;22c'
  send_text $'\e]11;rgb:0000/0000/0000\a\e]0;NA\e\\'
  send_text $'\eP1$r0m\e\\\e_Gi=1;NA\e\\\e^NA\e\\\eXNA\e\\'
}
calibrations() { perl -0777 -ne 'my $n = () = /C ?E ?K ?E ?J/g; print $n' "$work/stream"; }

start_terminal 80 25
for term in screen xterm; do
  "$tool" "$work" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE || fail "cannot write the score file"
  tm send-keys -t "$session" "export TERM=$term" Enter
  tm pipe-pane -t "$session" "cat > $work/stream"
  launch
  wait_until 30 "the bank line ($term)" shows 2 39 "$(bank_line)"

  send_text $'\e[C'
  wait_until 5 "the miner out of the bank after ESC [ C ($term)" shows 3 53 "♦"
  send_text $'\eOC'
  wait_until 5 "a step right after ESC O C ($term)" shows 3 55 "♦"
  hostile_keys
  tm send-keys -t "$session" Right
  wait_until 5 "a step right after the keys that do nothing ($term)" shows 3 57 "♦"
  shows 3 55 " " || fail "the miner is still drawn at column 28 ($term)"

  tm send-keys -t "$session" Escape
  wait_until 5 "the invitation to type a name ($term)" shows 23 1 "$(doubled "Gratuluji")"
  tm send-keys -t "$session" A
  wait_until 5 "the first letter ($term)" shows 10 21 "A"
  hostile_keys
  tm send-keys -t "$session" B
  # Ctrl+Up and Alt+Up are the up arrow, a name key like any other: NUL
  # (shown blank) and H, whose echo the next key's overwrites.
  wait_until 5 "the name A, the arrows and B ($term)" eval '[[ $(cells 10 11 6) =~ ^"A  "é?B ]]'
  tm send-keys -t "$session" Enter
  wait_until 5 "the play-again prompt ($term)" shows 23 1 "$(doubled "KONEC HRY")"
  [[ $(cells 10 7 11) =~ ^"1 . A H H"é?"B" ]] || fail "the stored entry is not the name typed ($term): $(cells 10 7 11)"

  hostile_keys
  tm send-keys -t "$session" A
  wait_until 30 "the bank line of the new game ($term)" shows 2 39 "$(bank_line)"
  [[ $(calibrations) == 2 ]] || fail "$(calibrations) calibrations where the one restart asked for 2 ($term)"
  tm send-keys -t "$session" Escape
  wait_until 5 "the second invitation to type a name ($term)" shows 23 1 "$(doubled "Gratuluji")"
  tm send-keys -t "$session" Enter
  wait_until 5 "the prompt after the second game ($term)" shows 23 1 "$(doubled "KONEC HRY")"
  tm send-keys -t "$session" n
  expect_status 0
  tm pipe-pane -t "$session"
  expect_usable_terminal
  echo "ok: $term"
done
echo "PASS"
