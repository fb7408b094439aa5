#pragma once

#include <SDL2/SDL_scancode.h>

#include <string>
#include <string_view>

namespace morvidan {

enum class NumLock { off, on };

// The key text of a pressed key that typed text does not deliver: Esc, Enter,
// Backspace, Tab as their codes; arrows, function and editing keys (of the
// number pad too while Num Lock is off) as the byte 0 and the key's scan code.
// "" for any other key.
std::string keyText(SDL_Scancode scancode, NumLock numLock);

// Typed text (UTF-8) as code page 437 bytes; characters it lacks, and broken
// sequences, are dropped.
std::string typedBytes(std::string_view utf8);

}  // namespace morvidan
