#!/usr/bin/env bash
# The real game's table without --scores: with HOME a fresh folder and
# XDG_DATA_HOME unset, the table is made in HOME/.local/share/morvidan (the
# folder private to the player) and nothing lands in the current directory.
# With --scores the game reads and writes that file, and only that file.
source "$(dirname "$0")/../support/tmux.sh"
scores_tool=$build/score_file
[[ -x $scores_tool ]] || fail "no $scores_tool"

data=$work/.local/share/morvidan
mkdir "$work/here" "$work/other"

# run_game ARGUMENTS...: one game from $work/here, ended at once with Esc and N.
run_game() {
  rm -f "$work/status"
  tm send-keys -t "$session" "clear; cd $work/here && $binary $*; echo \$? > $work/status" Enter
  wait_until 25 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 5 "the winners' table" shows 6 21 "$(doubled "TABULKA VITEZU")"
}
end_game() {
  wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
  tm send-keys -t "$session" n
  expect_status 0
}

start_terminal 80 25
tm send-keys -t "$session" "unset XDG_DATA_HOME; [[ -v XDG_DATA_HOME ]] || echo no-xdg-here" Enter
wait_until 5 "the shell without XDG_DATA_HOME" pane_contains "no-xdg-here"

run_game
end_game
[[ -s $data/MORVIDAN.SCR ]] || fail "no table in $data"
[[ $(stat -c %a "$data") == 700 ]] || fail "the data folder has mode $(stat -c %a "$data"), not 700"
[[ -z $(ls -A "$work/here") ]] || fail "files in the current directory: $(ls -A "$work/here")"
cp "$data/MORVIDAN.SCR" "$work/default-table"
echo "ok: the table is $data/MORVIDAN.SCR, its folder mode 700"

# A table of the player's choosing, under a name of its own: read (its names
# shown), written (the new entry stored) and nothing else touched.
mkdir "$work/made"
"$scores_tool" "$work/made" 900 NORA 800 OTTO 700 PAVEL 600 RUT 400 SIMON || fail "cannot write the table"
mv "$work/made/MORVIDAN.SCR" "$work/other/mine.scr"
run_game --scores "$work/other/mine.scr"
shows 10 21 "$(doubled "NORA")" || fail "the chosen table's first name is not shown"
wait_until 5 "the invitation" shows 23 1 "$(doubled "Gratuluji !")"
tm send-keys -t "$session" Z E D Enter
end_game
grep -q '"ZED"' "$work/other/mine.scr" || fail "the new entry is not in the chosen file: $(od -c "$work/other/mine.scr")"
# The save's lock stays beside the table, under the table's own name.
[[ $(ls -A "$work/other" | tr '\n' ' ') == "mine.scr mine.scr.lock " ]] ||
  fail "other files beside the chosen table: $(ls -A "$work/other")"
cmp -s "$data/MORVIDAN.SCR" "$work/default-table" || fail "the data folder's table changed"
[[ -z $(ls -A "$work/here") ]] || fail "files in the current directory: $(ls -A "$work/here")"
echo "ok: --scores reads and writes $work/other/mine.scr"
echo "PASS"
