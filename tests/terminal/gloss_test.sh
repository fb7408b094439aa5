#!/usr/bin/env bash
# shellcheck disable=SC2016  # the captions are matched by regular expressions
# English captions under the picture (--gloss): the terminal asks for two more
# rows than the picture's 24, the picture stays as it is, and the two rows below it tell in English
# what the Czech texts say: the wait, the money, each event dug into, the
# name entry and the prompt. Without --gloss nothing stands below the picture.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/field_walk.sh"

tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"
resize() { tm resize-window -t "$session" -x "$1" -y "$2"; }
# Caption line 1 or 2, without the blanks that pad it to the picture's width.
caption() { pane_row $((24 + $1)) | sed 's/ *$//'; }
caption_is() { [[ $(caption "$1") == "$2" ]]; }
caption_matches() { [[ $(caption "$1") =~ $2 ]]; }
picture_from() { tm capture-pane -p -t "$session" | sed -n "$1,$(($1 + 23))p"; }

# A table this game's money enters, so that the name entry comes.
"$tool" "$work" 50 A 40 B 30 C 20 D 10 E > /dev/null || fail "cannot prepare the table"

start_terminal 80 25
record_output
table_option="--scores MORVIDAN.SCR --gloss"
launch
wait_until 5 "the request for two more rows" shows 1 1 "Please enlarge the terminal to 80x26"
resize 80 26
wait_until 5 "the calibration at the top-left" shows 12 30 "CEKEJ - INICIALIZACE"
wait_until 2 "the calibration's caption" caption_is 1 "Measuring this machine's speed, please wait."
caption_is 2 "" || fail "a second caption line during the calibration"
calibration_with_captions=$(picture_from 1)

wait_until 20 "bank line on row 2" shows 2 39 "$(bank_line)"
wait_until 2 "the field's status" caption_matches 1 \
  '^Gold: 0 oz\. Money: \$500\. Gold price: \$[0-9]+ an oz\. In the bank\.$'
into_the_field
wait_until 2 "the status out of the bank" caption_matches 1 '^Gold: 0 oz\. Money: \$[0-9]+\. Gold price: \$[0-9]+ an oz\.$'

# Each event's caption, by the Czech text the game wrote (however briefly it
# stood); a spring, whose text the game takes away at once, by its water.
expected_caption() {
  if written_since "$offset" "ZTRATIL JSI SVOJE ZLATO !"; then
    echo '^Landslide! You lost your gold\.$'
  elif written_since "$offset" "SESUV !!!"; then
    echo '^Landslide! The open passages around you filled with earth\.$'
  elif written_since "$offset" "ZLATY VALOUN,"; then
    echo '^Gold nugget: [123] oz\.$'
  elif written_since "$offset" "PISKOVEC, SNADNE KOPANI"; then
    echo '^Sandstone: easy digging, 4 paid\.$'
  elif written_since "$offset" "SKALA !  DALE TO NEJDE !"; then
    echo '^Rock: you cannot dig this way\.$'
  elif spring_at_deposit; then
    echo '^Underground spring: the passages from here down are flooded\.$'
  else
    return 1
  fi
}
event_met() { expected=$(expected_caption); }
for event in 1 2 3; do
  choose_deposit || fail "no deposit within reach for event $event"
  echo "event $event: from ($miner_row, $miner_col) to the deposit at ($deposit_row, $deposit_col)"
  offset=$(output_size)
  tm send-keys -t "$session" "${chosen[@]}"
  wait_until 10 "an event at the deposit" event_met
  echo "  expecting $expected"
  wait_until 5 "the event's caption" caption_matches 2 "$expected"
  if [[ $expected == *spring* ]]; then
    beside_the_deposit
    wait_until 5 "the miner beside the spring" miner_at "$miner_row" "$miner_col"
  else
    wait_until 5 "the miner after the event" find_miner
  fi
done

tm send-keys -t "$session" Escape
wait_until 10 "the name entry's caption" caption_is 2 "Well done! Type your name, Enter to finish, Esc to start again."
caption_matches 1 "^Winners' table\. Your score: [0-9]+\.$" || fail "no table caption at the name entry"
send_text "JAN"
tm send-keys -t "$session" Enter
wait_until 10 "the prompt's caption" caption_is 2 "Game over. Another game? A = yes, N = no."
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal

# Without captions the picture is centred in the same terminal, the same
# picture, and nothing stands above or below it.
table_option="--scores MORVIDAN.SCR"
tm send-keys -t "$session" clear Enter
launch
wait_until 5 "the calibration centred" shows 13 30 "CEKEJ - INICIALIZACE"
[[ $(picture_from 2) == "$calibration_with_captions" ]] || fail "the calibration picture differs with captions"
wait_until 20 "bank line on row 3" shows 3 39 "$(bank_line)"
row_is_blank 1 || fail "a row above the picture"
row_is_blank 26 || fail "a row below the picture"
tm send-keys -t "$session" Escape
wait_until 10 "the name entry" pane_contains "$(doubled "Gratuluji")"
tm send-keys -t "$session" Enter
wait_until 10 "the prompt" pane_contains "$(doubled "KONEC HRY")"
row_is_blank 26 || fail "a row below the prompt"
tm send-keys -t "$session" n
expect_status 0
echo "PASS"
