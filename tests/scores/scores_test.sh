#!/usr/bin/env bash
# The winners' table with the real game: a low table lets the 500 of an Esc at
# once enter; the typed name is stored, the file holds the new table byte for
# byte, and the next launch reads it back.
source "$(dirname "$0")/../support/tmux.sh"

# Records of quote, name, quote comma quote, four bytes of the score (least
# significant first), quote, 13, 10; the sixth holds the check value: the sum of
# the scores plus every name's character codes weighed by their positions.
printf '"AAA","\220\001\000\000"\r\n"BBB","\054\001\000\000"\r\n"CCC","\310\000\000\000"\r\n' > "$work/MORVIDAN.SCR"
printf '"DDD","\144\000\000\000"\r\n"EEE","\062\000\000\000"\r\n"","\364\013\000\000"\r\n' >> "$work/MORVIDAN.SCR"
# AB 500 in front, EEE gone: check 1500 + 197 + 1596 = 3293.
printf '"AB","\364\001\000\000"\r\n"AAA","\220\001\000\000"\r\n"BBB","\054\001\000\000"\r\n' > "$work/expected"
printf '"CCC","\310\000\000\000"\r\n"DDD","\144\000\000\000"\r\n"","\335\014\000\000"\r\n' >> "$work/expected"

# Cell (row, column) of the 40-column screens stands at terminal column 2 x column - 1.
cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }

start_terminal 80 25
launch
wait_until 25 "the bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" cell_shows 6 11 "TABULKA VITEZU"
wait_until 5 "the invitation on row 23" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
cell_shows 1 1 "Skore : 500" || fail "the score is not shown after \"Skore : \""
cell_shows 10 6 " 1 ." || fail "500 does not stand at rank 1"
cell_shows 10 25 " 500" || fail "the new score does not end in column 28"
cell_shows 12 11 "AAA" || fail "AAA did not move to rank 2"
cell_shows 18 11 "DDD" || fail "DDD did not move to rank 5"

tm send-keys -t "$session" a b
wait_until 5 "the typed letters in the name field" cell_shows 10 11 "ab"
tm send-keys -t "$session" Enter
wait_until 5 "the play-again prompt on row 23" cell_shows 23 1 "KONEC HRY     Dalsi hra   (A/N):"
cell_shows 10 6 " 1 . AB" || fail "the finished entry is not shown in capitals"
tm send-keys -t "$session" n
expect_status 0
cmp "$work/expected" "$work/MORVIDAN.SCR" || fail "the score file does not hold the new table: $(od -c "$work/MORVIDAN.SCR")"
leftovers=$(find "$work" -maxdepth 1 -name 'MORVIDAN.SCR?*' ! -name MORVIDAN.SCR.lock | wc -l)
((leftovers == 0)) || fail "temporary files left beside the score file"
[[ -f $work/MORVIDAN.SCR.lock && ! -s $work/MORVIDAN.SCR.lock ]] || fail "no empty lock file beside the score file"

# The next launch shows the stored table; 500 now enters below the equal AB.
tm send-keys -t "$session" clear Enter
launch
wait_until 25 "the bank line" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" cell_shows 6 11 "TABULKA VITEZU"
cell_shows 10 11 "AB" || fail "the stored name is not read back"
cell_shows 10 25 " 500" || fail "the stored score is not read back"
cell_shows 12 6 " 2 ." || fail "an equal score does not stand below the stored one"
tm send-keys -t "$session" Enter
wait_until 5 "the play-again prompt on row 23" cell_shows 23 1 "KONEC HRY"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
