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

}  // namespace

Area fitPicture(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return {};
  int scale = std::min(outputWidth / shapeWidth, outputHeight / shapeHeight);
  if (scale >= 1) return centred(outputWidth, outputHeight, shapeWidth * scale, shapeHeight * scale);
  // Too small for a whole multiple: keep the shape and use the limiting side.
  if (outputWidth * shapeHeight <= outputHeight * shapeWidth) {
    int height = std::max(1, outputWidth * shapeHeight / shapeWidth);
    return centred(outputWidth, outputHeight, outputWidth, height);
  }
  int width = std::max(1, outputHeight * shapeWidth / shapeHeight);
  return centred(outputWidth, outputHeight, width, outputHeight);
}

int windowScale(int desktopWidth, int desktopHeight) {
  int scale = std::min((desktopWidth - desktopMargin) / shapeWidth, (desktopHeight - desktopMargin) / shapeHeight);
  return std::clamp(scale, 1, largestWindowScale);
}

WholeScale wholeScale(int pictureWidth, int pictureHeight, const Area& area) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  return {std::max(1, area.width / pictureWidth), std::max(1, area.height / pictureHeight)};
}

}  // namespace morvidan
