// Placeholder until this subsystem is built.
#include "console/Text.h"

#include <stdexcept>

namespace morvidan {

std::string chr(int) { throw std::logic_error("chr is not built yet"); }
int firstCode(std::string_view) { throw std::logic_error("firstCode is not built yet"); }
std::string upperCase(std::string_view) { throw std::logic_error("upperCase is not built yet"); }
int wholeNumber(double) { throw std::logic_error("wholeNumber is not built yet"); }

}  // namespace morvidan
