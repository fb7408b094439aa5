#include "window/WindowPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "console/Console.h"
#include "console/Font.h"
#include "game/Flow.h"
#include "headless/Headless.h"
#include "gloss/Gloss.h"
#include "picture/Layout.h"
#include "window/CaptionStrip.h"
#include "window/ModelScreens.h"
#include "window/TimedWait.h"

namespace morvidan {
namespace {

using namespace std::chrono_literals;
using testing::Table;

// The colour the display owes pixel (x, y) of the model's screen.
Rgb modelPixel(const Screen& screen, int x, int y, BlinkPhase phase) {
  if (screen.mode() == ScreenMode::graphics) return graphicsPalette[screen.pixel(x, y)];
  const Cell& cell = screen.cell(y / 8 + 1, x / 8 + 1);
  bool ink = (glyphRows(cell.glyph)[y % 8] & (0x80 >> (x % 8))) != 0;
  if (cell.colour >= 16 && phase == BlinkPhase::hidden) ink = false;
  return ink ? textPalette[cell.colour % 16] : 0x000000;
}

bool inside(const Area& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// Compares the window's pixels with the model's, cell by cell: each model
// pixel is read at the centre of the output pixels it covers. Lists the cells
// that differ and any lit pixel outside the picture and the captions' strip.
::testing::AssertionResult showsModel(WindowPlatform& platform, const Screen& screen) {
  Picture output = platform.readOutput();
  Area area = platform.pictureArea();
  int width = screen.columns() * 8;
  int height = Screen::height;
  if (area.width < width || area.height < height) return ::testing::AssertionFailure() << "picture too small";
  std::ostringstream differing;
  int cells = 0;
  for (int row = 1; row <= Screen::rows; ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      bool same = true;
      for (int y = (row - 1) * 8; y < row * 8 && same; ++y) {
        for (int x = (column - 1) * 8; x < column * 8 && same; ++x) {
          int outX = area.x + static_cast<int>((x + 0.5) * area.width / width);
          int outY = area.y + static_cast<int>((y + 0.5) * area.height / height);
          same = output.at(outX, outY) == modelPixel(screen, x, y, platform.shownPhase());
        }
      }
      if (!same && ++cells <= 10) differing << " (" << row << ", " << column << ")";
    }
  }
  int lit = 0;
  for (int y = 0; y < output.height; ++y) {
    for (int x = 0; x < output.width; ++x) {
      if (!inside(area, x, y) && !inside(platform.stripArea(), x, y) && output.at(x, y) != 0) ++lit;
    }
  }
  if (cells == 0 && lit == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << cells << " cells differ:" << differing.str() << "; " << lit
                                       << " border pixels lit";
}

// The strip shows the caption's own pixels, each read at the centre of the
// output pixels it covers, and nothing lit around them.
::testing::AssertionResult showsCaption(WindowPlatform& platform, const Caption& caption) {
  Picture output = platform.readOutput();
  const Picture wanted = drawCaption(caption);
  const Area strip = platform.stripArea();
  const Area text = captionTextIn(strip);
  int differing = 0;
  for (int y = 0; y < wanted.height; ++y) {
    for (int x = 0; x < wanted.width; ++x) {
      int outX = text.x + (2 * x + 1) * text.width / (2 * wanted.width);
      int outY = text.y + (2 * y + 1) * text.height / (2 * wanted.height);
      differing += output.at(outX, outY) == wanted.at(x, y) ? 0 : 1;
    }
  }
  int lit = 0;
  for (int y = strip.y; y < strip.y + strip.height; ++y) {
    for (int x = strip.x; x < strip.x + strip.width; ++x) lit += !inside(text, x, y) && output.at(x, y) != 0 ? 1 : 0;
  }
  if (differing == 0 && lit == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " caption pixels differ; " << lit << " pixels lit around them";
}

SDL_Event keyDown(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = modifiers;
  return event;
}

SDL_Event typed(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  return event;
}

SDL_Event ofType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Pushes the event from another thread after a delay, as a player would.
class LaterEvent {
 public:
  LaterEvent(std::chrono::milliseconds delay, SDL_Event event)
      : thread_([delay, event]() mutable {
          std::this_thread::sleep_for(delay);
          SDL_PushEvent(&event);
        }) {}
  ~LaterEvent() { thread_.join(); }

 private:
  std::thread thread_;
};

// Run by hand, the tests still need no display and no sound device.
const bool offscreen = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

struct WindowTest : ::testing::Test {
  MemoryFileSystem files;
  WindowPlatform platform{files, UnseenDrivers::allowed};
};

// A replay's status stands in the title, outside the picture.
TEST_F(WindowTest, TheStatusLineIsTheWindowsTitle) {
  Screen screen = testing::calibrationScreen();
  platform.present(screen);
  EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "morvidan");
  platform.showStatus("REPLAY run.mvr  x2");
  EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "morvidan - REPLAY run.mvr  x2");
  EXPECT_TRUE(showsModel(platform, screen));
  platform.showStatus("");
  EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "morvidan");
}

TEST_F(WindowTest, ShowsTheCalibrationMessageAsTheModelHasIt) {
  Screen screen = testing::calibrationScreen();
  ASSERT_EQ(screen.rowText(12).substr(29, 20), "CEKEJ - INICIALIZACE");
  platform.present(screen);
  EXPECT_TRUE(showsModel(platform, screen));
}

TEST_F(WindowTest, ShowsTheFreshFieldWithBankAndCage) {
  std::vector<Screen> screens = testing::screensAtKeyWaits(Table::standard);
  ASSERT_GE(screens.size(), 1u);
  const Screen& field = screens.front();
  ASSERT_EQ(field.mode(), ScreenMode::graphics);
  ASSERT_EQ(field.rowText(2).substr(19, 9), "BANKA:[\x04]");
  // The cage on row 3, its top mark on row 2.
  ASSERT_EQ(field.cell(3, 34).glyph, 8);
  ASSERT_EQ(field.cell(3, 36).glyph, 8);
  ASSERT_EQ(field.cell(2, 35).glyph, 8);
  platform.present(field);
  EXPECT_TRUE(showsModel(platform, field));
  // The earth is white on screen where nothing is printed over it: the
  // middle of the first cell of the digging area that holds no glyph (the
  // field, and so the cell, depends on the clock at the start).
  int x = -1;
  int y = -1;
  for (int row = 5; row <= 22 && x < 0; ++row) {
    for (int column = 3; column <= 33 && x < 0; ++column) {
      if (field.cell(row, column).glyph != ' ' || !field.cell(row, column).boxed) continue;
      x = (column - 1) * 8 + 4;
      y = (row - 1) * 8 + 4;
    }
  }
  ASSERT_GE(x, 0) << "no unprinted earth";
  Picture output = platform.readOutput();
  Area area = platform.pictureArea();
  const Rgb earth = modelPixel(field, x, y, BlinkPhase::visible);
  EXPECT_NE(earth, 0x000000u);
  EXPECT_EQ(output.at(area.x + static_cast<int>((x + 0.5) * area.width / 320),
                      area.y + static_cast<int>((y + 0.5) * area.height / 200)),
            earth);
}

TEST_F(WindowTest, ShowsTheWinnersTableInBothHalvesOfTheBlink) {
  std::vector<Screen> screens = testing::screensAtKeyWaits(Table::smallScores);
  ASSERT_GE(screens.size(), 2u);
  const Screen& table = screens[1];
  ASSERT_EQ(table.mode(), ScreenMode::text);
  ASSERT_EQ(table.rowText(6).substr(10, 14), "TABULKA VITEZU");
  ASSERT_EQ(table.rowText(23).substr(0, 30), "Gratuluji ! - Napis sve jmeno.");
  ASSERT_GE(table.cell(23, 1).colour, 16);

  // Looks a tenth of a second apart until both halves of the half-second
  // blink have been seen (however late a busy machine lets each look come).
  std::set<BlinkPhase> phases;
  for (int look = 0; look < 100 && phases.size() < 2; ++look) {
    platform.wait(table, 0.1);
    EXPECT_TRUE(showsModel(platform, table)) << "look " << look;
    phases.insert(platform.shownPhase());
  }
  EXPECT_EQ(phases.size(), 2u);
}

// The offscreen driver cannot resize a GL surface, so this one draws in software.
TEST(Window, ResizedWindowKeepsThePictureWholeAndCentred) {
  Screen field = testing::screensAtKeyWaits(Table::standard).at(0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  MemoryFileSystem files;
  WindowPlatform platform(files, UnseenDrivers::allowed);
  struct Size {
    int width;
    int height;
  };
  for (Size size : {Size{700, 500}, Size{1000, 700}, Size{960, 720}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    SDL_SetWindowSize(platform.window(), size.width, size.height);
    platform.pump(field);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(platform.window()), &width, &height);
    ASSERT_EQ(width, size.width);
    Area area = platform.pictureArea();
    Area expected = fitPicture(width, height);
    EXPECT_EQ(area.x, expected.x);
    EXPECT_EQ(area.width, expected.width);
    EXPECT_EQ(area.height, expected.height);
    EXPECT_TRUE(showsModel(platform, field));
  }
}

// The picture stays as it is; the strip under it follows the screens. (At
// twice the shape: the offscreen display is 1024x768, and at other multiples
// the 80-column picture is smoothed, not sampled back.)
TEST(Window, CaptionsStandInAStripUnderThePicture) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  MemoryFileSystem files;
  WindowPlatform platform(files, UnseenDrivers::allowed, true);
  const Screen calibration = testing::calibrationScreen();
  const Screen field = testing::screensAtKeyWaits(Table::standard).at(0);
  struct Size {
    int width;
    int height;
  };
  for (Size size : {Size{640, 504}, Size{700, 520}, Size{800, 600}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    SDL_SetWindowSize(platform.window(), size.width, size.height);
    for (const Screen* screen : {&calibration, &field}) {
      platform.pump(*screen);
      const Area picture = platform.pictureArea();
      EXPECT_EQ(platform.stripArea().y, picture.y + picture.height);
      EXPECT_EQ(platform.shownCaption(), describe(*screen));
      EXPECT_TRUE(showsModel(platform, *screen));
      EXPECT_TRUE(showsCaption(platform, platform.shownCaption()));
    }
  }
  EXPECT_EQ(platform.shownCaption().status.rfind("Gold: 0 oz. Money: $500.", 0), 0u) << platform.shownCaption().status;
}

TEST(Window, WithoutCaptionsNoStrip) {
  MemoryFileSystem files;
  WindowPlatform platform(files, UnseenDrivers::allowed);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(platform.window(), &width, &height);
  EXPECT_EQ(width * 3, height * 4);
  EXPECT_EQ(platform.stripArea().height, 0);
}

TEST_F(WindowTest, KeysComeOutInTheOrderTheyWerePressed) {
  push(keyDown(SDL_SCANCODE_UP));
  push(typed("n\xC3\xA9"));
  push(keyDown(SDL_SCANCODE_KP_4));
  push(keyDown(SDL_SCANCODE_N));  // its character comes as the text above
  push(keyDown(SDL_SCANCODE_ESCAPE));
  push(keyDown(SDL_SCANCODE_F12));
  push(keyDown(SDL_SCANCODE_KP_8, KMOD_NUM));  // a digit, typed as text
  push(typed("8"));
  push(keyDown(SDL_SCANCODE_RETURN));
  const std::vector<std::string> expected{{"\0H", 2}, "n", "\x82", {"\0K", 2}, "\x1b", {"\0\x86", 2}, "8", "\r"};
  std::vector<std::string> taken;
  for (std::string key = platform.takeKey(); !key.empty(); key = platform.takeKey()) taken.push_back(key);
  EXPECT_EQ(taken, expected);
}

// Full screen resizes the surface, which the offscreen driver can only do in software.
TEST(Window, AltEnterTogglesFullScreenAndIsNoKey) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  MemoryFileSystem files;
  WindowPlatform platform(files, UnseenDrivers::allowed);
  Screen screen = testing::screensAtKeyWaits(Table::standard).at(0);
  auto fullScreen = [&] { return (SDL_GetWindowFlags(platform.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  ASSERT_FALSE(fullScreen());
  push(keyDown(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_EQ(platform.takeKey(), "");
  EXPECT_TRUE(fullScreen());
  platform.present(screen);
  EXPECT_TRUE(showsModel(platform, screen));
  push(keyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
  EXPECT_EQ(platform.takeKey(), "");
  EXPECT_FALSE(fullScreen());
}

TEST(Window, ClosingTheWindowEndsTheProgramWithStatusZero) {
  Screen screen = testing::calibrationScreen();
  const std::function<void(WindowPlatform&)> actions[] = {
      [&](WindowPlatform& platform) { platform.waitForKey(screen); },
      [&](WindowPlatform& platform) { platform.wait(screen, 600.0); },
      [&](WindowPlatform& platform) { platform.takeKey(); },
      [&](WindowPlatform& platform) { platform.pump(screen); },
      [&](WindowPlatform& platform) { platform.present(screen); },
  };
  for (const auto& action : actions) {
    MemoryFileSystem files;
    WindowPlatform platform(files, UnseenDrivers::allowed);
    push(ofType(SDL_QUIT));
    int status = -1;
    auto start = std::chrono::steady_clock::now();
    try {
      action(platform);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    EXPECT_EQ(status, 0);
    // At once, not at the end of the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300s);
  }
}

TEST_F(WindowTest, TimedWaitLastsItsTimeAndKeepsKeysPressedMeanwhile) {
  Screen screen = testing::calibrationScreen();
  auto start = std::chrono::steady_clock::now();
  {
    LaterEvent first(50ms, keyDown(SDL_SCANCODE_LEFT));
    LaterEvent second(120ms, typed("x"));
    platform.wait(screen, 0.3);
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(platform.takeKey(), std::string("\0K", 2));
  EXPECT_EQ(platform.takeKey(), "x");
  EXPECT_EQ(platform.takeKey(), "");
  EXPECT_TRUE(showsModel(platform, screen));
}

TEST_F(WindowTest, KeyWaitDrawsNothingWhileTheScreenStandsStill) {
  Screen screen = testing::calibrationScreen();
  platform.present(screen);
  std::uint64_t before = platform.framesDrawn();
  {
    LaterEvent key(1200ms, keyDown(SDL_SCANCODE_DOWN));
    platform.waitForKey(screen);
  }
  EXPECT_EQ(platform.framesDrawn(), before);
  EXPECT_EQ(platform.takeKey(), std::string("\0P", 2));
  // A second present of the same screen is free; an exposed window is drawn again.
  platform.present(screen);
  EXPECT_EQ(platform.framesDrawn(), before);
  SDL_Event exposed = ofType(SDL_WINDOWEVENT);
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  push(exposed);
  platform.pump(screen);
  EXPECT_EQ(platform.framesDrawn(), before + 1);
}

TEST_F(WindowTest, KeyWaitRedrawsOnlyForTheBlink) {
  Screen table = testing::screensAtKeyWaits(Table::smallScores).at(1);
  platform.present(table);
  std::uint64_t before = platform.framesDrawn();
  auto start = std::chrono::steady_clock::now();
  {
    LaterEvent key(1200ms, typed("q"));
    platform.waitForKey(table);
  }
  // One frame per change of the blink, twice a second, for as long as the
  // wait lasted (a busy machine may make it longer): not a redraw loop.
  const auto halfSeconds = (std::chrono::steady_clock::now() - start) / 500ms;
  EXPECT_GE(platform.framesDrawn() - before, 2u);
  EXPECT_LE(platform.framesDrawn() - before, static_cast<std::uint64_t>(halfSeconds) + 1);
  EXPECT_EQ(platform.takeKey(), "q");
}

TEST_F(WindowTest, TimedWaitNeverEndsBeforeItsDeadline) {
  Screen screen = testing::calibrationScreen();
  for (double seconds : {0.0001, 0.0021, 0.0035, 0.0107, 0.05}) {
    SCOPED_TRACE(::testing::Message() << seconds << " s");
    auto start = std::chrono::steady_clock::now();
    platform.wait(screen, seconds);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(seconds));
  }
}

TEST(TimedWait, SDLsWaitStopsShortOfTheDeadlineAndAPreciseSleepTakesTheRest) {
  using std::chrono::nanoseconds;
  struct Step {
    nanoseconds left;
    int milliseconds;
  };
  const Step table[] = {
      {-1ms, 0},  {0ms, 0},      {100us, 0},     {1900us, 0},           {2999us, 0},
      {3100us, 1}, {10ms, 7},    {10500us, 8},   {800ms, 790},          {4s, 3958},
      {5000s, 4'949'998},        {nanoseconds::max(), INT_MAX},
  };
  for (const Step& step : table) {
    SCOPED_TRACE(::testing::Message() << step.left.count() << " ns left");
    int milliseconds = eventWaitMilliseconds(step.left);
    EXPECT_EQ(milliseconds, step.milliseconds);
    if (milliseconds == 0 || milliseconds == INT_MAX) continue;
    // SDL's wait, ending a millisecond late and a further 1% late (the
    // kernel's slack for a niced process), still ends before the deadline.
    EXPECT_LE(std::chrono::milliseconds(milliseconds + 1) * 101 / 100, step.left - 1ms);
    // Waits that end on time leave, after a few looks, a short rest to sleep
    // (during which events wait): a few milliseconds at most.
    nanoseconds rest = step.left;
    int looks = 0;
    for (int wait = milliseconds; wait > 0; wait = eventWaitMilliseconds(rest), ++looks) {
      rest -= std::chrono::milliseconds(wait);
    }
    EXPECT_GT(rest, 0ms);
    EXPECT_LT(rest, 4ms);
    EXPECT_LE(looks, 6);
  }
}

TEST_F(WindowTest, ChangedModelShowingTheSamePixelsPresentsNoFrame) {
  HeadlessPlatform headless;
  Console console(headless);
  console.setTextScreen();
  console.moveCursor(5, 5);
  console.putText("ABC");
  platform.present(console.screen());
  std::uint64_t before = platform.framesDrawn();
  std::uint64_t version = console.screen().version();
  console.moveCursor(5, 5);
  console.putText("ABC");
  ASSERT_NE(console.screen().version(), version);
  platform.present(console.screen());
  platform.wait(console.screen(), 0.05);
  EXPECT_EQ(platform.framesDrawn(), before);
  console.moveCursor(5, 5);
  console.putText("ABD");
  platform.present(console.screen());
  EXPECT_EQ(platform.framesDrawn(), before + 1);
  EXPECT_TRUE(showsModel(platform, console.screen()));
}

// The game on the headless platform, each of its screens also shown in the
// window; counts the changes a player could see.
class MirroredPlatform : public HeadlessPlatform {
 public:
  explicit MirroredPlatform(WindowPlatform& window) : window_(window) {}
  int visibleChanges() const { return visibleChanges_; }
  // Changes of the model, visible or not: the frames of a window drawing at each.
  int modelChanges() const { return modelChanges_; }

  void present(const Screen& screen) override {
    mirror(screen);
    HeadlessPlatform::present(screen);
  }
  void waitForKey(const Screen& screen) override {
    mirror(screen);
    HeadlessPlatform::waitForKey(screen);
  }
  void wait(const Screen& screen, double seconds) override {
    mirror(screen);
    HeadlessPlatform::wait(screen, seconds);
  }
  void pump(const Screen& screen) override {
    mirror(screen);
    HeadlessPlatform::pump(screen);
  }

 private:
  void mirror(const Screen& screen) {
    Picture picture = drawPicture(screen, BlinkPhase::visible);
    if (picture.width != last_.width || picture.pixels != last_.pixels) ++visibleChanges_;
    if (screen.version() != lastVersion_) ++modelChanges_;
    last_ = std::move(picture);
    lastVersion_ = screen.version();
    window_.present(screen);
  }

  WindowPlatform& window_;
  Picture last_;
  std::uint64_t lastVersion_ = 0;
  int visibleChanges_ = 0;
  int modelChanges_ = 0;
};

// Into the lift, Up held at the top of the shaft (the cage drawn again where
// it stands), then five rows down: a frame for each change a player sees, and
// none for the Up keys.
TEST_F(WindowTest, OneFramePerVisibleChangeWhileAKeyIsHeldInTheLift) {
  MirroredPlatform game(platform);
  Console console(game);
  for (int k = 0; k < 8; ++k) game.type(keys::right);
  std::uint64_t framesAtTheTop = 0;
  int changesAtTheTop = 0;
  int idleWaits = 0;
  game.whenIdle = [&](HeadlessPlatform&) {
    switch (++idleWaits) {
      case 1:
        ASSERT_EQ(console.screen().cell(3, 35).glyph, 4) << "the miner in the cage at the top";
        framesAtTheTop = platform.framesDrawn();
        changesAtTheTop = game.visibleChanges();
        for (int k = 0; k < 40; ++k) game.type(keys::up);
        break;
      case 2:
        EXPECT_EQ(platform.framesDrawn(), framesAtTheTop) << "frames while Up was held at the top";
        for (int k = 0; k < 5; ++k) game.type(keys::down);
        break;
      default: break;
    }
  };
  EXPECT_THROW(runProgram(console), ScriptEnded);
  EXPECT_EQ(console.screen().cell(8, 35).glyph, 4) << "the miner in the cage five rows down";
  EXPECT_EQ(game.visibleChanges() - changesAtTheTop, 5);
  EXPECT_EQ(platform.framesDrawn(), static_cast<std::uint64_t>(game.visibleChanges()));
  std::cout << "window frames: " << platform.framesDrawn() << " for " << game.visibleChanges()
            << " visible changes and " << game.modelChanges() << " changes of the model\n";
}

// The brightness each lit row of the picture gives one column of the output,
// in output rows, top to bottom: the sum over each run of lit output rows.
std::vector<double> litRowHeights(const Picture& output, int column) {
  std::vector<double> heights;
  bool inRun = false;
  for (int y = 0; y < output.height; ++y) {
    double level = (output.at(column, y) & 0xFF) / 255.0;
    if (level > 0 && !inRun) heights.push_back(0);
    if (level > 0) heights.back() += level;
    inRun = level > 0;
  }
  return heights;
}

// Every third row of the graphics plane lit, each with two black rows between:
// on screen, every lit row is equally tall, whatever the output's size.
TEST(Window, EveryRowOfThePictureIsAsTallAsTheNext) {
  MemoryFileSystem files;
  WindowPlatform platform(files, UnseenDrivers::allowed);
  struct Size {
    int width;
    int height;
  };
  for (Size size : {Size{960, 720}, Size{640, 480}, Size{1280, 960}, Size{700, 500}}) {
    SDL_SetWindowSize(platform.window(), size.width, size.height);
    for (int first = 0; first < 3; ++first) {
      SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << ", rows from " << first);
      Screen screen;
      screen.setMode(ScreenMode::graphics);
      for (int y = first; y < Screen::height; y += 3) screen.fillBox(0, y, Screen::width - 1, y, 3);
      platform.present(screen);
      Area area = platform.pictureArea();
      ASSERT_EQ(area.height * 4, area.width * 3);
      std::vector<double> heights = litRowHeights(platform.readOutput(), area.x + area.width / 2);
      ASSERT_EQ(heights.size(), static_cast<std::size_t>((Screen::height - first + 2) / 3));
      double height = area.height / double(Screen::height);
      for (std::size_t k = 0; k < heights.size(); ++k) {
        EXPECT_NEAR(heights[k], height, 0.15) << "lit row " << k;
      }
    }
  }
}

TEST(Window, RefusesADriverThatShowsNoWindowUnlessAllowed) {
  std::string saved = std::getenv("SDL_VIDEODRIVER");
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_VIDEODRIVER", driver, 1);
    MemoryFileSystem files;
    try {
      WindowPlatform platform(files);
      ADD_FAILURE() << "a window nobody sees was opened";
    } catch (const WindowUnavailable& unavailable) {
      EXPECT_EQ(std::string(unavailable.what()),
                std::string("cannot open a window: the video driver ") + driver + " shows no window");
    }
    EXPECT_NO_THROW(WindowPlatform(files, UnseenDrivers::allowed));
  }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

TEST_F(WindowTest, ChangedScreenIsDrawnAtTheNextPresent) {
  HeadlessPlatform headless;
  Console console(headless);
  console.setTextScreen();
  platform.present(console.screen());
  std::uint64_t before = platform.framesDrawn();
  console.moveCursor(5, 5);
  console.putText("ABC");
  platform.present(console.screen());
  EXPECT_EQ(platform.framesDrawn(), before + 1);
  EXPECT_TRUE(showsModel(platform, console.screen()));
}

TEST(Bell, RingsForAQuarterSecondThenFallsSilent) {
  Bell bell;
  bell.ring();
  ASSERT_TRUE(bell.available()) << SDL_GetError();
  EXPECT_TRUE(bell.sounding());
  // A look at once does not cut the tone short.
  bell.settle();
  EXPECT_TRUE(bell.sounding());
  for (int look = 0; look < 600 && bell.sounding(); ++look) {
    std::this_thread::sleep_for(50ms);
    bell.settle();
  }
  EXPECT_FALSE(bell.sounding());
}

TEST(Bell, WithoutASoundDeviceStaysSilent) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  std::string saved = previous != nullptr ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  {
    Bell bell;
    bell.ring();
    bell.ring();
    EXPECT_FALSE(bell.available());
    EXPECT_FALSE(bell.sounding());
  }
  if (previous != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace morvidan
