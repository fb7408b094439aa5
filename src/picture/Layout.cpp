#include "picture/Layout.h"

#include <algorithm>

namespace morvidan {

namespace {

constexpr int largestWindowScale = 3;
// Room left on the desktop for the frame, title bar and panels.
constexpr int desktopMargin = 64;

Area centred(int outputWidth, int outputHeight, int width, int height) {
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The picture at the top of the whole, which is the picture and the strip under it.
Area pictureOf(const Area& whole, int stripHeight) {
  if (stripHeight == 0) return whole;
  return {whole.x, whole.y, whole.width, whole.width * shapeHeight / shapeWidth};
}

// The shape as large as the output takes it, on its limiting side.
Area largestShape(int outputWidth, int outputHeight) {
  if (outputWidth * shapeHeight <= outputHeight * shapeWidth) {
    int height = std::max(1, outputWidth * shapeHeight / shapeWidth);
    return centred(outputWidth, outputHeight, outputWidth, height);
  }
  int width = std::max(1, outputHeight * shapeWidth / shapeHeight);
  return centred(outputWidth, outputHeight, width, outputHeight);
}

}  // namespace

Area fitPicture(int outputWidth, int outputHeight, int stripHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  const int wholeHeight = shapeHeight + stripHeight;
  int scale = std::min(outputWidth / shapeWidth, outputHeight / wholeHeight);
  if (scale >= 1) return pictureOf(centred(outputWidth, outputHeight, shapeWidth * scale, wholeHeight * scale), stripHeight);
  // Too small for a whole multiple: keep the shape and use the limiting side.
  if (outputWidth * wholeHeight <= outputHeight * shapeWidth) {
    int height = std::max(1, outputWidth * wholeHeight / shapeWidth);
    return pictureOf(centred(outputWidth, outputHeight, outputWidth, height), stripHeight);
  }
  int width = std::max(1, outputHeight * shapeWidth / wholeHeight);
  return pictureOf(centred(outputWidth, outputHeight, width, outputHeight), stripHeight);
}

Area pagePicture(int outputWidth, int outputHeight) {
  Area whole = fitPicture(outputWidth, outputHeight);
  if (whole.width == 0) return whole;
  Area largest = largestShape(outputWidth, outputHeight);
  return whole.width * wholeShare.denominator >= largest.width * wholeShare.numerator ? whole : largest;
}

Area stripUnder(const Area& picture, int stripHeight) {
  return {picture.x, picture.y + picture.height, picture.width, picture.width * stripHeight / shapeWidth};
}

Area captionTextIn(const Area& strip) {
  const int scale = std::min(strip.width / captionTextWidth, strip.height / captionTextHeight);
  if (scale < 1) return strip;
  return {strip.x + (strip.width - captionTextWidth * scale) / 2, strip.y + (strip.height - captionTextHeight * scale) / 2,
          captionTextWidth * scale, captionTextHeight * scale};
}

int windowScale(int desktopWidth, int desktopHeight, int stripHeight) {
  int scale = std::min((desktopWidth - desktopMargin) / shapeWidth,
                       (desktopHeight - desktopMargin) / (shapeHeight + stripHeight));
  return std::clamp(scale, 1, largestWindowScale);
}

WholeScale wholeScale(int pictureWidth, int pictureHeight, const Area& area) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  return {std::max(1, area.width / pictureWidth), std::max(1, area.height / pictureHeight)};
}

}  // namespace morvidan
