#!/usr/bin/env bash
# Recordings of real games in the terminal: a game recorded with --record
# verifies with the money its screen showed, and fails once altered or cut;
# files that are no recording are refused naming the file; --replay shows the
# same field in tmux and ends by itself; a plain game leaves a recording in
# the data folder that verifies, named for the player who entered the table.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"

press() { tm send-keys -t "$session" "$@"; }
money_now() { pane_row 1 | cut -c39- | tr -d ' ' | sed -n 's/^PENIZE\$\([0-9-]*\)$/\1/p'; }
money_is() { [[ $(money_now) == "$1" ]]; }
field_rows() { tm capture-pane -p -t "$session" | sed -n 1,22p; }
shows_field() { [[ $(field_rows) == "$1" ]]; }
prompt_shows() { shows 23 1 "$(doubled "KONEC HRY")"; }

# A walk to the lift, a ride down and two digs: the money shown moves on.
play_a_little() {
  wait_until 20 "the bank line" shows 2 39 "$(bank_line)"
  wait_until 5 "the deposits placed" shows 3 9 "$(doubled "              ")"
  local row
  row=$(earth_row_beside_shaft)
  ((row > 0)) || fail "no row with earth beside the shaft"
  press Right Right Right Right Right Right Right Right
  wait_until 5 "the miner in the cage" shows 3 69 "♦"
  for _ in $(seq 3 $((row - 1))); do press Down; done
  press Left Left
  wait_until 5 "the two digs charged" money_is 490
}

verify() { "$binary" --verify "$1" > "$work/out" 2> "$work/err"; }

start_terminal 80 25
record=$work/game.mvr
table_option="--scores MORVIDAN.SCR --record $record"
launch
play_a_little
money=$(money_now)
last_field=$(field_rows)
# The field stands a moment before the end, so that the replay's viewer can
# pause on it.
sleep 2
press Escape
wait_until 5 "the play-again prompt" prompt_shows
press n
expect_status 0
expect_usable_terminal
[[ $(head -n 1 "$record") == "morvidan-recording 1 "* ]] || fail "header: $(head -n 1 "$record")"
grep -qx "end escape $money" "$record" || fail "no end line 'end escape $money' in the recording"

verify "$record" || fail "the recording does not verify: $(cat "$work/out" "$work/err")"
[[ $(< "$work/out") =~ ^"game 1: escape $money, "[0-9]+" turns"$'\n'"verified"$ ]] || fail "verify says: $(< "$work/out")"
echo "ok: a recorded game verifies with the money shown"

sed "s/^end escape $money\$/end escape $((money + 10))/" "$record" > "$work/altered.mvr"
verify "$work/altered.mvr"
status=$?
((status == 1)) || fail "altered money: exit $status"
grep -q "the recording says escape $((money + 10))" "$work/out" || fail "altered money: $(< "$work/out")"
echo "ok: the end line's money altered fails"

head -c $(($(stat -c %s "$record") / 3)) "$record" > "$work/third.mvr"
verify "$work/third.mvr"
status=$?
((status == 1)) || fail "a third: exit $status"
grep -q "^cut off: " "$work/out" || fail "a third: $(< "$work/out")"
echo "ok: the recording cut to a third fails as cut off"

# Files that are no recording: each refused with exit 2, naming the file. The
# time limit only keeps a hang from stalling the suite.
refusals=$work/refusals
mkdir "$refusals"
: > "$refusals/empty.mvr"
head -c 65536 /dev/urandom > "$refusals/random.mvr"
printf 'morvidan-recording 2\nkey 1.000 up\n' > "$refusals/version.mvr"
printf 'morvidan-recording 1 morvidan\n' > "$refusals/header.mvr"
printf 'morvidan-recording 1\nclock 5\nkey 1.000 u\0p\n' > "$refusals/nul.mvr"
{ echo "morvidan-recording 1"; head -c $((8 << 20)) /dev/zero | tr '\0' 'x'; echo; } > "$refusals/long-line.mvr"
{ echo "morvidan-recording 1"; yes "clock 100" | head -c $((20 << 20)); } > "$refusals/no-game.mvr"
mkdir "$refusals/folder.mvr"
refuse() {
  local file=$1 expected=$2 status
  timeout 300 "$binary" --verify "$file" > "$work/out" 2> "$work/err"
  status=$?
  ((status == 2)) || fail "$file: exit $status, $(cat "$work/out" "$work/err")"
  grep -qF "morvidan: $file: $expected" "$work/err" || fail "$file: $(< "$work/err")"
  [[ ! -s $work/out ]] || fail "$file: printed $(< "$work/out")"
}
refuse "$refusals/empty.mvr" "an empty file"
refuse "$refusals/random.mvr" "line 1: "
refuse "$refusals/version.mvr" "line 1: a recording of format version 2"
refuse "$refusals/header.mvr" "no game in it"
refuse "$refusals/nul.mvr" "line 3: a NUL byte"
refuse "$refusals/long-line.mvr" "line 2: a line longer than"
refuse "$refusals/no-game.mvr" "no game in it"
refuse "$refusals/missing.mvr" "cannot open: No such file or directory"
refuse "$refusals/folder.mvr" "a folder, not a recording"
cp "$record" "$refusals/private.mvr"
chmod 600 "$refusals/private.mvr"
chmod 755 "$work" "$refusals"
if ((EUID == 0)); then
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$binary" --verify "$refusals/private.mvr" > /dev/null 2> "$work/err"
  status=$?
  ((status == 2)) || fail "unreadable: exit $status"
  grep -qF "morvidan: $refusals/private.mvr: cannot open: Permission denied" "$work/err" || fail "unreadable: $(< "$work/err")"
fi
echo "ok: files that are no recording are refused, naming the file"

# The replay: the same last field, the status on the row the picture leaves free, the
# table untouched, and an end of its own.
table_before=$(sha256sum MORVIDAN.SCR 2> /dev/null || sha256sum "$work/MORVIDAN.SCR")
table_option="--replay $record"
launch
wait_until 10 "the replay's status row" shows 25 1 "REPLAY game.mvr  x1"
wait_until 40 "the replay at the last dig" money_is 490
press Space
wait_until 5 "the replay paused" shows 25 1 "REPLAY game.mvr  paused"
wait_until 5 "the last field of the game" shows_field "$last_field"
press Space
wait_until 5 "the replay going on" shows 25 1 "REPLAY game.mvr  x1"
expect_status 0
expect_usable_terminal
[[ $(sha256sum "$work/MORVIDAN.SCR") == "$table_before" ]] || fail "the replay touched the table"
echo "ok: the replay shows the last field and ends by itself"

# The corpus: both programs verify every recording with the same report.
corpus=$(realpath "$(dirname "$0")/../recordings")
for file in "$corpus"/*.mvr; do
  "$binary" --verify "$file" > "$work/terminal.out" 2>&1 || fail "$file: $(< "$work/terminal.out")"
  if [[ -x $build/morvidan-sdl ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$build/morvidan-sdl" --verify "$file" > "$work/window.out" 2>&1 ||
      fail "morvidan-sdl $file: $(< "$work/window.out")"
    cmp -s "$work/terminal.out" "$work/window.out" || fail "$file: the window's verify says $(< "$work/window.out")"
  fi
done
echo "ok: both programs verify the corpus alike"

# A terminal with no row to spare: the replay's status goes to its title.
tm kill-session -t "$session"
start_terminal 80 24
table_option="--replay $corpus/escape.mvr"
launch
pane_title_shows() { [[ $(tm display -p -t "$session" '#{pane_title}') == "REPLAY escape.mvr  x1"* ]]; }
wait_until 10 "the replay's status in the title" pane_title_shows
expect_status 0
echo "ok: in 80x24 the replay's status is the terminal's title"

# A plain game: recorded into the data folder, named for the name typed.
data=$work/data
mkdir -p "$data/morvidan"
"$tool" "$data/morvidan" 5 AAA 4 BBB 3 CCC 2 DDD 1 EEE > /dev/null || fail "cannot write the low table"
press "export XDG_DATA_HOME=$data" Enter
table_option=""
launch
play_a_little
press Escape
wait_until 10 "the name entry" shows 23 1 "$(doubled "Gratuluji")"
send_text "JAN"
press Enter
wait_until 10 "the play-again prompt" prompt_shows
press n
expect_status 0
recordings=("$data"/morvidan/recordings/*.mvr)
((${#recordings[@]} == 1)) || fail "recordings: ${recordings[*]}"
[[ ${recordings[0]} =~ /[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}_JAN\.mvr$ ]] || fail "named ${recordings[0]}"
verify "${recordings[0]}" || fail "the plain game's recording: $(cat "$work/out" "$work/err")"
echo "ok: a plain game leaves a verifying recording named for the player"
echo "PASS"
