// Placeholder until this subsystem is built.
#include "console/NumberFormat.h"

#include <stdexcept>

namespace morvidan {

std::string numberText(float) { throw std::logic_error("numberText is not built yet"); }

}  // namespace morvidan
