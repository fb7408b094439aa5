#!/usr/bin/env bash
# A storm of 100 resizes during play, between 60x20 (too small), 80x25 and
# 120x40, with keys the game reads and drops typed in between: the game keeps
# running, the picture centred in 120x40 and back at 80x25 is cell for cell
# (colours included) the one before the storm, and the game still plays.
source "$(dirname "$0")/../support/tmux.sh"

resize() { tm resize-window -t "$session" -x "$1" -y "$2"; }
# The whole pane with its colours and attributes.
picture() { tm capture-pane -e -p -t "$session"; }
# Rows 9 to 32, columns 21 to 100 of a 120x40 terminal, without colours:
# the picture's 24 rows (its last row stays blank in this game) centred.
centred_part() {
  local line
  tm capture-pane -p -t "$session" | sed -n '9,32p' | while IFS= read -r line; do
    line=${line:20:80}
    echo "${line%"${line##*[! ]}"}"
  done
}
plain() { tm capture-pane -p -t "$session" | sed 's/ *$//'; }
same_picture() { [[ $(picture) == "$before" ]]; }
centred_picture_matches() { [[ $(centred_part) == "$before_plain" ]] && row_is_blank 8 && row_is_blank 33; }
# Polls the check for up to the given seconds (times patience); false when it never holds.
wait_until_quiet() {
  local deadline=$((SECONDS + $1 * patience))
  until "${@:2}"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

start_terminal 80 25
launch
wait_until 30 "the bank line" shows 2 39 "$(bank_line)"
# Out of the bank and three steps right: the miner stands on the surface row at column 30.
tm send-keys -t "$session" Down Right Right Right
wait_until 5 "the miner at column 30" shows 3 59 "♦"
# The picture is whole once it stands still between two looks.
last_picture=""
standing_still() {
  local now
  now=$(picture)
  [[ $now == "$last_picture" ]] && return 0
  last_picture=$now
  sleep 0.3
  return 1
}
wait_until 5 "a picture that stands still" standing_still
before=$(picture)
before_plain=$(plain | head -24)
row_is_blank 25 || fail "row 25 of the 80x25 terminal is not blank"

sizes=("60 20" "80 25" "120 40")
failures=0
# First 50 resizes one by one, a dropped key after every fifth.
for step in $(seq 50); do
  read -r columns rows <<< "${sizes[RANDOM % 3]}"
  resize "$columns" "$rows"
  ((step % 5 == 0)) && tm send-keys -t "$session" x
done
kill -0 "$game_pid" 2> /dev/null || fail "the game ended during the resize storm"
resize 120 40
if ! wait_until_quiet 5 centred_picture_matches; then
  echo "FAIL: after the first storm the 120x40 terminal does not show the picture centred"
  diff <(echo "$before_plain") <(centred_part) | head -20
  ((++failures))
fi
# Then 50 in one burst: one tmux command list, no pause between them.
burst=()
for step in $(seq 50); do
  read -r columns rows <<< "${sizes[RANDOM % 3]}"
  burst+=(resize-window -t "$session" -x "$columns" -y "$rows" \;)
done
tm "${burst[@]}"
kill -0 "$game_pid" 2> /dev/null || fail "the game ended during the burst of resizes"
resize 80 25
if ! wait_until_quiet 5 same_picture; then
  echo "FAIL: after the storm the 80x25 picture differs from the one before"
  diff <(echo "$before") <(picture) | head -20
  ((++failures))
fi
echo "resize storm: 100 resizes, $failures failures"
((failures == 0)) || fail "$failures failures"

# Still in play: a step right moves the miner to column 31.
tm send-keys -t "$session" Right
wait_until 5 "the miner at column 31 after the storm" shows 3 61 "♦"
tm send-keys -t "$session" Escape
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
echo "PASS"
