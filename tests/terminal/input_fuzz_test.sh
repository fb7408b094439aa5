#!/usr/bin/env bash
# Random input to the real game in tmux: bytes of every value, escape
# sequences with random parameters, Alt with a character, cut and whole UTF-8
# characters, in play, at the name entry and at the play-again prompt, game
# after game. Left out are only the bytes that the terminal itself turns into
# signals or flow control (Ctrl+C, Ctrl+\, Ctrl+Z, Ctrl+S, Ctrl+Q) and, in
# each phase, the keys that end it as the game says: Esc alone and the arrows
# in play, Enter at the name entry, a/A/n/N at the prompt. Every game must end
# only by the Esc and the answer sent after the noise: the miner still in the
# bank, the name entry still open, the prompt still there, one calibration
# per game. The figures go in docs/reliability.md.
source "$(dirname "$0")/../support/tmux.sh"
tool=$build/score_file
[[ -x $tool ]] || fail "no executable $tool"
games=${MORVIDAN_FUZZ_GAMES:-3}
chunks=${MORVIDAN_FUZZ_CHUNKS:-200}

# noise PHASE SEED: chunks of hex bytes for tmux send-keys -H, one per line.
noise() {
  perl -e '
    my ($phase, $seed, $count) = @ARGV;
    srand($seed);
    my %banned = map { $_ => 1 } (0x03, 0x1c, 0x1a, 0x13, 0x11, 0x1b);
    $banned{0x0d} = 1 if $phase eq "name";
    if ($phase eq "prompt") { $banned{ord $_} = 1 for qw(a A n N); }
    my @bytes = grep { !$banned{$_} } 0 .. 255;
    my @csiFinals = split //, q(~$^@EFGHPQRSZMpqu);
    my @ss3Finals = grep { !($phase eq "name" && $_ eq "M") } split //, q(EFHPQRSMjklmnopqrstuvwxyX);
    my @alt = grep { $_ ne "[" && $_ ne "O" } map { chr } 0x20 .. 0x7e;
    my $pick = sub { $_[int rand @_] };
    my @items = (
      sub { chr $pick->(@bytes) },
      sub { "\e[" . join(";", map { int rand 40 } 0 .. int rand 3) . $pick->(@csiFinals) },
      sub { "\eO" . (rand() < 0.2 ? int rand 9 : "") . $pick->(@ss3Finals) },
      sub { "\e" . $pick->(@alt) },
      sub { "\e\e[" . $pick->(@csiFinals) },
      sub { "\e" . chr(0x80 + int rand 128) },
      sub { chr(0xc2 + int rand 30) },
      sub { chr(0xe0 + int rand 16) . chr(0x80 + int rand 64) },
      sub { chr(0xf0 + int rand 5) . chr(0x80 + int rand 64) x (1 + int rand 2) },
      sub { $pick->("\xc3\xa9", "\xe2\x99\xa6", "\xc2\xa0", "\xf0\x9f\x98\x80", "\xef\xbf\xbd") },
    );
    for (1 .. $count) {
      my $chunk = join "", map { $pick->(@items)->() } 1 .. 1 + int rand 12;
      $chunk =~ s/\e\z/./;  # a chunk never ends in an ESC of its own
      print join(" ", map { sprintf "%02x", ord } split //, $chunk), "\n";
    }
    # A string or mouse report the noise left open would take the key sent
    # after it, as it would a key typed in the same instant: ST closes it
    # (and is Alt with a backslash, dropped, where nothing is open).
    print "1b 5c\n";
  ' "$1" "$2" "$chunks"
}
# Sends the noise in batches of ten chunks per tmux call; counts the bytes.
sent_bytes=0
send_noise() {
  local line batch=() count=0
  while read -r line; do
    batch+=(send-keys -t "$session" -H $line \;)
    sent_bytes=$((sent_bytes + $(wc -w <<< "$line")))
    if ((++count % 10 == 0)); then
      tm "${batch[@]}"
      batch=()
    fi
  done < <(noise "$1" "$2")
  ((${#batch[@]} == 0)) || tm "${batch[@]}"
}
calibrations() { perl -0777 -ne 'my $n = () = /C ?E ?K ?E ?J/g; print $n' "$work/stream"; }

"$tool" "$work" 400 AAA 300 BBB 200 CCC 100 DDD 50 EEE || fail "cannot write the score file"
start_terminal 80 25
tm pipe-pane -t "$session" "cat > $work/stream"
launch
seed=${MORVIDAN_FUZZ_SEED:-$RANDOM}
echo "input fuzz: seed $seed"
failures=0
ended_early() {
  echo "FAIL: game $game ended other than by Esc and the prompt: $*"
  ((++failures))
}
for game in $(seq "$games"); do
  wait_until 60 "the bank line of game $game" shows 2 39 "$(bank_line)"
  send_noise play $((seed + game))
  # The first arrow after the noise takes the miner out of the bank: the game
  # read all of it and is still in play.
  tm send-keys -t "$session" Down
  if ! holds_within 10 shows 3 53 "♦"; then
    ended_early "in play"
    break
  fi
  tm send-keys -t "$session" Escape
  wait_until 5 "the name entry of game $game" shows 23 1 "$(doubled "Gratuluji")"
  send_noise name $((seed + 100 + game))
  # The echo of control codes may clear and scroll the screen, as the printing
  # rules say; the prompt shows only once the name has ended.
  pane_contains "$(doubled "KONEC HRY")" && { ended_early "at the name entry"; break; }
  tm send-keys -t "$session" Enter
  wait_until 5 "the prompt of game $game" shows 23 1 "$(doubled "KONEC HRY")"
  send_noise prompt $((seed + 200 + game))
  [[ $(calibrations) == "$game" ]] || { ended_early "$(calibrations) calibrations in $game games"; break; }
  if ((game < games)); then tm send-keys -t "$session" A; else tm send-keys -t "$session" N; fi
done
((failures == 0)) && expect_status 0
tm pipe-pane -t "$session"
[[ $(calibrations) == "$games" ]] || ended_early "$(calibrations) calibrations in $games games"
echo "input fuzz: $games games, $((3 * games * chunks)) chunks, $sent_bytes bytes; $failures ended other than by Esc and the prompt"
((failures == 0)) || fail "$failures games ended early"
kill -0 "$game_pid" 2> /dev/null && fail "the game still runs"
expect_usable_terminal
echo "PASS"
