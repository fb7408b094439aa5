#pragma once

#include <ostream>

namespace morvidan {

// Standard output and standard error as streams, made on first use: the
// program then starts without the standard streams' machinery, which every
// page of it would keep resident for the whole game.
std::ostream& standardOutput();
std::ostream& standardError();

}  // namespace morvidan
