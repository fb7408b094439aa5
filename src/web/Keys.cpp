/*
 * Turns a browser key into the text the game takes as a key press. Named keys are tried as control
 * codes, then function keys, then the editing table, while typed characters go through code page
 * 437. Neither overload fails on an unknown key: the empty string tells the caller to drop it.
 */
#include "web/Keys.h"

#include <array>
#include <optional>

#include "console/Cp437.h"
#include "console/KeyCodes.h"

namespace morvidan {

namespace {

struct NamedKey {
  std::string_view name;
  int scanCode;
};

constexpr std::array<NamedKey, 10> editingKeys{{
    {"ArrowUp", scanCode::up},
    {"ArrowDown", scanCode::down},
    {"ArrowLeft", scanCode::left},
    {"ArrowRight", scanCode::right},
    {"Home", scanCode::home},
    {"End", scanCode::end},
    {"PageUp", scanCode::pageUp},
    {"PageDown", scanCode::pageDown},
    {"Insert", scanCode::insert},
    {"Delete", scanCode::deleteKey},
}};

// "F1" to "F12".
std::optional<int> functionNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int number = 0;
  for (char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  // The leading zero is refused separately: "F01" adds up to 1 and would otherwise pass as F1.
  // "F13" fails the range.
  if (number < 1 || number > 12 || name[1] == '0') return std::nullopt;
  return number;
}

}  // namespace

std::string pageKeyText(std::string_view name) {
  if (name == "Escape") return "\x1b";
  if (name == "Enter") return "\r";
  if (name == "Backspace") return "\b";
  if (name == "Tab") return "\t";
  if (auto number = functionNumber(name)) return functionKey(*number);
  for (const NamedKey& named : editingKeys) {
    if (name == named.name) return extendedKey(named.scanCode);
  }
  return {};
}

std::string pageKeyText(char32_t character) {
  // Controls arrive as named keys, never as typed characters.
  if (character < U' ') return {};
  // A character outside the code page has no byte and falls through to the empty result.
  if (auto code = cp437::fromUnicode(character)) return std::string(1, static_cast<char>(*code));
  return {};
}

}  // namespace morvidan
