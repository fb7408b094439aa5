#!/usr/bin/env bash
# Names in the score file that hold ESC [ 2 J, BEL, BS and every byte from 128
# to 255 reach the terminal only as the glyphs of code page 437: the winners'
# table shows them, and the bytes the terminal receives (tmux pipe-pane) hold
# no escape sequence, backspace or stray byte of theirs. Code 7 is the bell in
# the printing rules: it rings the terminal's bell once and draws nothing.
# The terminal is tmux's own description without the BS and BEL it offers
# for moving left and for the bell (ncurses then moves with ESC [ D and rings
# with the visual bell), so that a byte 8 or 7 received can only be raw.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"

bytes() { printf '%b' "$(printf '\\0%03o' $(seq "$1" "$2"))"; }
glyphs() { bytes "$1" "$2" | iconv -f CP437 -t UTF-8; }

# Five names of 26 or 27 bytes: each fits on its row from column 11.
names=("$(printf '\033[2J\a\b')$(bytes 128 147)" "$(bytes 148 174)" "$(bytes 175 201)" "$(bytes 202 228)"
  "$(bytes 229 255)")
shown=("←[2J◘$(glyphs 128 147)" "$(glyphs 148 174)" "$(glyphs 175 201)" "$(glyphs 202 228)" "$(glyphs 229 255)")
"$tool" "$work" 9000 "${names[0]}" 8000 "${names[1]}" 7000 "${names[2]}" 6000 "${names[3]}" 5000 "${names[4]}" ||
  fail "cannot write the score file"

mkdir "$work/terminfo"
infocmp -x tmux-256color | sed 's/\<cub1=^H, *//; s/\<bel=^G, *//; s/\<fsl=^G, *//; s/^tmux-256color|/tmux-no-bs-bel|/' |
  tic -x -o "$work/terminfo" - || fail "cannot compile the terminal description"
infocmp -x -A "$work/terminfo" tmux-no-bs-bel | grep -q '\^[GH]' && fail "the terminal description still holds ^G or ^H"

start_terminal 80 25
tm send-keys -t "$session" "export TERMINFO=$work/terminfo TERM=tmux-no-bs-bel" Enter
launch
wait_until 25 "the bank line" shows 2 39 "$(bank_line)"
tm pipe-pane -o -t "$session" "cat > $work/received"
tm send-keys -t "$session" Escape
wait_until 5 "the winners' table" pane_contains "$(doubled "TABULKA VITEZU")"
wait_until 5 "the play-again prompt" pane_contains "$(doubled "KONEC HRY")"

failures=0
for index in "${!shown[@]}"; do
  if ! pane_contains "$(doubled "${shown[index]}")"; then
    echo "FAIL: name $((index + 1)) is not shown as its glyphs: ${shown[index]}"
    ((++failures))
  fi
done
tm send-keys -t "$session" n
expect_status 0
expect_usable_terminal
tm pipe-pane -t "$session"

# Every byte the terminal received, from the Esc to the shell's prompt after the game.
report=$(perl -e '
  use strict; use warnings; use Encode qw(decode FB_CROAK LEAVE_SRC);
  local $/; open(my $in, "<:raw", $ARGV[0]) or die "cannot read $ARGV[0]\n";
  my $received = <$in>;
  my $allowed = decode("UTF-8", $ARGV[1]);
  my @faults;
  my $text = eval { decode("UTF-8", $received, FB_CROAK | LEAVE_SRC) };
  push @faults, "bytes that are not UTF-8: $@" unless defined $text;
  $text //= decode("UTF-8", $received);
  my $erase = () = $received =~ /\e\[2J/g;
  my $bells = () = $received =~ /\a/g;
  my $backspaces = () = $received =~ /\x08/g;
  my $flashes = () = $received =~ /\eg/g;
  push @faults, "$erase ESC [ 2 J" if $erase;
  push @faults, "$backspaces BS" if $backspaces;
  push @faults, "$bells BEL" if $bells;
  push @faults, "$flashes visual bells where the one code 7 rings once" if $flashes != 1;
  my %glyph = map { $_ => 1 } split //, $allowed;
  my @strangers = grep { ord($_) > 127 && !$glyph{$_} } split //, $text;
  push @faults, scalar(@strangers) . " characters that are no glyph of the names" if @strangers;
  printf "%d bytes received, %d characters beyond ASCII, all glyphs of the names\n",
    length($received), scalar(grep { ord($_) > 127 } split //, $text) unless @faults;
  print "FAULT: $_\n" for @faults;
' "$work/received" "${shown[*]}")
echo "$report"
faults=$(grep -c '^FAULT' <<< "$report")
failures=$((failures + faults))
echo "display safety: 5 names of $(printf '%s' "${names[@]}" | wc -c) bytes shown, 1 stream checked, $failures failures"
((failures == 0)) || fail "$failures failures"
echo "PASS"
