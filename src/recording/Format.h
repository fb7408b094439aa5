#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvidan::recording {

// A recording is text, one event a line, after the header line. What crosses
// the platform seam into the game is all that is kept: given it, the game
// plays again exactly as it played.
inline constexpr std::string_view magic = "morvidan-recording";
inline constexpr int formatVersion = 1;

struct Event {
  enum class Kind {
    clock,  // a clock reading, count times in a row
    key,    // a key the game took, at `seconds` since the start
    none,   // the game looked for a key and found none, count times in a row
    read,   // the bytes a file read gave, or its failure
    file,   // another file operation (`text` names it): done, or its failure;
            // "lock-wait" for each wait while another game holds the lock
    end,    // a game ended: `text` says how, with its money
  };
  Kind kind = Kind::clock;
  double value = 0;         // clock: the reading; key: seconds since the recording started
  std::uint64_t count = 1;  // clock, none
  std::string text;         // key: its text; read: the bytes; file: the operation; end: how
  std::optional<int> error; // read, file: the failure's error number; none for success
  std::string detail;       // read, file: the failure's words
  long long money = 0;      // end
};

// The line of an event, without its line end.
std::string formatEvent(const Event& event);
// The same line put at the end of `line`.
void appendEvent(std::string& line, const Event& event);

// A line that does not read as an event: why.
struct LineError {
  std::string reason;
};
// The event a line holds, or why it holds none.
std::optional<Event> parseEvent(std::string_view line, LineError& error);

// The longest line a reader takes: a file's bytes as hex, with room to spare.
inline constexpr std::size_t longestLine = 256 * 1024;
// The most readings one clock line may stand for, and a none line for nones.
inline constexpr std::uint64_t longestRun = 10'000'000;

// A key's text as pollKey gives it, in one word: "up", "esc", "a", "#003b"...
std::string keyWord(std::string_view key);
void appendKeyWord(std::string& line, std::string_view key);
std::optional<std::string> keyOfWord(std::string_view word);
// The arrows: the game's steps.
bool isArrowKey(std::string_view key);

// The words of the end line's how.
inline constexpr std::string_view endWords[] = {"win", "bankrupt", "escape"};

}  // namespace morvidan::recording
