#!/usr/bin/env bash
# The web page in a headless Chromium: builds the page, then runs web_test.py,
# captions_test.py and recordings_test.py against it with the build's tools for
# the expected pixels and tables and its morvidan for --verify.
set -euo pipefail
build=$(cd "${1:?usage: web_test.sh BUILD_DIRECTORY}" && pwd)
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
for tool in model_picture score_file morvidan; do
  [[ -x "$build/$tool" ]] || { echo "no $build/$tool"; exit 1; }
done
"$repo/scripts/web.sh" build
# The code a player loads stays under 120,000 bytes: the replay's program
# comes only with a recording.
wasm_bytes=$(stat -c %s "$repo/build-web/site/morvidan.wasm")
if ((wasm_bytes >= 120000)); then
  echo "FAIL: morvidan.wasm is $wasm_bytes bytes, not under 120,000"
  exit 1
fi
echo "ok: morvidan.wasm $wasm_bytes bytes, under 120,000; morvidan-replay.wasm $(stat -c %s "$repo/build-web/site/morvidan-replay.wasm")"
# Debian's Python, which has the WebSocket client. Then the page's captions
# and what a screen reader gets from it, and its recordings against the
# desktop's morvidan --verify, against the same build.
/usr/bin/python3 "$here/web_test.py" "$repo/build-web/site" "$build"
/usr/bin/python3 "$here/captions_test.py" "$repo/build-web/site" "$build"
exec /usr/bin/python3 "$here/recordings_test.py" "$repo/build-web/site" "$build"
