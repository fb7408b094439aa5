#!/usr/bin/env bash
# `cmake --install` of a build into a temporary DESTDIR with the prefix /usr,
# as a packager runs it: the tree holds what a Unix game ships, the desktop
# entry and the AppStream data validate, the manual page renders without a
# warning, the icons are the miner's glyph at every size, the version is the
# same everywhere, and the installed programs answer --help, --version and an
# unknown option without drawing anything or making any folder.
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in desktop-file-validate appstreamcli mandoc groff man identify convert dpkg-parsechangelog; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null 2> "$work/install.err" ||
  fail "install: $(cat "$work/install.err")"
id=io.github.morvidan.morvidan
expected=(
  usr/bin/morvidan usr/bin/morvidan-sdl usr/share/man/man6/morvidan.6.gz usr/share/man/man6/morvidan-sdl.6.gz
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  usr/share/doc/morvidan/copyright usr/share/doc/morvidan/changelog.gz
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/morvidan.png"); done
(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) > "$work/tree"
printf '%s\n' "${expected[@]}" | sort > "$work/expected"
diff "$work/expected" "$work/tree" > "$work/tree.diff" || fail "the installed tree differs: $(cat "$work/tree.diff")"
for program in morvidan morvidan-sdl; do [[ -x $root/usr/bin/$program ]] || fail "$program is not executable"; done
[[ $(readlink "$root/usr/share/man/man6/morvidan-sdl.6.gz") == morvidan.6.gz ]] || fail "morvidan-sdl has not the page"
echo "ok: ${#expected[@]} files installed"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=morvidan-sdl' "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start the window"
grep -qx 'Icon=morvidan' "$root/usr/share/applications/$id.desktop" || fail "the desktop entry has not the icon"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" > "$work/appstream" 2>&1 ||
  fail "the AppStream data does not validate: $(cat "$work/appstream")"
echo "ok: desktop entry and AppStream data validate"

man_page=$root/usr/share/man/man6/morvidan.6.gz
mandoc -T lint -W warning "$man_page" > "$work/lint" 2>&1 || fail "mandoc: $(cat "$work/lint")"
zcat "$man_page" | groff -ww -z -mdoc 2> "$work/groff" || fail "groff failed"
[[ ! -s $work/groff ]] || fail "groff warns: $(cat "$work/groff")"
MANWIDTH=80 man -l "$man_page" > "$work/page" 2> "$work/man.err" || fail "man -l failed"
[[ ! -s $work/man.err ]] || fail "man -l warns: $(cat "$work/man.err")"
for text in "CEKEJ - INICIALIZACE" "PODZEMNI PRAMEN !" "KONEC HRY     Dalsi hra   (A/N):" "MORVIDAN.SCR" \
  "XDG_DATA_HOME" "EXIT STATUS" "Backspace"; do
  grep -qF -- "$text" "$work/page" || fail "the manual page lacks \"$text\""
done
echo "ok: the manual page renders without warnings"

# Every size is the 16-pixel picture scaled by whole numbers: sampled down to
# the glyph's 8x8 cell they are all the same two colours in the same places.
icons=$root/usr/share/icons/hicolor
convert "$icons/16x16/apps/morvidan.png" -sample 8x8 -depth 8 rgb:- > "$work/cell"
for size in "${sizes[@]}"; do
  icon=$icons/${size}x${size}/apps/morvidan.png
  [[ $(identify -format '%wx%h %m' "$icon") == "${size}x${size} PNG" ]] || fail "$icon is not a ${size}x${size} PNG"
  [[ $(convert "$icon" -unique-colors -format '%k' info:) == 2 ]] || fail "$icon is not two colours"
  convert "$icon" -sample 8x8 -depth 8 rgb:- | cmp -s - "$work/cell" || fail "$icon is not the 16-pixel picture scaled"
done
echo "ok: icons at ${sizes[*]} pixels"

version=$(dpkg-parsechangelog -l "$root/usr/share/doc/morvidan/changelog.gz" -S Version 2> /dev/null ||
  zcat "$root/usr/share/doc/morvidan/changelog.gz" | sed -n '1s/^morvidan (\([^)]*\)).*/\1/p')
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream releases lack $version"

# check PROGRAM STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENTS...: run with a
# fresh home, so that any folder it made would show; an empty pattern wants
# nothing at all on that stream.
check() {
  local program=$1 status=$2 out=$3 err=$4
  shift 4
  local home=$work/home actual=0
  rm -rf "$home"
  mkdir "$home"
  (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" ASAN_OPTIONS=detect_leaks=0 \
    "$root/usr/bin/$program" "$@" > "$work/out" 2> "$work/err") || actual=$?
  [[ $actual == "$status" ]] || fail "$program $*: status $actual, expected $status"
  shows "$out" "$work/out" || fail "$program $*: stdout $(cat "$work/out")"
  shows "$err" "$work/err" || fail "$program $*: stderr $(cat "$work/err")"
  [[ -z $(ls -A "$home") ]] || fail "$program $* made $(ls -A "$home")"
}
shows() { if [[ -z $1 ]]; then [[ ! -s $2 ]]; else grep -qE -- "$1" "$2"; fi; }
for program in morvidan morvidan-sdl; do
  check "$program" 0 "^$program $version\$" '' --version
  check "$program" 0 "^Usage: $program \\[--scores FILE\\]" '' --help
  check "$program" 0 "^Winners' table: $work/home/.local/share/morvidan/MORVIDAN.SCR\$" '' --help
  check "$program" 2 '' "^$program: unknown option '--bogus'\$" --bogus
  check "$program" 2 '' "^Usage: $program" --bogus
  check "$program" 2 '' "^$program: option '--scores' needs a file\$" --scores
  check "$program" 2 '' "^$program: unexpected argument 'extra'\$" extra
  [[ $(wc -l < "$work/err") -eq 3 ]] || fail "$program extra: not one line and the usage: $(cat "$work/err")"
done
echo "ok: --help, --version and misuse of both programs, version $version"

# A home where the player cannot make the data folder: the start ends at once
# with the reason, before anything is drawn (so no terminal is needed).
home=$work/locked-home
chmod 755 "$work"  # so that the player may look into it
mkdir -m 555 "$home"
as_player=()
((EUID != 0)) || as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
for program in morvidan morvidan-sdl; do
  status=0
  env -i PATH=/usr/bin:/bin HOME="$home" ASAN_OPTIONS=detect_leaks=0 "${as_player[@]}" "$root/usr/bin/$program" \
    < /dev/null > "$work/out" 2> "$work/err" || status=$?
  [[ $status == 1 ]] || fail "$program in a locked home: status $status, expected 1"
  grep -qx "$program: cannot make the winners' table's folder $home/.local: Permission denied" "$work/err" ||
    fail "$program in a locked home: stderr $(cat "$work/err")"
  [[ ! -s $work/out && -z $(ls -A "$home") ]] || fail "$program in a locked home drew or made something"
done
echo "ok: a home without room for the data folder ends the start with status 1 and the reason"
echo "PASS"
