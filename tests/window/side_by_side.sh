# shellcheck shell=bash
# Shared by the window scripts that run several games side by side on one
# virtual X display, one case each; sourced with the build directory as $1.
# Each case has a directory under $work; start_games runs its game there under
# a shell that notes the pid and, once the game ends, its status, and puts its
# window in a place of its own. run_cases then runs run_case NAME in each
# directory, in a subshell, so that a failed check ends that case only.
# shellcheck disable=SC2034  # variables for the sourcing scripts
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIRECTORY}" && pwd)
game=$build/morvidan-sdl
work=$(mktemp -d)
xvfb=""
declare -A player=() windows=()

cleanup() {
  local pid
  for pid in "${player[@]}"; do pkill -P "$pid" 2> /dev/null || true; done
  if [[ -n $xvfb ]]; then kill "$xvfb" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

need() {
  local program
  for program; do [[ -x $program ]] || { echo "FAIL: no $program"; exit 1; }; done
}

# Room for six 960x720 windows, three by two, so that none hides another.
start_display() {
  Xvfb -displayfd 3 -screen 0 2920x1460x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
}

# The window of case NAME's game, looked for until it is there or the game
# has ended: a search fails at once when it meets a window that is gone
# before it can be read (a busy machine makes that likelier), and five
# games starting together on two busy cores take their time.
window_of() {
  local name=$1 pid deadline=$((SECONDS + 20 * ${MORVIDAN_TEST_PATIENCE:-6})) found
  pid=$(< "$work/$name/pid")
  until found=$(xdotool search --all --pid "$pid" --name '^morvidan$' 2> /dev/null | head -1) && [[ -n $found ]]; do
    if [[ -s $work/$name/status ]]; then
      echo "FAIL: $name: the game ended with status $(< "$work/$name/status") before its window was found"
      sed 's/^/  stderr: /' "$work/$name/err"
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "FAIL: $name: no window within $((20 * ${MORVIDAN_TEST_PATIENCE:-6})) s"
      sed 's/^/  stderr: /' "$work/$name/err"
      return 1
    fi
    sleep 0.1
  done
  echo "$found"
}

start_games() {
  local name tile found column row
  for name; do
    (
      cd "$work/$name"
      "$game" --scores MORVIDAN.SCR > out 2> err &
      echo $! > pid
      status=0
      wait $! || status=$?
      echo $status > status
    ) &
    player[$name]=$!
  done
  tile=0
  for name; do
    for _ in $(seq 300); do [[ -s $work/$name/pid ]] && break; sleep 0.1; done
    if ! found=$(window_of "$name"); then
      echo "$found"
      exit 1
    fi
    windows[$name]=$found
    column=$((tile % 3)) row=$((tile / 3))
    xdotool windowmove "${windows[$name]}" $((column * 970)) $((row * 730))
    ((++tile))
  done
}

case_failed() {
  echo "FAIL: $case: $*"
  [[ -s $work/$case/err ]] && sed 's/^/  stderr: /' "$work/$case/err"
  exit 1
}
running() { [[ ! -s status ]]; }
until_true() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    running || case_failed "the game ended while waiting for $what"
    ((SECONDS < deadline)) || case_failed "no $what within $seconds s"
    sleep 0.1
  done
}
# The mean brightness of the case's window, 0 to 1.
brightness() { import -window "$window" -colorspace gray -format '%[fx:mean]' info:; }
brighter_than() { awk -v value="$(brightness)" -v limit="$1" 'BEGIN { exit !(value > limit) }'; }
darker_than() { ! brighter_than "$1"; }
key() { xdotool key --window "$window" "$@"; }
# The brightest pixel of the window's shot, 0 to 1, outside or inside the place
# of the calibration message ("CEKEJ - INICIALIZACE" on row 12 of the
# 80-column screen, in a 960x720 window).
shot() { import -window "$window" shot.png; }
outside_message() { convert shot.png -fill black -draw 'rectangle 340,308 599,351' -colorspace gray -format '%[fx:maxima]' info:; }
inside_message() { convert shot.png -crop 260x44+340+308 +repage -colorspace gray -format '%[fx:maxima]' info:; }
above_half() { awk -v value="$1" 'BEGIN { exit !(value > 0.5) }'; }
# The calibration screen: its message and nothing else.
calibrating() { shot && above_half "$(inside_message)" && ! above_half "$(outside_message)"; }
# A text screen other than the calibration's.
other_text_shown() { shot && above_half "$(outside_message)"; }

# In a case's subshell: its name, game and window for the checks.
enter_case() {
  case=$1
  pid=$(< pid)
  window=${windows[$1]}
}

# Runs run_case in each case's directory with its pid and window; prints the count.
run_cases() {
  local what=$1 name checked=0 failures=0
  shift
  for name; do
    if (cd "$work/$name" && enter_case "$name" && run_case "$name"); then :; else
      ((++failures))
    fi
    ((++checked))
  done
  echo "$what: $checked checked, $failures failures"
  ((failures == 0)) || exit 1
  echo "PASS"
}
