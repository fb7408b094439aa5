#pragma once

namespace morvidan {

// The game needs its keys and its screen on one terminal that can place the
// cursor. Throws std::runtime_error with the reason otherwise: stdin or
// stdout is no terminal, TERM is unknown, or the terminal cannot move the
// cursor (TERM=dumb, a hardcopy or generic type). Sends nothing.
void checkTerminal();

}  // namespace morvidan
