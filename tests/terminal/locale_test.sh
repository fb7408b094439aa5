#!/usr/bin/env bash
# The output follows the locale's character set. Under LANG=C the terminal
# receives ASCII only (tmux pipe-pane), the winners' names of bytes 128 to
# 255 included, and the field keeps its shape: walls, the lift cage and the
# miner drawn from the alternate set or as the nearest ASCII, the cage and the
# bottom border apart from rock and walls. An 8-bit xterm
# (+u8) under Xvfb in an ISO-8859-1 locale (made with localedef in a
# private directory, LOCPATH) shows the bank line and the walls in place, as
# the xterm itself prints its screen.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"

bytes() { printf '%b' "$(printf '\\0%03o' $(seq "$1" "$2"))"; }
"$tool" "$work" 9000 "$(bytes 128 153)" 8000 "$(bytes 154 179)" 7000 "$(bytes 180 205)" 6000 "$(bytes 206 231)" \
  5000 "$(bytes 232 255)" || fail "cannot write the score file"

start_terminal 80 25
tm send-keys -t "$session" "export LANG=C" Enter
tm pipe-pane -t "$session" "cat > $work/stream"
launch
wait_until 30 "the bank line" shows 2 39 "$(doubled "BANKA:[")"
for row in 4 12 22; do
  [[ $(cells "$row" 2 1)$(cells "$row" 39 1) == "><" ]] || fail "walls on row $row: $(cells "$row" 1 40)"
done
# Glyphs the field shares with nothing else: the cage (not rock's #), the
# bottom border (not the walls' > and <).
[[ $(cells 3 34 3) == "| |" ]] || fail "the lift cage on row 3 as |: $(cells 3 30 10)"
[[ $(cells 23 2 38) == "$(printf '/\\%.0s' $(seq 19))" ]] || fail "the bottom border as /\\: $(cells 23 1 40)"
tm send-keys -t "$session" Down
# tmux keeps a character of the alternate set as its letter: the diamond is `.
wait_until 5 "the miner (the alternate set's diamond) out of the bank" shows 3 53 "\`"
tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" pane_contains "$(doubled "TABULKA VITEZU")"
wait_until 5 "the play-again prompt" shows 23 1 "$(doubled "KONEC HRY")"
tm send-keys -t "$session" n
expect_status 0
tm pipe-pane -t "$session"
expect_usable_terminal
high=$(LC_ALL=C tr -d '\000-\177' < "$work/stream" | wc -c)
echo "LANG=C: $(wc -c < "$work/stream") bytes received, $high of them above 127"
((high == 0)) || fail "$high bytes above 127 reached the terminal under LANG=C"

command -v xterm > /dev/null && command -v Xvfb > /dev/null || fail "xterm or Xvfb is not installed"
mkdir "$work/locale"
localedef -f ISO-8859-1 -i en_US "$work/locale/en_US.ISO-8859-1" 2> "$work/localedef.log" ||
  fail "localedef: $(head -c 500 "$work/localedef.log")"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2> /dev/null; finish' EXIT
wait_until 10 "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -1 "$work/display")"
# xterm prints its screen as text (print-everything, on Ctrl+P) into a file.
(cd "$work" && env LOCPATH="$work/locale" LANG=en_US.ISO-8859-1 LC_ALL= \
  xterm +u8 -geometry 80x25+0+0 -T morvidan-8bit -xrm "XTerm*printerCommand: cat > $work/xterm-screen" \
  -xrm 'XTerm*printAttributes: 0' -xrm 'XTerm*allowSendEvents: true' \
  -xrm 'XTerm*VT100.translations: #override Ctrl<Key>p: print-everything()' \
  -e env TERM=xterm "$binary" $table_option > xterm.out 2>&1) &
window=$(timeout 20 xdotool search --sync --name '^morvidan-8bit$' | head -1) || fail "no xterm window"
# The field as the xterm shows it: the bank line, and the walls in their
# columns on every row of the field.
sane_field() {
  rm -f "$work/xterm-screen"
  xdotool key --window "$window" ctrl+p 2> /dev/null
  local tries
  for tries in $(seq 20); do [[ -s $work/xterm-screen ]] && break; sleep 0.1; done
  mapfile -t screen < "$work/xterm-screen"
  [[ ${screen[1]:38:13} == "$(doubled "BANKA:[")" ]] || return 1
  local row
  for row in $(seq 3 21); do
    [[ ${screen[row]:2:1}${screen[row]:76:1} == "><" ]] || return 1
  done
}
wait_until 60 "the field in the 8-bit xterm" sane_field
echo "8-bit xterm: the bank line and the walls of 19 rows in place"
echo "PASS"
