#!/usr/bin/env bash
# A table that cannot be kept where --scores puts it is told before anything
# is drawn: one line on stderr naming the folder or the path in plain words,
# no word of the save's own files, status 1, the terminal untouched (no
# alternate screen, no calibration). The cases: a folder missing, a file where
# a folder should be, a name of 261 bytes, a path of 5,000 bytes; as another
# user, a folder not searchable and a read-only folder without the table. A
# read-only folder that holds a writable table is played (the save rewrites it
# in place).
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"
chmod 711 "$work"
trap 'chmod -R u+rwx "$work"; finish' EXIT

start_terminal 80 24
# The shell's history would land in the folder being removed at the end.
tm send-keys -t "$session" "unset HISTFILE" Enter
record_output

# refused CASE-FOLDER TABLE LINE [PREFIX...]: the game at TABLE ends at once with LINE alone on stderr.
# Its status and stderr land beside the case's folder, which may take no file.
refused() {
  local name=$1 table=$2 line="morvidan: $3"
  shift 3
  local status=$work/$name.status stderr=$work/$name.stderr since
  since=$(output_size)
  tm send-keys -t "$session" "cd $work/$name && $* $binary --scores '$table' 2> $stderr; echo \$? > $status" Enter
  wait_until 5 "the end of the game in $name" test -s "$status"
  [[ $(< "$status") == 1 ]] || fail "$name: exit status $(< "$status"), expected 1"
  [[ $(< "$stderr") == "$line" ]] || fail "$name: stderr is \"$(head -c 300 "$stderr")\", expected \"${line:0:300}\""
  grep -qi lock "$stderr" && fail "$name: stderr speaks of a lock"
  tail -c "+$((since + 1))" "$work/output" | grep -q $'\e\\[?1049h' && fail "$name: the terminal was taken over"
  written_since "$since" "CEKEJ" && fail "$name: the calibration ran"
  echo "ok: $name"
}

mkdir -p "$work/missing" "$work/file" "$work/long-name" "$work/long-path" "$work/closed/shut" "$work/readonly/empty" "$work/readonly/kept"
refused missing "$work/missing/gone/t.scr" "cannot keep the winners' table in $work/missing/gone: No such file or directory"
touch "$work/file/plain"
refused file "plain/t.scr" "cannot keep the winners' table in $work/file/plain: Not a directory"
name261=$(printf 'n%.0s' $(seq 261))
refused long-name "$name261" \
  "cannot keep the winners' table at $name261: File name too long (a file name of at most 216 bytes here)"
path5000=$(printf 'p%.0s' $(seq 5000))
refused long-path "$path5000" "cannot keep the winners' table at $path5000: File name too long (a path of at most 4056 bytes)"

if ((EUID == 0)); then as_player="setpriv --reuid=nobody --regid=nogroup --clear-groups"; else as_player=""; fi
chmod 755 "$work/closed" "$work/readonly"
chmod 000 "$work/closed/shut"
refused closed "shut/t.scr" "cannot keep the winners' table in $work/closed/shut: Permission denied" $as_player
chmod 555 "$work/readonly/empty"
refused readonly "empty/t.scr" "cannot make the winners' table in $work/readonly/empty: Permission denied" $as_player

# The same kind of folder holding a table the player may write: played to the end.
"$tool" "$work/readonly/kept" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE || fail "cannot write the table"
rm -f "$work/readonly/kept/MORVIDAN.SCR.lock"
chmod 666 "$work/readonly/kept/MORVIDAN.SCR"
chmod 555 "$work/readonly/kept"
kept=$work/kept
tm send-keys -t "$session" "clear; cd $work/readonly/kept && $as_player $binary --scores MORVIDAN.SCR 2> $kept.stderr; echo \$? > $kept.status" Enter
wait_until 30 "the bank line in the read-only folder" shows 2 39 "$(bank_line)"
tm send-keys -t "$session" Escape
wait_until 5 "the invitation" shows 23 1 "$(doubled "Gratuluji !")"
tm send-keys -t "$session" Z Enter
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
wait_until 5 "the end of the game in the read-only folder" test -s "$kept.status"
[[ $(< "$kept.status") == 0 ]] || fail "exit status $(< "$kept.status") in the read-only folder"
[[ ! -s $kept.stderr ]] || fail "stderr: $(< "$kept.stderr")"
grep -q '"Z"' "$work/readonly/kept/MORVIDAN.SCR" || fail "the table in the read-only folder was not rewritten"
echo "ok: a read-only folder with a writable table"
echo "PASS"
