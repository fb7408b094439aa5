#!/usr/bin/env bash
# The real game on disks that others share or that fail under it, each case
# in its own terminal and directory, all started together:
#   in-place kills  a writable table in a read-only folder, the game killed
#                   (strace) at the write of the new records or at the cut to
#                   their length: the table read afterwards is the old one or
#                   the new one, never an empty or a damaged file;
#   a retried save  the flush of a table rewritten in place fails once
#                   (strace): the save retried through the error trap finds its
#                   own table there and writes the winner once, not twice;
#   damaged alone   a damaged table in a folder that takes no copy: left as it
#                   is, the game plays with the default table and says so;
#   lock held       another program holds the lock for longer than a save
#                   ever takes: the game waits, shows it, and saves once it is
#                   free; SIGTERM during such a wait ends the game (143) with
#                   the winner kept in the journal, which says so;
#   FIFO lock       a FIFO at the lock's name: refused at once, the winner
#                   kept in the journal; the next start puts him into the table;
#   no attributes   where the table's extended attributes cannot be given to
#                   a new file (fsetxattr refused), it is rewritten in place
#                   and keeps them;
#   access list     a save keeps the table's access list: the user it lets in
#                   saves after the owner did;
#   planted link    another user's link at the table's name in a sticky
#                   folder everybody may write: one line naming the link,
#                   status 1, the file it points to untouched;
#   sparse file     a sparse gigabyte at the table's name on a 16 MiB file
#                   system: kept whole as .damaged by a rename, the game plays;
#   temporaries     the player's files named like the game's temporaries stay.
# Permissions and other users need root (setpriv to nobody); without root
# those cases are left out.
source "$(dirname "$0")/../support/tmux.sh"
many_games
command -v strace > /dev/null || fail "strace is not installed"
chmod 711 "$base"

old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)
traced="env ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null"
as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"

cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }
pane_shows() { pane_contains "$1" || pane_contains "$(doubled "$1")"; }

# prepare_case NAME: the case's directory with the old table, and the table
# the game's entry ZZ makes of it (new.scr).
prepare_case() {
  local dir=$base/$1
  mkdir -p "$dir/new"
  "$tool" "$dir" "${old_table[@]}" || fail "cannot write the old table"
  "$tool" "$dir/new" 500 ZZ "${old_table[@]:0:8}" || fail "cannot write the new table"
  mv "$dir/new/MORVIDAN.SCR" "$dir/new.scr"
  rm -r "$dir/new"
  rm -f "$dir/MORVIDAN.SCR.lock"
  cp -p "$dir/MORVIDAN.SCR" "$dir/old.scr"
}
# start_case NAME TABLE PREFIX...: the game on that table after the prefix command.
start_case() {
  local name=$1 table=$2
  shift 2
  tm new-session -d -s "$name" -x 80 -y 25 "cd $base/$name && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
    bash -c 'echo \$\$ > pid; exec \"\$@\"' - $* $binary --scores $table 2> stderr; echo \$? > status"
}
use_case() {
  session=$1
  work=$base/$1
}
play_to_the_save() {
  wait_until 40 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the invitation" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  tm send-keys -t "$session" z z Enter
}
expect_status() {
  wait_until 10 "the exit" test -s "$work/status"
  [[ $(< "$work/status") == "$1" ]] || fail "exit status $(< "$work/status"), expected $1; stderr: $(head -c 2000 "$work/stderr")"
}
expect_saved() {
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
  expect_status 0
  [[ ! -s $work/stderr ]] || fail "stderr: $(head -c 2000 "$work/stderr")"
  cmp -s "$work/MORVIDAN.SCR" "$work/new.scr" || fail "the file does not hold the new table: $(od -c "$work/MORVIDAN.SCR" | head)"
}
killed() {
  wait_until 10 "the end of the killed game" test -s "$work/status"
  [[ $(< "$work/status") == 137 ]] || fail "status $(< "$work/status"), expected the kill's 137"
}

case_kill_at_the_write() {
  use_case kill-at-the-write
  play_to_the_save
  killed
  cmp -s "$work/MORVIDAN.SCR" "$work/old.scr" || fail "killed before its write, the table is not the old one: $(od -c "$work/MORVIDAN.SCR" | head)"
}

case_kill_at_the_cut() {
  use_case kill-at-the-cut
  play_to_the_save
  killed
  # The new records stand over the old ones; what follows them is the old
  # table's end, which the reader leaves.
  local size
  size=$(stat -c %s "$work/new.scr")
  cmp -s <(head -c "$size" "$work/MORVIDAN.SCR") "$work/new.scr" || fail "the new records are not at the start"
  cmp -s <(tail -c +"$((size + 1))" "$work/MORVIDAN.SCR") <(tail -c +"$((size + 1))" "$work/old.scr") ||
    fail "what follows the new records is not the old table's end"
}

case_retried_save() {
  use_case retried-save
  play_to_the_save
  expect_saved
}

case_damaged_alone() {
  use_case damaged-alone
  wait_until 40 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  cell_shows 10 11 "VOREN" || fail "the default table is not the one played"
  tm send-keys -t "$session" n
  expect_status 0
  [[ $(< "$work/MORVIDAN.SCR") == "noise" ]] || fail "the damaged table changed"
  local note="morvidan: cannot keep the damaged file as $work/MORVIDAN.SCR.damaged: Permission denied; the damaged table is left as it is, the default one played instead"
  [[ $(< "$work/stderr") == "$note" ]] || fail "stderr: $(< "$work/stderr")"
}

wait_shown() { cell_shows 25 1 "Waiting while another game saves"; }
# The lock taken by a program of its own, which holds it until killed.
hold_lock() {
  (
    exec 9> "$work/MORVIDAN.SCR.lock"
    flock 9
    echo held > "$work/held"
    exec sleep 600
  ) &
  holder=$!
  wait_until 5 "the lock held" test -s "$work/held"
}
journal_note() {
  echo "morvidan: the winner ZZ (500) could not be saved in the table; it is kept in $work/MORVIDAN.SCR.journal, which the next start puts into the table"
}

case_lock_held() {
  use_case lock-held
  local holder
  hold_lock
  play_to_the_save
  wait_until 10 "the wait shown" wait_shown
  # Longer than a save takes, and than the 5 s that once ended such a wait.
  sleep 6
  wait_shown || fail "the wait is not shown any more"
  kill "$holder"
  expect_saved
}

case_lock_held_then_signal() {
  use_case lock-held-then-signal
  local holder
  hold_lock
  play_to_the_save
  wait_until 10 "the wait shown" wait_shown
  kill -TERM "$(< "$work/pid")"
  expect_status 143
  kill "$holder"
  cmp -s "$work/MORVIDAN.SCR" "$work/old.scr" || fail "the table changed"
  [[ $(< "$work/MORVIDAN.SCR.journal") == "500 5a5a" ]] || fail "the journal: $(od -c "$work/MORVIDAN.SCR.journal" | head -3)"
  [[ $(< "$work/stderr") == "$(journal_note)" ]] || fail "stderr: $(< "$work/stderr")"
}

case_fifo_lock() {
  use_case fifo-lock
  play_to_the_save
  wait_until 10 "the fatal message" pane_shows "Hit any key to return to system"
  pane_shows "Path/File access error in lockFile" || fail "not the lock's message"
  # Keys of the message's first moment are dropped: one until it counts.
  wait_until 10 "the exit after a key" eval 'tm send-keys -t "$session" x 2> /dev/null; test -s "$work/status"'
  expect_status 1
  [[ $(< "$work/stderr") == "$(journal_note)"$'\n'"morvidan: cannot lock $work/MORVIDAN.SCR.lock: not a regular file" ]] ||
    fail "stderr: $(< "$work/stderr")"
  cmp -s "$work/MORVIDAN.SCR" "$work/old.scr" || fail "the table changed"
  # The way clear, the next start puts the winner in.
  rm "$work/MORVIDAN.SCR.lock"
  rm -f "$work/status"
  start_case fifo-lock MORVIDAN.SCR
  wait_until 40 "the bank line of the next start" shows 2 39 "$(bank_line)"
  cmp -s "$work/MORVIDAN.SCR" "$work/new.scr" || fail "the kept winner is not in the table: $(od -c "$work/MORVIDAN.SCR" | head -3)"
  [[ ! -e $work/MORVIDAN.SCR.journal ]] || fail "the journal is still there"
  kill -TERM "$(< "$work/pid")"
  expect_status 143
}

case_no_attributes() {
  use_case no-attributes
  local inode
  inode=$(stat -c %i "$work/MORVIDAN.SCR")
  play_to_the_save
  expect_saved
  [[ $(stat -c %i "$work/MORVIDAN.SCR") == "$inode" ]] || fail "the table was replaced, not rewritten in place"
  [[ $(getfattr --only-values -n user.origin "$work/MORVIDAN.SCR" 2> /dev/null) == shared ]] ||
    fail "the extended attribute is gone"
}

case_access_list() {
  use_case access-list
  play_to_the_save
  expect_saved
  [[ $(getfacl -cp "$work/MORVIDAN.SCR" 2> /dev/null) == $(< "$work/acl") ]] ||
    fail "the access list changed: $(getfacl -cp "$work/MORVIDAN.SCR")"
  # The user it lets in now saves too.
  rm -f "$work/status"
  tm kill-session -t access-list 2> /dev/null || true
  start_case access-list MORVIDAN.SCR "$as_nobody"
  play_to_the_save_as YY
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
  expect_status 0
  [[ ! -s $work/stderr ]] || fail "the user the list lets in cannot save: $(head -c 2000 "$work/stderr")"
  grep -q YY "$work/MORVIDAN.SCR" || fail "the second winner is not in the table"
  [[ $(getfacl -cp "$work/MORVIDAN.SCR" 2> /dev/null) == $(< "$work/acl") ]] || fail "the access list changed at the second save"
}
play_to_the_save_as() {
  wait_until 40 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the invitation" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  tm send-keys -t "$session" "${1,,}" Enter
}

case_planted_link() {
  use_case planted-link
  wait_until 40 "the fatal message" pane_shows "Hit any key to return to system"
  pane_shows "Permission denied in lockFile" || fail "not the refusal's message"
  wait_until 10 "the exit after a key" eval 'tm send-keys -t "$session" x 2> /dev/null; test -s "$work/status"'
  expect_status 1
  [[ $(< "$work/stderr") == "morvidan: will not follow the link $work/shared/MORVIDAN.SCR: it belongs to another user in a folder everybody may write" ]] ||
    fail "stderr: $(< "$work/stderr")"
  [[ $(< "$work/victim") == "the victim's own file" ]] || fail "the victim's file changed"
  [[ -z $(find "$work" -name 'victim?*') ]] || fail "something put beside the victim's file"
}

case_sparse_file() {
  use_case sparse-file
  wait_until 40 "the bank line" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
  expect_status 0
  [[ $(stat -c %s "$work/disk/MORVIDAN.SCR.damaged") == 1073741824 ]] || fail "the damaged file is not kept whole"
  [[ $(stat -c %i "$work/disk/MORVIDAN.SCR.damaged") == $(< "$work/inode") ]] || fail "the damaged file was copied, not renamed"
  grep -q VOREN "$work/disk/MORVIDAN.SCR" || fail "the default table is not in place of the damaged file"
}

players_files=(notes.txt.new-backup notes.txt.new-version notes.txt.new-1-2-3 notes.txt.new-1-2-3-4)
case_temporaries() {
  use_case temporaries
  play_to_the_save
  wait_until 10 "the play-again prompt" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
  expect_status 0
  cmp -s "$work/notes.txt" "$work/new.scr" || fail "the table does not hold the new winner"
  local name
  for name in "${players_files[@]}"; do
    [[ $(< "$work/$name") == "the player's" ]] || fail "$name was removed or changed"
  done
}

cases=(temporaries lock-held lock-held-then-signal fifo-lock)
for name in lock-held lock-held-then-signal fifo-lock; do
  prepare_case "$name"
  start_case "$name" MORVIDAN.SCR
done
mkfifo "$base/fifo-lock/MORVIDAN.SCR.lock"
prepare_case temporaries
mv "$base/temporaries/MORVIDAN.SCR" "$base/temporaries/notes.txt"
for name in "${players_files[@]}"; do
  echo "the player's" > "$base/temporaries/$name"
  touch -d '2 minutes ago' "$base/temporaries/$name"
done
start_case temporaries notes.txt

if ((EUID == 0)); then
  cases+=(kill-at-the-write kill-at-the-cut retried-save damaged-alone no-attributes access-list planted-link sparse-file)
  for name in kill-at-the-write kill-at-the-cut retried-save damaged-alone no-attributes; do
    prepare_case "$name"
    chmod 666 "$base/$name/MORVIDAN.SCR"
    chmod 555 "$base/$name"
  done
  start_case kill-at-the-write MORVIDAN.SCR "$traced -e inject=pwrite64:signal=SIGKILL:when=1 $as_nobody"
  start_case kill-at-the-cut MORVIDAN.SCR "$traced -e inject=ftruncate:signal=SIGKILL:when=1 $as_nobody"
  start_case retried-save MORVIDAN.SCR "$traced -e inject=fsync:error=EIO:when=1 $as_nobody"
  echo noise > "$base/damaged-alone/MORVIDAN.SCR"
  start_case damaged-alone MORVIDAN.SCR "$as_nobody"

  chmod 755 "$base/no-attributes"
  setfattr -n user.origin -v shared "$base/no-attributes/MORVIDAN.SCR"
  start_case no-attributes MORVIDAN.SCR "$traced -e inject=fsetxattr:error=EPERM"

  prepare_case access-list
  chmod 777 "$base/access-list"
  chmod 644 "$base/access-list/MORVIDAN.SCR"
  setfacl -m u:nobody:rw "$base/access-list/MORVIDAN.SCR"
  getfacl -cp "$base/access-list/MORVIDAN.SCR" > "$base/access-list/acl"
  start_case access-list MORVIDAN.SCR

  mkdir -p "$base/planted-link/shared"
  chmod 1777 "$base/planted-link/shared"
  echo "the victim's own file" > "$base/planted-link/victim"
  ln -s "$base/planted-link/victim" "$base/planted-link/shared/MORVIDAN.SCR"
  chown -h nobody:nogroup "$base/planted-link/shared/MORVIDAN.SCR"
  start_case planted-link shared/MORVIDAN.SCR

  prepare_case sparse-file
  mkdir -p "$base/sparse-file/disk"
  mount -t tmpfs -o size=16m tmpfs "$base/sparse-file/disk" || fail "cannot mount a small file system"
  trap 'umount "$base/sparse-file/disk" 2> /dev/null; work=$base; finish' EXIT
  truncate -s 1G "$base/sparse-file/disk/MORVIDAN.SCR"
  stat -c %i "$base/sparse-file/disk/MORVIDAN.SCR" > "$base/sparse-file/inode"
  start_case sparse-file disk/MORVIDAN.SCR
else
  echo "note: not root, so the cases of other users, mounts and permissions are left out"
fi

run_cases "hostile disks" "${cases[@]}"
echo "PASS"
