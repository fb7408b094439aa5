#!/usr/bin/env bash
# Two real games in one directory, both ending with a score that enters the
# table, their Enters sent at the same moment: each save reads the table on
# disk again under the lock and merges its entry into it, so both names are in
# the file every time, byte for byte as the game writes such a table. Pairs of
# games run side by side on one tmux server, each pair in its own directory.
source "$(dirname "$0")/../terminal/tmux_support.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"
base=$work
trap 'work=$base; finish' EXIT
# The games' terminals close when they end; this one keeps the server up.
tm new-session -d -s keeper -x 80 -y 25 "cat"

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
      bash -c 'echo \$\$ > pid-$side; exec $binary' 2> stderr-$side; echo \$? > status-$side"
  done
}

# Both games of the pair up to the name entry with the name typed.
reach_name_entry() {
  local pair=$1 side
  for side in a b; do
    session=game-$pair-$side
    wait_until 40 "the bank line in $session" shows 2 39 "$(bank_line)"
    tm send-keys -t "$session" Escape
  done
  for side in a b; do
    session=game-$pair-$side
    wait_until 10 "the invitation in $session" cell_shows 23 1 "Gratuluji ! - Napis sve jmeno."
    tm send-keys -t "$session" -l "$(name_of "$pair" "$side")"
    wait_until 10 "the typed name in $session" cell_shows 10 11 "$(name_of "$pair" "$side")"
  done
}

# Both Enters at once, each from its own tmux client.
enter_together() {
  local pair=$1
  tm send-keys -t "game-$pair-a" Enter &
  tm send-keys -t "game-$pair-b" Enter &
  wait
}

quit_both() {
  local pair=$1 dir=$base/pair-$1 side
  for side in a b; do
    session=game-$pair-$side
    wait_until 10 "the play-again prompt in $session" cell_shows 23 1 "KONEC HRY"
    tm send-keys -t "$session" n
  done
  for side in a b; do
    session=game-$pair-$side
    wait_until 10 "the exit of $session" test -s "$dir/status-$side"
  done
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
  for ((p = first; p < first + pairs; ++p)); do reach_name_entry "$p"; done
  for ((p = first; p < first + pairs; ++p)); do enter_together "$p"; done
  for ((p = first; p < first + pairs; ++p)); do quit_both "$p"; done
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
