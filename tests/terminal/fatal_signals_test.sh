#!/usr/bin/env bash
# Every signal that ends the game from outside, sent in play under dash (a
# shell that does not put the line settings back itself): the status is 128 +
# the signal, the line settings are those from before, the cursor is
# visible, the main screen is back, nothing is on stderr. One terminal per
# signal, started together so that the calibrations overlap.
source "$(dirname "$0")/../support/tmux.sh"
base=$work
trap 'work=$base; finish' EXIT

signals=(PIPE USR1 USR2 ALRM XCPU XFSZ VTALRM)
for name in "${signals[@]}"; do
  mkdir "$base/$name"
  tm new-session -d -s "$name" -x 80 -y 25 \
    "cd $base/$name && env -i PATH=$PATH HOME=$base TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' dash -i"
done
for name in "${signals[@]}"; do
  session=$name
  wait_until 5 "a dash prompt in $name" shell_ready
  tm send-keys -t "$name" "stty -g > before; bash -c 'echo \$\$ > pid; exec $binary $table_option' 2> stderr; echo \$? > status; stty -g > after" Enter
done

failures=0
for name in "${signals[@]}"; do
  if (
    session=$name
    work=$base/$name
    wait_until 5 "the game to start" test -s "$work/pid"
    game_pid=$(< "$work/pid")
    wait_until 60 "the bank line" shows 2 39 "$(bank_line)"
    tm send-keys -t "$session" Down
    wait_until 5 "the miner out of the bank" shows 3 53 "♦"
    kill -"$name" "$game_pid"
    expect_status $((128 + $(kill -l "$name")))
    expect_usable_terminal
    [[ ! -s $work/stderr ]] || fail "stderr: $(head -c 2000 "$work/stderr")"
  ); then
    echo "ok: SIG$name"
  else
    ((++failures))
  fi
done
echo "fatal signals: ${#signals[@]} signals under dash, $failures failures"
((failures == 0)) || exit 1
echo "PASS"
