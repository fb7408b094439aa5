// Placeholder until this subsystem is built.
#include "events/Events.h"

#include <stdexcept>

namespace morvidan {

void selectEvent(Game&) { throw std::logic_error("selectEvent is not built yet"); }
void findNugget(Game&) { throw std::logic_error("findNugget is not built yet"); }
void springFlood(Game&) { throw std::logic_error("springFlood is not built yet"); }
void landslide(Game&) { throw std::logic_error("landslide is not built yet"); }
void sandstone(Game&) { throw std::logic_error("sandstone is not built yet"); }
void hitRock(Game&) { throw std::logic_error("hitRock is not built yet"); }

}  // namespace morvidan
