#!/usr/bin/env bash
# ./play --web's command line and its server. Refused with the usage and
# status 2: a bare number, --port without a number, ports 0 and 99999, an
# unknown option, --port twice. A port another program listens on: one line
# naming the port and --port N, status 1, no traceback, nothing built. The
# server (scripts/serve.py) prints the address it really listens on, serves the
# page's files with their types (application/wasm, the manifest's), closes a
# connection that stays silent, and ends on Ctrl+C without a traceback.
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
server=""
listener=""
trap 'kill $server $listener 2> /dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
patience=${MORVIDAN_TEST_PATIENCE:-6}
wait_until() {
  local deadline=$((SECONDS + $1 * patience)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "no $what within $(($1 * patience)) s"
    sleep 0.1
  done
}

# refused ARGUMENTS...: ./play --web with them ends with status 2 and the usage.
refused() {
  "$here/play" --web "$@" > "$work/out" 2> "$work/err"
  local status=$?
  ((status == 2)) || fail "./play --web $*: status $status, expected 2: $(< "$work/err")"
  grep -q "^usage: ./play --web \[--port N\]" "$work/err" || fail "./play --web $*: no usage: $(< "$work/err")"
  [[ ! -s $work/out ]] || fail "./play --web $*: printed $(< "$work/out")"
  echo "ok: ./play --web $* refused: $(head -1 "$work/err")"
}
refused 9000
refused --port
refused --port 0
refused --port 99999
refused --port=65536
refused --bogus
refused --port 8000 --port 8001

# A port in use: a listener of our own holds it.
python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)' > "$work/busy" &
listener=$!
wait_until 10 "the listener's port" test -s "$work/busy"
busy=$(< "$work/busy")
"$here/play" --web --port "$busy" > "$work/out" 2> "$work/err"
status=$?
((status == 1)) || fail "busy port: status $status, expected 1"
[[ $(wc -l < "$work/err") == 1 ]] || fail "busy port: not one line: $(< "$work/err")"
grep -q "port $busy .*--port N" "$work/err" || fail "busy port: $(< "$work/err")"
grep -qi "traceback\|building" "$work/err" "$work/out" && fail "busy port: $(cat "$work/out" "$work/err")"
echo "ok: busy port $busy: $(< "$work/err")"

# The server on a folder of its own, on a port the system picks.
mkdir "$work/site"
echo "<html></html>" > "$work/site/index.html"
printf '\0asm\1\0\0\0' > "$work/site/morvidan.wasm"
echo "{}" > "$work/site/site.webmanifest"
echo "let x;" > "$work/site/page.js"
python3 "$here/scripts/serve.py" "$work/site" 0 > "$work/served" 2> "$work/server-err" &
server=$!
wait_until 10 "the address served" grep -q "http://" "$work/served"
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/served")
[[ -n $url && $url != *":0/" ]] || fail "address printed: $(< "$work/served")"
python3 - "$url" << 'PY' || fail "the files served"
import sys, urllib.request
url = sys.argv[1]
for name, kind in [("", "text/html"), ("morvidan.wasm", "application/wasm"),
                   ("site.webmanifest", "application/manifest+json"), ("page.js", "text/javascript")]:
    with urllib.request.urlopen(url + name, timeout=60) as answer:
        got = answer.headers.get_content_type()
        if got != kind:
            sys.exit(f"{name or 'index'}: {got}, expected {kind}")
print(f"ok: {url} serves the page's files with their types")
PY
# A connection that sends nothing is closed by the server (the wait here only bounds a hang).
python3 - "$url" "$((120 * patience))" << 'PY' || fail "an idle connection"
import socket, sys, urllib.parse
where = urllib.parse.urlparse(sys.argv[1])
idle = socket.create_connection((where.hostname, where.port))
idle.settimeout(float(sys.argv[2]))
try:
    left = idle.recv(1)
except socket.timeout:
    sys.exit("the server kept a silent connection open")
if left:
    sys.exit(f"the server sent {left!r} to a silent connection")
print("ok: a silent connection is closed by the server")
PY
kill -INT "$server"
wait "$server"
status=$?
server=""
((status == 0)) || fail "the server's status after Ctrl+C: $status"
[[ ! -s $work/server-err ]] || fail "the server's stderr: $(< "$work/server-err")"
echo "ok: Ctrl+C ends the server quietly"
echo "PASS"
