#pragma once

#include "icon/Png.h"

namespace morvidan {

// The pixel sizes of the icon in the desktop's hicolor theme.
inline constexpr int iconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The miner as the window shows him: his glyph's cell of the graphics plane,
// drawn by the screen model, in the graphics plane's colours.
RgbImage minerCell();

// Nearest-neighbour scaling to size x size; size is a whole multiple of the
// picture's width and height, so every pixel becomes an equal square.
RgbImage scaled(const RgbImage& image, int size);

}  // namespace morvidan
