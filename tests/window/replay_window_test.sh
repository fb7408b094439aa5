#!/usr/bin/env bash
# A recording replayed in a real window on Xvfb: the title says it is a
# replay and how fast, Space pauses and resumes it, + doubles the speed, and
# it ends by itself with status 0.
set -u
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
source "$(dirname "$0")/xvfb.sh"
recording=$(realpath "$(dirname "$0")/../recordings/escape.mvr")

titled() { xdotool search --name "^morvidan - REPLAY escape.mvr  $1" > /dev/null 2>&1; }
wait_for_title() {
  local deadline=$((SECONDS + 10 * patience))
  until titled "$1"; do
    running "$player" || fail "the replay ended while waiting for the title '$1'"
    ((SECONDS < deadline)) || fail "no title 'REPLAY escape.mvr  $1' within $((10 * patience)) s"
    sleep 0.1
  done
  window=$(xdotool search --name "^morvidan - REPLAY" | head -1)
}

start_display
SDL_AUDIODRIVER=dummy "$game" --replay "$recording" 2> "$work/game.err" &
player=$!
wait_for_title x1
xdotool key --window "$window" space
wait_for_title paused
xdotool key --window "$window" space
wait_for_title x1
xdotool key --window "$window" plus
wait_for_title x2
for _ in $(seq $((60 * patience * 10))); do running "$player" || break; sleep 0.1; done
running "$player" && fail "the replay still runs"
status=0
wait "$player" || status=$?
player=""
((status == 0)) || fail "the replay ended with status $status"
[[ ! -s $work/game.err ]] || fail "stderr: $(< "$work/game.err")"
echo "PASS"
