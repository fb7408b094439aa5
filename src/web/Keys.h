#pragma once

#include <string>
#include <string_view>

namespace morvidan {

// The key text of a key pressed on the page, from the key value the browser
// reports: a named key (Esc, Enter, Backspace, Tab as their codes; arrows,
// function and editing keys, the number pad's too while Num Lock is off, as
// the byte 0 and the key's scan code), or the one character it types, as its
// code page 437 byte. "" for any other key.
std::string pageKeyText(std::string_view name);
std::string pageKeyText(char32_t character);

}  // namespace morvidan
