// Placeholder until this subsystem is built.
#include "console/Screen.h"

#include <stdexcept>

namespace morvidan {

const Cell& Screen::cell(int, int) const { throw std::logic_error("Screen::cell is not built yet"); }
std::uint8_t Screen::pixel(int, int) const { throw std::logic_error("Screen::pixel is not built yet"); }
std::string Screen::rowText(int) const { throw std::logic_error("Screen::rowText is not built yet"); }
void Screen::setMode(ScreenMode) { throw std::logic_error("Screen::setMode is not built yet"); }
void Screen::blankRows(int, int, std::uint8_t) { throw std::logic_error("Screen::blankRows is not built yet"); }
void Screen::clearAll() { throw std::logic_error("Screen::clearAll is not built yet"); }
void Screen::putGlyph(int, int, std::uint8_t, std::uint8_t) { throw std::logic_error("Screen::putGlyph is not built yet"); }
void Screen::scrollUp(std::uint8_t) { throw std::logic_error("Screen::scrollUp is not built yet"); }
void Screen::fillBox(int, int, int, int, std::uint8_t) { throw std::logic_error("Screen::fillBox is not built yet"); }

}  // namespace morvidan
