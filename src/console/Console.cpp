// Placeholder until this subsystem is built.
#include "console/Console.h"

#include <stdexcept>

namespace morvidan {

Console::Console(Platform& platform) : platform_(platform), file_(platform.files()) {}
void Console::moveCursor(int, int) { throw std::logic_error("Console::moveCursor is not built yet"); }
void Console::putText(std::string_view) { throw std::logic_error("Console::putText is not built yet"); }
void Console::putLine(std::string_view) { throw std::logic_error("Console::putLine is not built yet"); }
void Console::putNumber(float) { throw std::logic_error("Console::putNumber is not built yet"); }
void Console::putNumberLine(float) { throw std::logic_error("Console::putNumberLine is not built yet"); }
void Console::tabTo(int) { throw std::logic_error("Console::tabTo is not built yet"); }
void Console::clearScreen() { throw std::logic_error("Console::clearScreen is not built yet"); }
void Console::setGraphicsScreen() { throw std::logic_error("Console::setGraphicsScreen is not built yet"); }
void Console::setTextScreen() { throw std::logic_error("Console::setTextScreen is not built yet"); }
void Console::setTextColour(int) { throw std::logic_error("Console::setTextColour is not built yet"); }
void Console::drawBox(int, int, int, int, int) { throw std::logic_error("Console::drawBox is not built yet"); }
void Console::beep() { throw std::logic_error("Console::beep is not built yet"); }
std::string Console::pollKey() { throw std::logic_error("Console::pollKey is not built yet"); }
std::string Console::waitKey() { throw std::logic_error("Console::waitKey is not built yet"); }
double Console::clockSeconds() { throw std::logic_error("Console::clockSeconds is not built yet"); }
void Console::wait(double) { throw std::logic_error("Console::wait is not built yet"); }
void Console::pump() { throw std::logic_error("Console::pump is not built yet"); }
int Console::randomDraw(int, int) { throw std::logic_error("Console::randomDraw is not built yet"); }
void Console::restartProgram() { throw std::logic_error("Console::restartProgram is not built yet"); }
void Console::endProgram() { throw std::logic_error("Console::endProgram is not built yet"); }
void Console::fatalError(const RuntimeError&) { throw std::logic_error("Console::fatalError is not built yet"); }
void Console::lineEnd() { throw std::logic_error("Console::lineEnd is not built yet"); }
void Console::putGlyph(std::uint8_t) { throw std::logic_error("Console::putGlyph is not built yet"); }
void Console::putControl(std::uint8_t) { throw std::logic_error("Console::putControl is not built yet"); }
void Console::printItem(std::string_view) { throw std::logic_error("Console::printItem is not built yet"); }

}  // namespace morvidan
