# Shared by the tmux tests of the real binary; sourced with the build directory as $1.
# shellcheck disable=SC2034,SC2016  # variables for the sourcing scripts; literal shell text typed into the pane
set -u
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
binary=$build/morvidan
[[ -x $binary ]] || { echo "FAIL: no executable $binary"; exit 1; }
command -v tmux > /dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
export LC_ALL=C.UTF-8  # so that bash counts characters, not bytes, in the captured rows
work=$(mktemp -d)
# Every test gives the game its table: MORVIDAN.SCR in the current directory,
# never the player's own data folder.
table_option="--scores MORVIDAN.SCR"
socket="morvidan-test-$$-$RANDOM"
session=game

tm() { tmux -L "$socket" -f /dev/null "$@"; }
finish() {
  local socket_path
  socket_path=$(tm display -p '#{socket_path}' 2> /dev/null)
  tm kill-server 2> /dev/null
  [[ -n $socket_path ]] && rm -f "$socket_path"
  rm -rf "$work"
}
trap finish EXIT

# For a script with a terminal per game: the fixture tool ($tool), the work
# directory kept as $base for the cleanup while $work points at one game, and
# a session that keeps the server (and so the removal of its socket at the
# end) alive while the games' terminals come and go.
many_games() {
  tool=$build/score_file
  [[ -x $tool ]] || fail "no executable $tool"
  base=$work
  trap 'work=$base; finish' EXIT
  tm new-session -d -s keeper -x 80 -y 25 "cat"
}

# run_cases WHAT NAME...: case_NAME (dashes as underscores) in a subshell for
# each; prints the count and fails when any case failed.
run_cases() {
  local what=$1 name checked=0 failures=0
  shift
  for name in "$@"; do
    if (case_"${name//-/_}"); then
      echo "ok: $name"
    else
      ((++failures))
    fi
    ((++checked))
  done
  echo "$what: $checked cases, $failures failures"
  ((failures == 0)) || exit 1
}

fail() {
  echo "FAIL: $*"
  echo "--- the terminal:"
  tm capture-pane -p -t "$session" 2> /dev/null
  exit 1
}

# A plain shell in a terminal of the given size.
start_terminal() {
  local columns=$1 rows=$2
  tm new-session -d -s "$session" -x "$columns" -y "$rows" \
    "env -i PATH=$PATH HOME=$work TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
  wait_until 5 "a shell prompt" shell_ready
}
shell_ready() { [[ $(tm capture-pane -p -t "$session") == *'$'* ]]; }

# Runs the game from the shell, noting the terminal's settings before and after,
# its pid and its exit status.
launch() {
  rm -f "$work/status" "$work/pid"
  tm send-keys -t "$session" "cd $work && stty -g > before; bash -c 'echo \$\$ > pid; exec \"\$0\" $table_option' $binary; echo \$? > status; stty -g > after" Enter
  wait_until 5 "the game to start" test -s "$work/pid"
  game_pid=$(< "$work/pid")
  launched_at=$(date +%s.%N)
}

# A time limit ends a test whose game hangs; it does not time the game. Every
# limit is stretched by this factor, so that a busy or a two-core machine,
# and a sanitizer build, still pass.
patience=${MORVIDAN_TEST_PATIENCE:-6}

# wait_until SECONDS DESCRIPTION COMMAND...: polls the command every tenth of a
# second for up to SECONDS x patience.
wait_until() {
  local seconds=$(($1 * patience)) what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "no $what within $seconds s"
    sleep 0.1
  done
}

pane_row() { tm capture-pane -p -t "$session" | sed -n "${1}p"; }
# shows ROW COLUMN TEXT: the text stands in the terminal at that row and column (1-based).
shows() {
  local line
  line=$(pane_row "$1")
  [[ ${line:$2-1:${#3}} == "$3" ]]
}
# The text as the 40-column screens show it: every cell two terminal columns wide.
doubled() { sed 's/./& /g; s/ $//' <<< "$1"; }
row_is_blank() { [[ -z $(pane_row "$1" | tr -d ' ') ]]; }
bank_line() { doubled "BANKA:[♦]"; }

ended() { test -s "$work/status"; }
expect_status() {
  wait_until 5 "exit of the game" ended
  local status
  status=$(< "$work/status")
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}

# The terminal after the game: the same line settings, the cursor visible, the
# main screen back, and a shell that echoes and runs what is typed.
expect_usable_terminal() {
  wait_until 5 "terminal settings after the game" test -s "$work/after"
  cmp -s "$work/before" "$work/after" || fail "stty settings changed: $(< "$work/before") / $(< "$work/after")"
  [[ $(tm display -p -t "$session" '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
  [[ $(tm display -p -t "$session" '#{alternate_on}') == 0 ]] || fail "alternate screen left on"
  rm -f "$work/after"
  tm send-keys -t "$session" 'echo usable-$((6 * 7))' Enter
  wait_until 5 "shell echo after the game" pane_contains "usable-42"
  wait_until 5 "typed command echoed" pane_contains 'echo usable-$((6 * 7))'
}
pane_contains() { [[ $(tm capture-pane -p -t "$session") == *"$1"* ]]; }

# What the game writes to its terminal, kept whole from now on (tmux
# pipe-pane): a screen that stands only for a moment is in it however late a
# capture comes.
record_output() {
  : > "$work/output"
  tm pipe-pane -t "$session" -O "cat >> $work/output"
}
output_size() { stat -c %s "$work/output"; }
# The text written since byte OFFSET of the output, without escape sequences,
# control codes and blanks: text drawn in pieces reads as one word.
output_text_since() {
  tail -c "+$(($1 + 1))" "$work/output" |
    perl -0777 -pe 's/\e\[[0-?]*[ -\/]*[@-~]//g; s/\e\][^\a\e]*(\a|\e\\)//g; s/\e[()#].//g; s/\e.//g; s/[\x00-\x20]//g'
}
# written_since OFFSET TEXT: the text (blanks left out) was written since the offset.
written_since() { [[ $(output_text_since "$1") == *"${2// /}"* ]]; }

# CPU time of the process: user + system in clock ticks (/proc/PID/stat), and
# nanoseconds on a CPU as the scheduler counts them (/proc/PID/schedstat).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cpu_nanoseconds() { awk '{ print $1 }' "/proc/$1/schedstat"; }

# Bytes typed as they are: send_text TEXT (no key names), send_hex BYTE...
send_text() { tm send-keys -t "$session" -l "$1"; }
send_hex() { tm send-keys -t "$session" -H "$@"; }
# cells ROW FIRST COUNT: the glyphs of the 40-column screen's cells, one per cell.
cells() {
  local line column text=""
  line=$(pane_row "$1")
  for ((column = $2; column < $2 + $3; column++)); do text+=${line:2*column-2:1}; done
  printf '%s' "$text"
}
# holds_within SECONDS COMMAND...: like wait_until, but returns false at the time-out.
holds_within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
# The first row from 5 down with earth in columns 33 and 32 beside the shaft,
# in a fresh field: nothing is dug yet, so a cell without rock or a deposit
# is earth. 0 when there is none.
earth_row_beside_shaft() {
  local row
  for row in $(seq 5 22); do
    if [[ $(cells "$row" 33 1) == " " && $(cells "$row" 32 1) == " " ]]; then
      echo "$row"
      return
    fi
  done
  echo 0
}
