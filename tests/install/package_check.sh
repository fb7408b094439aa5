#!/usr/bin/env bash
# The Debian package as a player gets it: lintian reports no error (its
# warnings are listed), apt finds every dependency dpkg-shlibdeps named, and
# dpkg installs it into a throw-away root, where morvidan answers --version
# from /usr/games, and removes it again without a file left behind.
# Usage: tests/install/package_check.sh PACKAGE.deb (./package makes it).
set -euo pipefail
deb=$(realpath "${1:?usage: $0 PACKAGE.deb}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || true
grep -v '^running with root privileges' "$work/lintian" | sed 's/^/lintian: /' || true
! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
grep -q '^W: ' "$work/lintian" && echo "lintian: warnings above" || echo "ok: lintian: no errors, no warnings"

[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "not in section games"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6 libsdl2-2.0-0 libstdc++6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
apt-get install --simulate --no-download -qq "$deb" > "$work/apt" 2>&1 || fail "apt cannot install it: $(cat "$work/apt")"
echo "ok: Depends: $depends"

# dpkg's own database in a fresh folder; the package's dependencies are the
# machine's, so they are not checked there.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@"; }
dpkg_root -i "$deb" > "$work/dpkg" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg")"
[[ $(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Status}' morvidan) == "install ok installed" ]] ||
  fail "dpkg does not list morvidan as installed"
version=$(dpkg-deb -f "$deb" Version)
home=$work/home
mkdir "$home"
for program in morvidan morvidan-sdl; do
  [[ $(env -i HOME="$home" "$root/usr/games/$program" --version) == "$program $version" ]] ||
    fail "$root/usr/games/$program --version does not say $version"
done
zcat "$root/usr/share/man/man6/morvidan.6.gz" | grep -q '^\.Dt MORVIDAN 6' || fail "no manual page installed"
echo "ok: installed into a throw-away root; /usr/games/morvidan --version: $version"

dpkg_root -r morvidan > "$work/dpkg" 2>&1 || fail "dpkg -r: $(cat "$work/dpkg")"
left=$(find "$root/usr" -type f 2> /dev/null || true)
[[ -z $left ]] || fail "files left after removal: $left"
[[ -z $(ls -A "$home") ]] || fail "--version made $(ls -A "$home")"
echo "ok: removed, nothing left"
echo "PASS"
