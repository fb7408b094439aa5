// Placeholder until this subsystem is built.
#include "console/ErrorTrap.h"

#include <stdexcept>

namespace morvidan {

void ErrorTrap::arm(std::function<void()>) { throw std::logic_error("ErrorTrap::arm is not built yet"); }
void ErrorTrap::disarm() { throw std::logic_error("ErrorTrap::disarm is not built yet"); }
void ErrorTrap::guard(const std::function<void()>&) { throw std::logic_error("ErrorTrap::guard is not built yet"); }

}  // namespace morvidan
