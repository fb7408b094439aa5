#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/Colours.h"
#include "console/Screen.h"

namespace morvidan {

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;

// The sixteen colours of the text screens.
inline constexpr std::array<Rgb, 16> textPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The four colours of the graphics plane: black, cyan, magenta, white.
inline constexpr std::array<Rgb, 4> graphicsPalette{
    textPalette[colour::ofPixel[0]], textPalette[colour::ofPixel[1]], textPalette[colour::ofPixel[2]],
    textPalette[colour::ofPixel[3]]};

// Text colours 16 to 31 show their glyph only in the visible half of the blink.
enum class BlinkPhase { visible, hidden };

// Blinking text changes about twice a second, on a clock counting milliseconds.
inline constexpr long long blinkMilliseconds = 500;
BlinkPhase blinkPhaseAt(long long milliseconds);
// Milliseconds from the moment to the next change of the blink (1 to 500).
int millisecondsToNextBlink(long long milliseconds);

// The screen as the display shows it, one colour per pixel, row by row:
// 320x200 for the graphics plane and the 40-column text screen, 640x200 for
// the 80-column start-up screen.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture drawPicture(const Screen& screen, BlinkPhase phase);

// Rows of pixels in memory that is not a Picture's (a texture's), each
// rowLength pixels from the last.
struct PixelRows {
  Rgb* first = nullptr;
  int rowLength = 0;

  Rgb* row(int y) const { return first + static_cast<std::ptrdiff_t>(y) * rowLength; }
};
// The picture's size for the screen's mode.
inline constexpr int pictureHeight = Screen::rows * 8;
int pictureWidth(const Screen& screen);
// The same picture drawn into rows of at least pictureWidth pixels.
void drawPicture(const Screen& screen, BlinkPhase phase, const PixelRows& into);

// Whether the picture changes with the blink phase.
bool hasBlinkingCells(const Screen& screen);

}  // namespace morvidan
