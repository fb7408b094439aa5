/*
 * Draws screens made through the console into pictures and compares them pixel by pixel with the
 * font and the palettes. Text cells take their ink from textPalette and may blink, so drawPicture
 * is given a phase; the graphics plane goes through graphicsPalette and does not depend on it. The
 * last test covers the clock arithmetic that chooses the phase and tells how long it still lasts.
 */
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include "console/Console.h"
#include "console/Font.h"
#include "headless/Headless.h"

namespace morvidan {
namespace {

// Whether the 8x8 block of a cell shows the glyph in the ink on black.
::testing::AssertionResult cellShows(const Picture& picture, int row, int column, std::uint8_t glyph, Rgb ink) {
  // Rows and columns count from 1 and pixels from 0, so cell (25, 80) starts at pixel (632, 192).
  // The highest bit of each font byte is the leftmost pixel. The first pixel that differs is
  // reported.
  const std::uint8_t* bits = glyphRows(glyph);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      Rgb expected = (bits[y] & (0x80 >> x)) != 0 ? ink : 0x000000;
      Rgb seen = picture.at((column - 1) * 8 + x, (row - 1) * 8 + y);
      if (seen != expected) {
        return ::testing::AssertionFailure() << "cell (" << row << ", " << column << ") pixel (" << x << ", " << y
                                             << ") is " << std::hex << seen << ", not " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct PictureTest : ::testing::Test {
  // The platform has to be declared before the console, which is built on it and must be destroyed
  // first.
  HeadlessPlatform platform;
  Console console{platform};
};

TEST_F(PictureTest, StartUpScreenIsEightyColumnsWide) {
  console.moveCursor(12, 30);
  // The 20 characters start in column 30, so the last E stands in column 49, and column 29 before
  // them must stay black.
  console.putText("CEKEJ - INICIALIZACE");
  console.moveCursor(25, 80);
  console.putText("Z");
  Picture picture = drawPicture(console.screen(), BlinkPhase::visible);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 200);
  EXPECT_TRUE(cellShows(picture, 12, 30, 'C', textPalette[7]));
  EXPECT_TRUE(cellShows(picture, 12, 49, 'E', textPalette[7]));
  EXPECT_TRUE(cellShows(picture, 25, 80, 'Z', textPalette[7]));
  EXPECT_TRUE(cellShows(picture, 12, 29, ' ', textPalette[7]));
}

TEST_F(PictureTest, TextScreenShowsEveryColourAndBlinksTheUpperSixteen) {
  console.setTextScreen();
  for (int colour = 0; colour < 32; ++colour) {
    // Colours 0 to 15 go down column 1 and 16 to 31 down column 3: colour 20 lands on row 5,
    // column 3.
    console.moveCursor(1 + colour % 16, 1 + 2 * (colour / 16));
    console.setTextColour(colour);
    console.putText("\xDB");  // the full block shows the ink in every pixel
  }
  Picture visible = drawPicture(console.screen(), BlinkPhase::visible);
  Picture hidden = drawPicture(console.screen(), BlinkPhase::hidden);
  ASSERT_EQ(visible.width, 320);
  for (int colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_TRUE(cellShows(visible, 1 + colour, 1, 0xDB, textPalette[colour]));
    EXPECT_TRUE(cellShows(hidden, 1 + colour, 1, 0xDB, textPalette[colour]));
    // Colour 16 and up use the same sixteen inks again and differ only in the hidden phase, when
    // the cell is black.
    EXPECT_TRUE(cellShows(visible, 1 + colour, 3, 0xDB, textPalette[colour]));
    EXPECT_TRUE(cellShows(hidden, 1 + colour, 3, ' ', textPalette[colour]));
  }
  EXPECT_TRUE(hasBlinkingCells(console.screen()));
}

TEST_F(PictureTest, OnlyBlinkingColoursMakeTheScreenBlink) {
  console.setTextScreen();
  console.setTextColour(15);
  console.putText("steady");
  EXPECT_FALSE(hasBlinkingCells(console.screen()));
  console.moveCursor(25, 40);
  console.setTextColour(31);
  console.putText("!");
  EXPECT_TRUE(hasBlinkingCells(console.screen()));
  console.clearScreen();  // keeps row 25
  // The blinking mark was put on row 25, which survives the clearing, so the screen still has to
  // be redrawn at each blink. Setting the text screen anew does remove it.
  EXPECT_TRUE(hasBlinkingCells(console.screen()));
  console.setTextScreen();
  EXPECT_FALSE(hasBlinkingCells(console.screen()));
}

TEST_F(PictureTest, GraphicsPlaneIsTheModelsPixelsInTheFixedPalette) {
  console.setGraphicsScreen();
  // Both corners belong to the box, so (303, 175) is white and (304, 175) is black. Colour 7 comes
  // out as entry 3 of the four in the palette.
  console.drawBox(15, 24, 303, 175, 7);
  console.drawBox(0, 0, 9, 9, 1);
  console.drawBox(310, 190, 319, 199, 2);
  console.moveCursor(4, 2);
  // This cell covers pixels 8 to 15 across and 24 to 31 down, so it overlaps the left edge of the
  // box. The whole 8x8 block is replaced, which is why the box is looked at from x 16.
  console.putText(">");
  Picture picture = drawPicture(console.screen(), BlinkPhase::hidden);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(picture.at(0, 0), 0x55FFFFu);
  EXPECT_EQ(picture.at(319, 199), 0xFF55FFu);
  EXPECT_EQ(picture.at(16, 24), 0xFFFFFFu);
  EXPECT_EQ(picture.at(303, 175), 0xFFFFFFu);
  EXPECT_EQ(picture.at(304, 175), 0x000000u);
  EXPECT_EQ(picture.at(15, 176), 0x000000u);
  EXPECT_TRUE(cellShows(picture, 4, 2, '>', graphicsPalette[3]));
  EXPECT_FALSE(hasBlinkingCells(console.screen()));
  for (int y = 0; y < Screen::height; ++y) {
    for (int x = 0; x < Screen::width; ++x) {
      ASSERT_EQ(picture.at(x, y), graphicsPalette[console.screen().pixel(x, y)]) << x << ", " << y;
    }
  }
}

TEST(Blink, HalvesOfFiveHundredMillisecondsAndTheTimeToTheNextChange) {
  struct Case {
    long long milliseconds;
    BlinkPhase phase;
    int toNext;
  };
  // An even number of whole halves means visible: 86,400,250 ms is 172,800 halves and 250 ms, so
  // it is visible for another 250. Exactly on a change the answer is the full 500 and not 0, so a
  // caller waiting that long does not spin.
  for (Case c : {Case{0, BlinkPhase::visible, 500}, Case{499, BlinkPhase::visible, 1}, Case{500, BlinkPhase::hidden, 500},
                 Case{999, BlinkPhase::hidden, 1}, Case{1000, BlinkPhase::visible, 500},
                 Case{86'400'250, BlinkPhase::visible, 250}}) {
    EXPECT_EQ(blinkPhaseAt(c.milliseconds), c.phase) << c.milliseconds;
    EXPECT_EQ(millisecondsToNextBlink(c.milliseconds), c.toNext) << c.milliseconds;
  }
}

}  // namespace
}  // namespace morvidan
