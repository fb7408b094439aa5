#!/usr/bin/env bash
# What scripts/packages.sh says before it installs: the missing packages by
# name, then apt-get's own lines (the sizes, the progress) passed through, not
# silenced; without root only the names and the command to run, and nothing
# installed. apt-get, dpkg-query and id are stand-ins on PATH that note their
# calls.
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/bin"
cat > "$work/bin/dpkg-query" << 'STUB'
#!/bin/bash
# Installed: only the package named "present".
[[ ${*: -1} == present ]] && echo "install ok installed"
exit 0
STUB
cat > "$work/bin/apt-get" << 'STUB'
#!/bin/bash
echo "apt-get $*" >> "$CALLS"
[[ $1 == install ]] && echo "Need to get 805 MB of archives."
[[ $1 == install ]] && echo "Unpacking emscripten ..."
exit 0
STUB
cat > "$work/bin/id" << 'STUB'
#!/bin/bash
echo "$USER_ID"
STUB
chmod +x "$work/bin/"*

# run_as UID PACKAGE...: ensure_packages as that user; its output in $work/out, its status in $status.
run_as() {
  local uid=$1
  shift
  : > "$work/calls"
  CALLS=$work/calls USER_ID=$uid PATH="$work/bin:$PATH" \
    bash -c 'source "$0/scripts/packages.sh"; ensure_packages "$@"' "$here" "$@" > "$work/out" 2>&1
  status=$?
}

run_as 0 present emscripten chromium
((status == 0)) || fail "status $status as root"
grep -q "emscripten chromium" "$work/out" || fail "the missing packages are not named: $(< "$work/out")"
grep -q "present" "$work/out" && fail "an installed package is named: $(< "$work/out")"
grep -q "Need to get 805 MB" "$work/out" || fail "apt-get's sizes are not shown: $(< "$work/out")"
grep -q "Unpacking emscripten" "$work/out" || fail "apt-get's progress is not shown: $(< "$work/out")"
grep -q -- "-qq\|-q " "$work/calls" && fail "apt-get is silenced: $(< "$work/calls")"
grep -qx "apt-get install -y emscripten chromium" "$work/calls" || fail "apt-get calls: $(< "$work/calls")"
echo "ok: as root the packages are named and apt-get speaks"

run_as 1000 present emscripten
((status == 1)) || fail "status $status without root, expected 1"
grep -q "sudo apt-get install emscripten" "$work/out" || fail "no command to run: $(< "$work/out")"
[[ ! -s $work/calls ]] || fail "apt-get ran without root: $(< "$work/calls")"
echo "ok: without root the command is named and nothing runs"

run_as 0 present
((status == 0)) && [[ ! -s $work/out && ! -s $work/calls ]] || fail "with everything installed: $(< "$work/out")"
echo "ok: nothing said or run when nothing is missing"
echo "PASS"
