#pragma once

namespace morvidan {

// A rectangle of output pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The original display's shape: 320x200 pixels on a 4:3 tube, so each pixel
// is 1.2 times as tall as wide.
inline constexpr int shapeWidth = 320;
inline constexpr int shapeHeight = 240;

// Where the picture goes in an output of the given size: the 4:3 shape at the
// largest whole multiple that fits, centred; in an output too small for one
// multiple, the largest 4:3 area that fits, centred.
Area fitPicture(int outputWidth, int outputHeight);

// The whole multiple of the shape that a new window gets on a desktop of the
// given usable size: as large as fits with room for the window's frame, at
// most 3, at least 1.
int windowScale(int desktopWidth, int desktopHeight);

// The largest whole enlargement of a picture that fits the area on each side
// (at least 1): every picture row becomes the same number of rows, and only
// the last step, to the area's exact size, is filtered.
struct WholeScale {
  int x = 1;
  int y = 1;
};
WholeScale wholeScale(int pictureWidth, int pictureHeight, const Area& area);

}  // namespace morvidan
