#!/usr/bin/env bash
# Two real games in one directory, both ending with a score that enters the
# table, their Enters sent at the same moment: each save reads the table on
# disk again under the lock and merges its entry into it, so both names are in
# the file every time, byte for byte as the game writes such a table. Pairs of
# games run side by side on one tmux server, each pair in its own directory.
source "$(dirname "$0")/../support/tmux.sh"
many_games

pairs=6
batches=3
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
old_table=(400 AAA 300 BBB 200 CCC 100 DDD 50 EEE)

cell_shows() { shows "$1" $((2 * $2 - 1)) "$(doubled "$3")"; }
name_of() { echo "p${letters[$1]}$2"; }

# The pair's directory with the old table, the two tables that both saves can
# leave (the first to save ranks above the equal second), and both games.
prepare_pair() {
  local pair=$1 dir=$base/pair-$1 a b
  a=$(name_of "$pair" a) b=$(name_of "$pair" b)
  mkdir -p "$dir/ab" "$dir/ba"
  "$tool" "$dir" "${old_table[@]}" || fail "cannot write the old table"
  "$tool" "$dir/ab" 500 "${a^^}" 500 "${b^^}" "${old_table[@]:0:6}" || fail "cannot write a merged table"
  "$tool" "$dir/ba" 500 "${b^^}" 500 "${a^^}" "${old_table[@]:0:6}" || fail "cannot write a merged table"
  for side in a b; do
    tm new-session -d -s "game-$pair-$side" -x 80 -y 25 "cd $dir && env -i PATH=$PATH TERM=tmux-256color LANG=C.UTF-8 \
      bash -c 'echo \$\$ > pid-$side; exec $binary $table_option' 2> stderr-$side; echo \$? > status-$side"
  done
}

# on_both PAIR COMMAND...: the command for game a, then for game b, with the
# session set and the side as its last argument.
on_both() {
  local pair=$1 side
  shift
  for side in a b; do
    session=game-$pair-$side
    "$@" "$side"
  done
}

leave_bank() {
  wait_until 40 "the bank line in $session" shows 2 39 "$(bank_line)"
  tm send-keys -t "$session" Escape
}
type_name() {
  wait_until 10 "the invitation in $session" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
  tm send-keys -t "$session" -l "$(name_of "$1" "$2")"
  wait_until 10 "the typed name in $session" cell_shows 10 11 "$(name_of "$1" "$2")"
}
answer_no() {
  wait_until 10 "the play-again prompt in $session" cell_shows 23 1 "KONEC HRY"
  tm send-keys -t "$session" n
}
exited() { wait_until 10 "the exit of $session" test -s "$base/pair-$1/status-$2"; }

# Both Enters at once, each from its own tmux client.
enter_together() {
  local pair=$1
  tm send-keys -t "game-$pair-a" Enter &
  tm send-keys -t "game-$pair-b" Enter &
  wait
}

# Prints what is wrong with the pair's directory, if anything.
check_pair() {
  local pair=$1 dir=$base/pair-$1 side
  for side in a b; do
    [[ $(< "$dir/status-$side") == 0 ]] || echo "game $side ended with status $(< "$dir/status-$side")"
    [[ ! -s $dir/stderr-$side ]] || echo "game $side: stderr: $(head -c 2000 "$dir/stderr-$side")"
  done
  if ! cmp -s "$dir/MORVIDAN.SCR" "$dir/ab/MORVIDAN.SCR" && ! cmp -s "$dir/MORVIDAN.SCR" "$dir/ba/MORVIDAN.SCR"; then
    echo "the file does not hold both winners: $(od -c "$dir/MORVIDAN.SCR" | head -8)"
  fi
  local beside
  beside=$(find "$dir" -maxdepth 1 -name 'MORVIDAN.SCR?*' ! -name MORVIDAN.SCR.lock)
  [[ -z $beside ]] || echo "left beside the table: $beside"
}

rounds=0
failures=0
for ((batch = 0; batch < batches; ++batch)); do
  first=$((batch * pairs))
  for ((p = first; p < first + pairs; ++p)); do prepare_pair "$p"; done
  for ((p = first; p < first + pairs; ++p)); do on_both "$p" leave_bank; done
  for ((p = first; p < first + pairs; ++p)); do on_both "$p" type_name "$p"; done
  for ((p = first; p < first + pairs; ++p)); do enter_together "$p"; done
  for ((p = first; p < first + pairs; ++p)); do on_both "$p" answer_no; done
  for ((p = first; p < first + pairs; ++p)); do on_both "$p" exited "$p"; done
  for ((p = first; p < first + pairs; ++p)); do
    ((++rounds))
    problems=$(check_pair "$p")
    if [[ -n $problems ]]; then
      echo "FAIL: pair $p: $problems"
      ((++failures))
    fi
  done
done
echo "two games at once: $rounds pairs, both winners kept in $((rounds - failures)), $failures failures"
((failures == 0)) || exit 1
echo "PASS"
