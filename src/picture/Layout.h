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

// A strip for captions under the picture, as wide as it, this many of the
// shape's pixels tall: two rows of 80 columns of 8x8 glyphs (640x16) with a
// margin of 4 above and below, at half the picture's scale.
inline constexpr int captionStripHeight = 12;
inline constexpr int captionTextWidth = 640;
inline constexpr int captionTextHeight = 24;

// Where the picture goes in an output of the given size, with a strip of
// stripHeight (0 or captionStripHeight) under it: the 4:3 shape and the strip
// at the largest whole multiple that fits, centred; in an output too small
// for one multiple, the largest such area that fits, centred.
Area fitPicture(int outputWidth, int outputHeight, int stripHeight = 0);
// The strip under a picture placed by fitPicture.
Area stripUnder(const Area& picture, int stripHeight);
// Where the captions' 640x24 pixels go in the strip: whole multiples of them
// centred where the strip holds one (drawn crisp), else the whole strip.
Area captionTextIn(const Area& strip);

// Where the picture goes in a web page, which has room to spare less often
// than a window: the whole multiple of fitPicture while it is at least
// wholeShare of the largest 4:3 area's width, otherwise that largest area,
// centred (the page scales to it nearest-neighbour).
struct Share {
  int numerator;
  int denominator;
};
inline constexpr Share wholeShare{7, 8};
Area pagePicture(int outputWidth, int outputHeight);

// The whole multiple of the shape (with the strip) that a new window gets on a
// desktop of the given usable size: as large as fits with room for the
// window's frame, at most 3, at least 1.
int windowScale(int desktopWidth, int desktopHeight, int stripHeight = 0);

// The largest whole enlargement of a picture that fits the area on each side
// (at least 1): every picture row becomes the same number of rows, and only
// the last step, to the area's exact size, is filtered.
struct WholeScale {
  int x = 1;
  int y = 1;
};
WholeScale wholeScale(int pictureWidth, int pictureHeight, const Area& area);

}  // namespace morvidan
