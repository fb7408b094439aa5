#include "window/Keys.h"

#include <optional>

#include "console/Cp437.h"
#include "console/KeyCodes.h"

namespace morvidan {

namespace {

// Keys that mean the same on the cursor block and on the number pad.
std::optional<int> editingScanCode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_UP: return scanCode::up;
    case SDL_SCANCODE_DOWN: return scanCode::down;
    case SDL_SCANCODE_LEFT: return scanCode::left;
    case SDL_SCANCODE_RIGHT: return scanCode::right;
    case SDL_SCANCODE_HOME: return scanCode::home;
    case SDL_SCANCODE_END: return scanCode::end;
    case SDL_SCANCODE_PAGEUP: return scanCode::pageUp;
    case SDL_SCANCODE_PAGEDOWN: return scanCode::pageDown;
    case SDL_SCANCODE_INSERT: return scanCode::insert;
    case SDL_SCANCODE_DELETE: return scanCode::deleteKey;
    default: return std::nullopt;
  }
}

// The number pad without Num Lock: its keys are the editing keys.
SDL_Scancode padMeaning(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_8: return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_2: return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_4: return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6: return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_7: return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_1: return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_9: return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_3: return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0: return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return SDL_SCANCODE_DELETE;
    default: return scancode;
  }
}

// F1 to F12 follow one another in SDL's numbering.
std::optional<int> functionNumber(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return scancode - SDL_SCANCODE_F1 + 1;
  return std::nullopt;
}

// One character of UTF-8 from the front of the text, which it consumes;
// nothing for a broken sequence (whose first byte it consumes).
std::optional<char32_t> takeCharacter(std::string_view& text) {
  auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  int following = lead < 0x80 ? 0 : lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (following < 0 || lead >= 0xF8) return std::nullopt;
  char32_t character = following == 0 ? lead : lead & (0x3F >> following);
  for (int k = 0; k < following; ++k) {
    if (text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (static_cast<unsigned char>(text.front()) & 0x3F);
    text.remove_prefix(1);
  }
  constexpr char32_t shortest[] = {0, 0x80, 0x800, 0x10000};
  if (character < shortest[following] || character > 0x10FFFF) return std::nullopt;
  return character;
}

}  // namespace

std::string keyText(SDL_Scancode scancode, NumLock numLock) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return "\x1b";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "\r";
    case SDL_SCANCODE_BACKSPACE: return "\b";
    case SDL_SCANCODE_TAB: return "\t";
    default: break;
  }
  if (auto number = functionNumber(scancode)) return functionKey(*number);
  SDL_Scancode meaning = numLock == NumLock::off ? padMeaning(scancode) : scancode;
  if (auto code = editingScanCode(meaning)) return extendedKey(*code);
  return {};
}

std::string typedBytes(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    auto character = takeCharacter(utf8);
    // Controls arrive as key presses, never as typed text.
    if (!character || *character < U' ') continue;
    if (auto code = cp437::fromUnicode(*character)) bytes.push_back(static_cast<char>(*code));
  }
  return bytes;
}

}  // namespace morvidan
