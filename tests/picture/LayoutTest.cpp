/*
 * Checks the arithmetic that places the picture, its caption strip and the caption text in an
 * output of a given size, and that picks the scale of a new window. The picture has a 4:3 shape
 * built on 320x240. An output with room for it gets the largest whole multiple, a smaller one the
 * largest shape that fits, and the rest is split evenly. The strip is derived from the picture and
 * the text from the strip.
 */
#include "picture/Layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace morvidan {
namespace {

struct Fit {
  int outputWidth;
  int outputHeight;
  Area expected;
};

TEST(Layout, PictureTakesTheLargestWholeMultipleOrTheLargestShapeThatFits) {
  // For 1920x1080 the height allows 4 times 240, so the picture is 1280x960 with margins of 320
  // and 60. One pixel short of double width, 639x480 falls back to 320x240. Below that size
  // scaling is free: 300x300 gives 300x225, and the odd 75 rows left over put it at 37. An empty
  // output gives an empty area.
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
      // An odd remainder cannot be halved, so the two margins may differ by one pixel: 639 less
      // 320 leaves 319, split into 159 and 160.
      ASSERT_LE(std::abs((width - area.width) - 2 * area.x), 1);
      ASSERT_LE(std::abs((height - area.height) - 2 * area.y), 1);
      // 4:3 within the rounding of one pixel.
      ASSERT_LE(std::abs(area.width * 3 - area.height * 4), 4);
      // It touches the output on one side at least, or is a whole multiple.
      bool whole = area.width % shapeWidth == 0 && area.width / shapeWidth * shapeHeight == area.height;
      ASSERT_TRUE(whole || area.width == width || area.height == height);
      // From 320x240 upwards merely touching a side is not enough, the multiple has to be whole.
      if (width >= shapeWidth && height >= shapeHeight) {
        ASSERT_TRUE(whole);
      }
    }
  }
}

// With captions the strip goes under the picture, and the two are centred together.
TEST(Layout, CaptionStripUnderThePicture) {
  struct Case {
    int outputWidth;
    int outputHeight;
    Area picture;
    Area strip;
    Area text;
  };
  // The strip adds 12 rows for each multiple. At 960x720 three times would need 756 rows, so the
  // picture drops to 640x480; with its strip it is 504 high and starts at row 108. The text does
  // not always fill the strip: in one of 960x36 it is 640x24, set in by 160 and 6.
  const Case table[] = {
      {960, 756, {0, 0, 960, 720}, {0, 720, 960, 36}, {160, 726, 640, 24}},
      {960, 720, {160, 108, 640, 480}, {160, 588, 640, 24}, {160, 588, 640, 24}},
      {1280, 1008, {0, 0, 1280, 960}, {0, 960, 1280, 48}, {0, 960, 1280, 48}},
      {1000, 900, {20, 72, 960, 720}, {20, 792, 960, 36}, {180, 798, 640, 24}},
      {320, 252, {0, 0, 320, 240}, {0, 240, 320, 12}, {0, 240, 320, 12}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(::testing::Message() << c.outputWidth << "x" << c.outputHeight);
    const Area picture = fitPicture(c.outputWidth, c.outputHeight, captionStripHeight);
    const Area strip = stripUnder(picture, captionStripHeight);
    const Area text = captionTextIn(strip);
    // Each area is computed from the one before, so an error in the picture shows up again in the
    // strip and the text; look at the first failure.
    for (auto [got, wanted] : {std::pair{picture, c.picture}, std::pair{strip, c.strip}, std::pair{text, c.text}}) {
      EXPECT_EQ(got.x, wanted.x);
      EXPECT_EQ(got.y, wanted.y);
      EXPECT_EQ(got.width, wanted.width);
      EXPECT_EQ(got.height, wanted.height);
    }
  }
  EXPECT_EQ(windowScale(1280, 1024, captionStripHeight), 3);
  EXPECT_EQ(windowScale(1024, 800, captionStripHeight), 2);
}

// Laptops and phones: the whole multiple would leave much of the page empty.
TEST(Layout, PageTakesTheWholeMultipleOnlyWhereItFillsMostOfTheWidth) {
  // At 1400 wide the multiple of 1280 fills about 91 percent and is kept. At 1170 wide, 960 would
  // fill only 82 percent, so the picture takes the full width and is 877 high.
  const Fit table[] = {
      {1024, 767, {32, 23, 960, 720}},    {1400, 1616, {60, 328, 1280, 960}}, {1366, 585, {293, 0, 780, 585}},
      {800, 460, {93, 0, 613, 460}},      {1170, 2000, {0, 561, 1170, 877}},  {960, 720, {0, 0, 960, 720}},
      {700, 525, {30, 22, 640, 480}},     {300, 300, {0, 37, 300, 225}},      {0, 0, {0, 0, 0, 0}},
  };
  for (const Fit& fit : table) {
    SCOPED_TRACE(::testing::Message() << fit.outputWidth << "x" << fit.outputHeight);
    Area area = pagePicture(fit.outputWidth, fit.outputHeight);
    EXPECT_EQ(area.x, fit.expected.x);
    EXPECT_EQ(area.y, fit.expected.y);
    EXPECT_EQ(area.width, fit.expected.width);
    EXPECT_EQ(area.height, fit.expected.height);
  }
}

TEST(Layout, NewWindowFitsTheDesktop) {
  struct Case {
    int width;
    int height;
    int scale;
  };
  // The scale stops at 3 even on 3840x2160 and never falls below 1, although 300x200 cannot hold
  // that. 1024x768 gets 2, though a picture of 960x720 would just fit, so a bare fit is not
  // enough.
  const Case table[] = {{1280, 1024, 3}, {3840, 2160, 3}, {1024, 768, 2}, {800, 600, 2}, {640, 480, 1}, {300, 200, 1}};
  for (const Case& desktop : table) {
    EXPECT_EQ(windowScale(desktop.width, desktop.height), desktop.scale) << desktop.width << "x" << desktop.height;
  }
}

}  // namespace
}  // namespace morvidan
