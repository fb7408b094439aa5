#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace morvidan {

// A key the terminal description names: the bytes the terminal sends for it
// and pollKey's text for it.
struct KeyDefinition {
  std::string sequence;
  std::string key;
};

// Turns the bytes a terminal sends into pollKey's texts, one whole key at a
// time: an escape sequence (with or without modifiers, which are dropped) is
// one key or none, never Esc followed by its other bytes; a report or reply
// of the terminal (mouse, cursor place, strings) is none; Alt with a
// character is dropped; a character comes from the locale's character set,
// and a byte that is not valid there is dropped alone.
class KeyDecoder {
 public:
  explicit KeyDecoder(std::vector<KeyDefinition> definitions = {});

  // Takes the bytes as read and appends every key they complete.
  void feed(std::string_view bytes, std::deque<std::string>& keys);
  // Bytes that may begin a longer key wait here for the rest.
  bool waiting() const { return !pending_.empty(); }
  // No rest came in time: the bytes waiting are taken as they stand (a lone
  // ESC is the Esc key; a cut sequence or character is dropped), and what
  // follows them is decoded again.
  void giveUp(std::deque<std::string>& keys);

 private:
  enum class Outcome { key, needMore };
  struct Step {
    Outcome outcome = Outcome::key;
    std::size_t length = 0;  // bytes the key took
    std::string key;         // "" for a key that is dropped
  };

  void decode(std::deque<std::string>& keys);
  Step stepAt(std::string_view bytes) const;
  Step escapeAt(std::string_view bytes) const;
  Step namedSequence(std::string_view bytes) const;
  Step controlString(std::string_view bytes) const;
  Step altKey(std::string_view bytes) const;

  std::vector<KeyDefinition> definitions_;
  std::string pending_;
};

// Decodes one character of the locale's character set from the start of the
// bytes: its length (0 while more bytes are needed, -1 for a byte that is not
// valid there) and the character.
struct DecodedCharacter {
  int length = 0;
  char32_t character = 0;
};
DecodedCharacter decodeCharacter(std::string_view bytes);

}  // namespace morvidan
