# Sourced after tmux.sh by the tests that walk the miner in the real game:
# the screen read cell by cell, a path to the nearest deposit, and the way
# from the bank down the lift into the field.
# shellcheck disable=SC2034  # variables for the sourcing scripts

# The character of screen cell (row, column): every cell is two terminal columns.
declare -a pane
capture() { mapfile -t pane < <(tm capture-pane -p -t "$session"); }
cell() { local line=${pane[$1 - 1]}; echo "${line:2*$2-2:1}"; }
walkable() { (($1 >= 5 && $1 <= 22 && $2 >= 3 && $2 <= 33)) && [[ $(cell "$1" "$2") == " " ]]; }

miner_at() {
  capture
  [[ $(cell "$1" "$2") == "♦" ]]
}

miner_row=0 miner_col=0
# The keys of a shortest path over earth and open cells from the miner into the
# nearest deposit at most 20 steps away (searched breadth first, so rock, water
# and the other deposits are walked around), which the starting money pays for
# three times over. Sets deposit_row, deposit_col and chosen; fails when no
# deposit is that near.
choose_deposit() {
  local -A came=()
  local start=$((miner_row * 40 + miner_col)) depth here step next row column
  local -a queue=("$start") further
  came[$start]=start
  capture
  for ((depth = 0; depth < 20 && ${#queue[@]}; depth++)); do
    further=()
    for here in "${queue[@]}"; do
      for step in Up Down Left Right; do
        case $step in
          Up) next=$((here - 40)) ;;
          Down) next=$((here + 40)) ;;
          Left) next=$((here - 1)) ;;
          Right) next=$((here + 1)) ;;
        esac
        [[ -z ${came[$next]:-} ]] || continue
        row=$((next / 40)) column=$((next % 40))
        ((row >= 5 && row <= 22 && column >= 3 && column <= 33)) || continue
        if [[ $(cell "$row" "$column") == "." ]]; then
          came[$next]="$here $step"
          deposit_row=$row deposit_col=$column
          chosen=()
          while [[ ${came[$next]} != start ]]; do
            read -r next step <<< "${came[$next]}"
            chosen=("$step" "${chosen[@]}")
          done
          return 0
        fi
        walkable "$row" "$column" || continue
        came[$next]="$here $step"
        further+=("$next")
      done
    done
    queue=("${further[@]}")
  done
  return 1
}

# Out of the bank, along the surface row into the cage, down to a row with
# earth beside the shaft and out; the miner then stands at (miner_row, miner_col).
into_the_field() {
  tm send-keys -t "$session" Right
  wait_until 5 "the miner out of the bank" miner_at 3 27
  exit_row=0
  for row in 13 14 15 16 17 18 19 20 21 22 12 11 10 9 8 7 6 5; do
    if walkable "$row" 33; then
      exit_row=$row
      break
    fi
  done
  ((exit_row)) || fail "no earth beside the shaft"
  tm send-keys -t "$session" Right Right Right Right Right Right Right
  wait_until 5 "the miner in the cage" miner_at 3 35
  for _ in $(seq 4 "$exit_row"); do tm send-keys -t "$session" Down; done
  wait_until 5 "the cage at row $exit_row" miner_at "$exit_row" 35
  tm send-keys -t "$session" Left
  wait_until 5 "the miner out of the cage" miner_at "$exit_row" 33
  miner_row=$exit_row miner_col=33
}

spring_at_deposit() {
  capture
  [[ $(cell "$deposit_row" "$deposit_col") == "%" ]]
}

# Where the miner stands after the chosen path: the steps before the last one
# brought him next to the deposit.
beside_the_deposit() {
  local last=$((${#chosen[@]} - 1))
  miner_row=$deposit_row miner_col=$deposit_col
  case ${chosen[last]} in
    Up) miner_row=$((deposit_row + 1)) ;;
    Down) miner_row=$((deposit_row - 1)) ;;
    Left) miner_col=$((deposit_col + 1)) ;;
    Right) miner_col=$((deposit_col - 1)) ;;
  esac
}

# Finds the miner in the digging area, after an event that may have moved him.
find_miner() {
  local row column
  capture
  for ((row = 5; row <= 22; row++)); do
    for ((column = 3; column <= 33; column++)); do
      [[ $(cell "$row" "$column") == "♦" ]] || continue
      miner_row=$row miner_col=$column
      return 0
    done
  done
  return 1
}
