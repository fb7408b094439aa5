// Placeholder until this subsystem is built.
#include "console/Random.h"

#include <stdexcept>

namespace morvidan {

void Random::reseed(double) { throw std::logic_error("Random::reseed is not built yet"); }
double Random::unit() { throw std::logic_error("Random::unit is not built yet"); }

}  // namespace morvidan
