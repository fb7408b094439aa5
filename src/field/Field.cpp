// Placeholder until this subsystem is built.
#include "field/Field.h"

#include <stdexcept>

namespace morvidan {

void prepareField(Game&) { throw std::logic_error("prepareField is not built yet"); }
void placeRockRuns(Game&) { throw std::logic_error("placeRockRuns is not built yet"); }

}  // namespace morvidan
