# Sourced by ./play and ./run-tests: makes sure the Debian packages they need are installed.
# As root it names what is missing and installs it with apt-get, whose own
# lines show the download and disk sizes and the progress; otherwise it names
# the packages and stops.

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Please install these Debian packages first: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]} with apt-get, which names what they depend on and the sizes to download and install:"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

build_packages=(g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libsdl2-gfx-dev)
