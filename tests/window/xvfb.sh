# shellcheck shell=bash
# Sourced by the tests of the window game on a virtual X display, after they
# set $build: the work directory, the display, the game's process, the window
# found on it and its screenshots looked at until a state shows.
# shellcheck disable=SC2034,SC2154  # variables for the sourcing scripts; $build is theirs
game="$build/morvidan-sdl"
shots="$build/window-shots"
[[ -x "$game" ]] || { echo "no $game"; exit 1; }
mkdir -p "$shots"
work=$(mktemp -d)
xvfb=""
# A time limit ends a test whose game hangs; stretched, so that a busy machine still passes.
patience=${MORVIDAN_TEST_PATIENCE:-6}
player=""

# Whether the process runs (an exited child stays a zombie until it is waited for).
running() { [[ -r "/proc/$1/stat" && $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) != Z ]]; }

cleanup() {
  if [[ -n "$player" ]] && kill -0 "$player" 2>/dev/null; then kill "$player"; fi
  if [[ -n "$xvfb" ]] && kill -0 "$xvfb" 2>/dev/null; then kill "$xvfb"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -s "$work/game.err" ]] && sed 's/^/  stderr: /' "$work/game.err"
  exit 1
}

# A free display, chosen by the server itself.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  local display
  display=$(head -1 "$work/display")
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
}

# The game's window, looked for until it is there: a search fails at once
# when it meets a window that is gone before it can be read.
find_window() {
  local deadline=$((SECONDS + 10 * patience))
  until window=$(xdotool search --name '^morvidan$' 2> /dev/null | head -1) && [[ -n $window ]]; do
    ((SECONDS < deadline)) || fail "no window within $((10 * patience)) s"
    sleep 0.1
  done
}

# lit IMAGE GEOMETRY: the fraction of pixels in the region brighter than half.
lit() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format '%[fx:mean]' info:; }
# Compares a lit fraction: is VALUE OP LIMIT (awk's comparison).
holds() { awk -v value="$1" -v limit="$3" "BEGIN { exit !(value $2 limit) }"; }

# until_shown SECONDS NAME COLUMNS CHECK...: shoots (the sourcing script's
# shoot NAME COLUMNS) until the check passes or time (x patience) is up.
until_shown() {
  local seconds=$(($1 * patience)) name=$2 columns=$3
  shift 3
  local end=$(( SECONDS + seconds ))
  while (( SECONDS < end )); do
    running "$player" || fail "the game ended early while waiting for $name"
    shoot "$name" "$columns"
    if "$@"; then return 0; fi
    sleep 0.3
  done
  fail "no $name within $seconds s (see $shots/$name.png)"
}

# "n" ends the program with status 0. The window may be gone before the
# key's release is sent: xdotool then fails.
answer_no_and_end() {
  xdotool key --window "$window" n 2>/dev/null || true
  for _ in $(seq 300); do running "$player" || break; sleep 0.1; done
  running "$player" && fail "the game still runs 30 s after n"
  local status=0
  wait "$player" || status=$?
  player=""
  [[ $status -eq 0 ]] || fail "the game ended with status $status"
}
