// Placeholder until this subsystem is built.
#include "economy/Economy.h"

#include <stdexcept>

namespace morvidan {

void drawGoldPrice(Game&) { throw std::logic_error("drawGoldPrice is not built yet"); }
void sellGold(Game&) { throw std::logic_error("sellGold is not built yet"); }
void showStatus(Game&) { throw std::logic_error("showStatus is not built yet"); }
void flashAccount(Game&) { throw std::logic_error("flashAccount is not built yet"); }
void chargeDig(Game&) { throw std::logic_error("chargeDig is not built yet"); }
void winGame(Game&) { throw std::logic_error("winGame is not built yet"); }
void goBankrupt(Game&) { throw std::logic_error("goBankrupt is not built yet"); }
void announceWin(Game&) { throw std::logic_error("announceWin is not built yet"); }

}  // namespace morvidan
