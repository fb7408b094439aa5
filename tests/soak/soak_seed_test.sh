#!/usr/bin/env bash
# The replay of one soak seed: the same games as the shard that played the
# seed, their figures in one line, status 0 when every turn kept the rules;
# anything but one number is refused with the usage, status 2.
set -u
tool=$(realpath "${1:?usage: $0 BUILD_DIR}")/soak_seed
[[ -x $tool ]] || { echo "FAIL: no executable $tool"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }

out=$("$tool" 7) || fail "seed 7: status $?: $out"
[[ $out =~ ^"seed 7: 10 games, "[0-9]+" turns, ".*" 0 failures" ]] || fail "seed 7: $out"
echo "ok: $out"
for given in "" x 7x "7 8" -1; do
  # shellcheck disable=SC2086  # "7 8" is meant as two arguments
  "$tool" $given > /dev/null 2> err
  status=$?
  ((status == 2)) && grep -q "^usage: soak_seed SEED" err || fail "soak_seed '$given': status $status: $(< err)"
  rm -f err
done
echo "ok: anything but one seed is refused"
echo "PASS"
