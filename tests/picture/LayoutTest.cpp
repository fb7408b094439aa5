#include "picture/Layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace morvidan {
namespace {

struct Fit {
  int outputWidth;
  int outputHeight;
  Area expected;
};

TEST(Layout, PictureTakesTheLargestWholeMultipleOrTheLargestShapeThatFits) {
  const Fit table[] = {
      {960, 720, {0, 0, 960, 720}},       {1000, 800, {20, 40, 960, 720}},  {1920, 1080, {320, 60, 1280, 960}},
      {640, 480, {0, 0, 640, 480}},       {639, 480, {159, 120, 320, 240}}, {320, 240, {0, 0, 320, 240}},
      {2560, 1600, {320, 80, 1920, 1440}}, {300, 300, {0, 37, 300, 225}},   {200, 100, {33, 0, 133, 100}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Fit& fit : table) {
    SCOPED_TRACE(::testing::Message() << fit.outputWidth << "x" << fit.outputHeight);
    Area area = fitPicture(fit.outputWidth, fit.outputHeight);
    EXPECT_EQ(area.x, fit.expected.x);
    EXPECT_EQ(area.y, fit.expected.y);
    EXPECT_EQ(area.width, fit.expected.width);
    EXPECT_EQ(area.height, fit.expected.height);
  }
}

TEST(Layout, PictureKeepsItsShapeInsideAnyOutputCentred) {
  for (int width = 1; width <= 2000; width += 37) {
    for (int height = 1; height <= 1500; height += 29) {
      SCOPED_TRACE(::testing::Message() << width << "x" << height);
      Area area = fitPicture(width, height);
      ASSERT_GE(area.x, 0);
      ASSERT_GE(area.y, 0);
      ASSERT_LE(area.x + area.width, width);
      ASSERT_LE(area.y + area.height, height);
      ASSERT_LE(std::abs((width - area.width) - 2 * area.x), 1);
      ASSERT_LE(std::abs((height - area.height) - 2 * area.y), 1);
      // 4:3 within the rounding of one pixel.
      ASSERT_LE(std::abs(area.width * 3 - area.height * 4), 4);
      // It touches the output on one side at least, or is a whole multiple.
      bool whole = area.width % shapeWidth == 0 && area.width / shapeWidth * shapeHeight == area.height;
      ASSERT_TRUE(whole || area.width == width || area.height == height);
      if (width >= shapeWidth && height >= shapeHeight) {
        ASSERT_TRUE(whole);
      }
    }
  }
}

TEST(Layout, NewWindowFitsTheDesktop) {
  struct Case {
    int width;
    int height;
    int scale;
  };
  const Case table[] = {{1280, 1024, 3}, {3840, 2160, 3}, {1024, 768, 2}, {800, 600, 2}, {640, 480, 1}, {300, 200, 1}};
  for (const Case& desktop : table) {
    EXPECT_EQ(windowScale(desktop.width, desktop.height), desktop.scale) << desktop.width << "x" << desktop.height;
  }
}

}  // namespace
}  // namespace morvidan
