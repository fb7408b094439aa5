#!/usr/bin/env bash
# The game's web page: `web.sh build` builds it into build-web/site (Emscripten's
# own CMake build of the same sources); `web.sh serve [--port N]` builds it and
# serves that folder on http://127.0.0.1:8642/ (or port N) until Ctrl+C.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/scripts/packages.sh"
site="$here/build-web/site"

build_page() {
  ensure_packages cmake ninja-build emscripten libsdl2-gfx-dev
  # emcc's JavaScript optimiser needs the acorn module of Debian's node packages.
  # emcmake names the command it runs on stderr; the rest of stderr stays.
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$here" -B "$here/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMORVIDAN_WERROR=ON 2> >(grep -v '^configure: ' >&2) > /dev/null
  cmake --build "$here/build-web" -j4 > /dev/null
}

case "${1:-}" in
  build) build_page ;;
  serve)
    port=8642
    if [[ "${2:-}" == --port ]]; then port="${3:?usage: ./play --web [--port N]}"; fi
    [[ "$port" =~ ^[0-9]+$ ]] || { echo "usage: ./play --web [--port N]" >&2; exit 2; }
    build_page
    echo "morvidan is served at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
    ;;
  *) echo "usage: web.sh build | serve [--port N]" >&2; exit 2 ;;
esac
