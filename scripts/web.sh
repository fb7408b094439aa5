#!/usr/bin/env bash
# The game's web page: `web.sh build` builds it into build-web/site (Emscripten's
# own CMake build of the same sources); `web.sh serve [--port N]` builds it and
# serves that folder on http://127.0.0.1:8642/ (or port N) until Ctrl+C.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
site="$here/build-web/site"
usage="usage: ./play --web [--port N]   (N from 1 to 65535)"

build_page() {
  ensure_packages cmake ninja-build emscripten libsdl2-gfx-dev
  local first=""
  [[ -s $site/morvidan.wasm ]] || first=" (a minute or so the first time)"
  printf 'Building the web page in %s%s ... ' "$here/build-web" "$first" >&2
  local log
  log="$(mktemp)"
  # emcc's JavaScript optimiser needs the acorn module of Debian's node packages.
  if ! { NODE_PATH=/usr/share/nodejs emcmake cmake -S "$here" -B "$here/build-web" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DMORVIDAN_WERROR=ON && cmake --build "$here/build-web" -j4; } > "$log" 2>&1; then
    echo "failed:" >&2
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  echo "done." >&2
}

refuse() {
  echo "./play --web: $1" >&2
  echo "$usage" >&2
  exit 2
}

# The port of `serve [--port N]`, checked before anything is built.
read_port() {
  port=8642
  local given=""
  while (($# > 0)); do
    case "$1" in
      --port)
        [[ -z $given ]] || refuse "--port given twice"
        (($# > 1)) || refuse "--port needs a number"
        given=$2
        shift 2
        ;;
      --port=*)
        [[ -z $given ]] || refuse "--port given twice"
        given=${1#--port=}
        shift
        ;;
      -*) refuse "unknown option '$1'" ;;
      *) refuse "unexpected argument '$1' (a port is given as --port N)" ;;
    esac
  done
  [[ -z $given ]] && return
  [[ $given =~ ^[0-9]{1,5}$ ]] && ((10#$given >= 1 && 10#$given <= 65535)) ||
    refuse "the port must be a number from 1 to 65535, not '$given'"
  port=$((10#$given))
}

case "${1:-}" in
  build) build_page ;;
  serve)
    read_port "${@:2}"
    python3 "$here/scripts/serve.py" --free "$port" || exit 1
    build_page
    exec python3 "$here/scripts/serve.py" "$site" "$port"
    ;;
  *) echo "usage: web.sh build | serve [--port N]" >&2; exit 2 ;;
esac
