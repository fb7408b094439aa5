#!/usr/bin/env bash
# The real game killed with SIGKILL while it saves the winners' table. Each
# game runs in its own 80x25 terminal and directory on one tmux server, on a
# low table that the 500 of an Esc at once enters; a short name is typed, and
# the game is killed a varied moment after the Enter that starts the save.
# Whatever the moment, the score file must be the old table or the new one byte
# for byte (never the default table, never a broken file), and a temporary file
# left by a kill in the middle must hold the start of the new table.
source "$(dirname "$0")/../support/tmux.sh"
many_games

instances=12
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)

# A pause without a new process: a read that times out on a pipe that never
# carries data, so that delays below a millisecond are possible.
exec {pause_fd}<> <(:)
pause_for() { read -r -t "$1" -u "$pause_fd" || true; }

cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }
# Points the shared helpers at one instance.
use_instance() {
  session=game-$1
  work=$base/game-$1
}
name_of() { echo "q${letters[$1 % 26]}${letters[$1 / 26 % 26]}"; }

# Each instance: its directory with the old table, the bytes a complete save
# of the new table would leave (written by the game's own saveScores), and the
# game started in its terminal with its pid noted.
prepare_instance() {
  local index=$1 name
  name=$(name_of "$index")
  use_instance "$index"
  mkdir -p "$work/expected"
  "$tool" "$work" "${old_table[@]}" || fail "cannot write the old table"
  cp "$work/MORVIDAN.SCR" "$work/old"
  "$tool" "$work/expected" 500 "${name^^}" "${old_table[@]:0:8}" || fail "cannot write the new table"
  mv "$work/expected/MORVIDAN.SCR" "$work/new"
  rmdir "$work/expected"
  cmp -s "$work/old" "$work/new" && fail "the old and the new table are the same bytes"
  tm new-session -d -s "$session" -x 80 -y 25 "cd $work && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
    bash -c 'echo \$\$ > pid; exec $binary $table_option' 2> stderr"
}

# Up to the name entry with the name typed but not yet ended.
reach_name_entry() {
  local index=$1
  use_instance "$index"
  wait_until 5 "the game to start in $session" test -s "$work/pid"
  wait_until 40 "the bank line in $session" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
  wait_until 10 "the invitation in $session" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  local name
  name=$(name_of "$index")
  tm send-keys -t "$session" -l "$name"
  wait_until 10 "the typed name in $session" cell_shows 10 11 "$name"
}

# SIGKILL the given seconds after the Enter is sent. The Enter goes out in the
# background: tmux delivers it before its client returns, and the kills that
# come before the save starts are wanted too. A kill that comes before tmux
# finds the terminal leaves the client complaining; that is expected.
enter_and_kill() {
  local index=$1 delay=$2 pid sender
  use_instance "$index"
  pid=$(< "$work/pid")
  tm send-keys -t "$session" Enter 2> /dev/null &
  sender=$!
  pause_for "$delay"
  kill_game "$pid"
  wait "$sender" || true
}
kill_game() {
  kill -KILL "$1" 2> /dev/null || fail "the game in $session had ended before the kill"
  echo "$1" > "$work/killed"
}

# SIGKILL the given seconds after the save has begun: a temporary file beside
# the score file (or, if it came and went between two looks, the new file in
# place), watched without starting a process.
save_begun() { compgen -G "$work/MORVIDAN.SCR.new-*" > /dev/null || [[ $work/MORVIDAN.SCR -nt $work/old ]]; }
enter_and_kill_in_save() {
  local index=$1 delay=$2 pid deadline=$((SECONDS + 5 * patience))
  use_instance "$index"
  pid=$(< "$work/pid")
  tm send-keys -t "$session" Enter
  until save_begun; do ((SECONDS < deadline)) || fail "no save within $((5 * patience)) s of the Enter in $session"; done
  pause_for "$delay"
  kill_game "$pid"
}

# The same with the game's writes held up under strace, so that kills land
# between the writes of the records and leave part of a table in the
# temporary file. strace attaches just before the Enter; it ends with the game.
traced() { [[ $(awk '/^TracerPid:/ { print $2 }' "/proc/$1/status" 2> /dev/null) != 0 ]]; }
enter_and_kill_in_slow_save() {
  local index=$1 delay=$2 pid tracer
  use_instance "$index"
  pid=$(< "$work/pid")
  strace -o /dev/null -p "$pid" -e trace=write -e inject=write:delay_exit=1500 2> /dev/null &
  tracer=$!
  wait_until 5 "strace to attach to the game in $session" traced "$pid"
  enter_and_kill_in_save "$index" "$delay"
  wait_until 5 "strace to end in $session" gone "$tracer"
  wait "$tracer" || true
}

gone() { [[ ! -e /proc/$1 || $(awk '{ print $3 }' "/proc/$1/stat" 2> /dev/null) == Z ]]; }

# Sorts one killed instance into before / mid-save / after the rename, or
# reports what is wrong with its directory.
classify() {
  local index=$1 pid
  use_instance "$index"
  pid=$(< "$work/killed")
  wait_until 5 "the end of the killed game in $session" gone "$pid"
  local file=$work/MORVIDAN.SCR
  local temporaries=()
  mapfile -t temporaries < <(find "$work" -maxdepth 1 -name 'MORVIDAN.SCR.new-*')
  [[ -f $file ]] || { echo "FAIL: $session: no score file"; return 1; }
  if [[ -s $work/stderr ]]; then
    echo "FAIL: $session: stderr: $(head -c 2000 "$work/stderr")"
    return 1
  fi
  if grep -q VOREN "$file"; then
    echo "FAIL: $session: the default table replaced the old one"
    return 1
  fi
  if ((${#temporaries[@]} > 1)); then
    echo "FAIL: $session: ${#temporaries[@]} temporary files: ${temporaries[*]}"
    return 1
  fi
  if ((${#temporaries[@]} == 1)); then
    local size
    size=$(stat -c %s "${temporaries[0]}")
    if ! cmp -s -n "$size" "${temporaries[0]}" "$work/new" || ((size > $(stat -c %s "$work/new"))); then
      echo "FAIL: $session: the temporary file is not the start of the new table: $(od -c "${temporaries[0]}" | head -5)"
      return 1
    fi
  fi
  if cmp -s "$file" "$work/old"; then
    if ((${#temporaries[@]} == 1)); then
      echo "mid-save, $(stat -c %s "${temporaries[0]}") of $(stat -c %s "$work/new") bytes in the temporary file"
    else
      echo before
    fi
  elif cmp -s "$file" "$work/new"; then
    if ((${#temporaries[@]} == 1)); then
      echo "FAIL: $session: a temporary file is left beside the saved table"
      return 1
    fi
    echo after
  else
    echo "FAIL: $session: the score file is neither the old nor the new table: $(od -c "$file" | head -8)"
    return 1
  fi
}

kills=0
before=0
mid_save=0
after=0
failures=0
# Round 0 kills a varied moment after the Enter, from before the key arrives to
# long after a slow save; round 1 a varied moment after the save has begun, so
# that kills land in its writes, its flush, its close and its rename.
after_enter=(0 0.0003 0.0007 0.001 0.0015 0.002 0.003 0.004 0.006 0.01 0.02 0.04)
in_save=(0 0 0 0.00001 0.00002 0.00003 0.00005 0.00007 0.0001 0.00015 0.0002 0.0005)
in_slow_save=(0 0.0005 0.001 0.002 0.003 0.004 0.005 0.006 0.007 0.008 0.01 0.014)
rounds=3
if ! command -v strace > /dev/null; then
  echo "note: no strace, so no kills between the writes of a save"
  rounds=2
fi
for ((round = 0; round < rounds; ++round)); do
  first=$((round * instances))
  for ((i = first; i < first + instances; ++i)); do prepare_instance "$i"; done
  for ((i = first; i < first + instances; ++i)); do reach_name_entry "$i"; done
  for ((i = first; i < first + instances; ++i)); do
    if ((round == 0)); then
      delay=${after_enter[i - first]}
      enter_and_kill "$i" "$delay"
      echo "$delay s after the Enter" > "$base/game-$i/moment"
    elif ((round == 1)); then
      delay=${in_save[i - first]}
      enter_and_kill_in_save "$i" "$delay"
      echo "$delay s into the save" > "$base/game-$i/moment"
    else
      delay=${in_slow_save[i - first]}
      enter_and_kill_in_slow_save "$i" "$delay"
      echo "$delay s into a save slowed by strace" > "$base/game-$i/moment"
    fi
  done
  for ((i = first; i < first + instances; ++i)); do
    ((++kills))
    moment=$(< "$base/game-$i/moment")
    if ! outcome=$(classify "$i"); then
      echo "$outcome (killed $moment)"
      ((++failures))
      continue
    fi
    echo "game-$i: killed $moment: $outcome"
    case $outcome in
      before) ((++before)) ;;
      mid-save*) ((++mid_save)) ;;
      after) ((++after)) ;;
    esac
  done
done

echo "outcomes: $before before the save, $mid_save mid-save, $after after the rename"
echo "kill during save: $kills kills, $((mid_save + after)) of them mid-save or later, $failures failures"
((failures == 0)) || exit 1
((before + mid_save + after == kills)) || fail "not every kill was sorted"
# With the writes held up most kills land inside the save; none there means the
# save no longer goes through a temporary file beside the score file.
((rounds < 3 || mid_save > 0)) || fail "no kill caught a save in progress"
echo "PASS"
