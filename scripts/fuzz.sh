#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on
# a copy of its seed corpus. Fails on any crash, hang, leak or sanitizer report.
# Usage: scripts/fuzz.sh [seconds per target, default 60]; a crashing input is
# kept in the build directory (MORVIDAN_FUZZ_BUILD, default build-fuzz).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${MORVIDAN_FUZZ_BUILD:-$here/build-fuzz}"
echo "Building the fuzz targets with clang in $build ..."
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DMORVIDAN_FUZZ=ON -DMORVIDAN_WINDOW=OFF -DBUILD_TESTING=OFF -DMORVIDAN_WERROR=ON >/dev/null
cmake --build "$build" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fuzz NAME: one target on a copy of its seeds; its log says how it went.
fuzz() {
  local name=$1
  local corpus="$work/$name"
  mkdir -p "$corpus"
  cp "$here/tests/fuzz/corpus/${name%_fuzz}/"* "$corpus/"
  (cd "$work" && "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2048 \
     -print_final_stats=1 -artifact_prefix="$build/$name-" "$corpus" > "$work/$name.log" 2>&1)
}

# The targets run side by side: each is one process on one core.
names=()
pids=()
for source in "$here"/tests/fuzz/*_fuzz.cpp; do
  names+=("$(basename "$source" .cpp)")
  fuzz "${names[-1]}" &
  pids+=($!)
done
echo "Fuzzing ${names[*]} side by side for $seconds s ..."
status=0
for index in "${!names[@]}"; do
  name=${names[$index]}
  if ! wait "${pids[$index]}"; then
    echo "$name: FAILED" >&2
    tail -n 40 "$work/$name.log" >&2
    status=1
    continue
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
  echo "$name: $runs executions in ${seconds} s, 0 crashes"
done
exit "$status"
