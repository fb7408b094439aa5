#include "web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "game/Program.h"
#include "picture/Layout.h"
#include "posix/Clock.h"
#include "web/Keys.h"

namespace morvidan {

namespace {

// A busy loop gives the page back about once a frame.
constexpr double yieldMilliseconds = 16;
constexpr int longestKeyName = 32;

// The functions of the page's script (page.js) that the platform calls.

// Each program hands the page its own memory: the page runs this one and,
// while a recording is replayed, the replay's.

// -1 when no key is waiting; 0 for a named key, its name written to name;
// otherwise the character the key typed.
EM_JS(int, nextKeyEvent, (char* name, int size), {
  const key = Module.page.nextKey();
  if (!key) return -1;
  if (key.character !== undefined) return key.character;
  const text = key.name.slice(0, size - 1);
  for (let k = 0; k < text.length; ++k) HEAPU8[name + k] = text.charCodeAt(k) & 0x7f;
  HEAPU8[name + text.length] = 0;
  return 0;
});
EM_JS(int, takeResized, (), { return Module.page.takeResized(); });
EM_JS(int, takeRestart, (), { return Module.page.takeRestart(); });
EM_JS(int, takeReplayWaiting, (), { return Module.page.takeReplayWaiting(); });
EM_ASYNC_JS(void, givenWay, (), { await Module.page.givenWay(); });
// The length of a table loaded into the page, -1 when none is waiting.
EM_JS(int, loadedTableLength, (), { return Module.page.loadedTableLength(); });
EM_JS(void, copyLoadedTable, (char* bytes), { HEAPU8.set(Module.page.takeLoadedTable(), bytes); });
EM_JS(void, tableVerdict, (int verdict), { Module.page.tableVerdict(verdict); });
EM_JS(int, pageHidden, (), { return document.hidden ? 1 : 0; });
EM_ASYNC_JS(void, nextPageEvent, (int milliseconds), { await Module.page.nextEvent(milliseconds); });
EM_JS(void, outputSize, (int* size), {
  HEAP32[size >> 2] = Module.page.outputWidth();
  HEAP32[(size >> 2) + 1] = Module.page.outputHeight();
});
EM_JS(void, drawFrame,
      (const std::uint8_t* rgba, int width, int height, int x, int y, int areaWidth, int areaHeight,
       const char* glyphs, int mode),
      { Module.page.draw(HEAPU8, rgba, width, height, x, y, areaWidth, areaHeight, glyphs, mode); });
EM_JS(void, ringBell, (), { Module.page.beep(); });
EM_JS(void, showCaption, (const char* status, const char* message),
      { Module.page.caption(UTF8ToString(status), UTF8ToString(message)); });
EM_JS(int, motionReduced, (), { return Module.page.reducedMotion() ? 1 : 0; });
EM_JS(void, showEnded, (const char* failure, int replayed), { Module.page.showEnded(UTF8ToString(failure), replayed); });
// The most of a loaded file the page hands over: what the game reads of a file.
EM_JS(void, setReadLimit, (int bytes), { Module.page.readLimit = bytes; });

enum class Verdict { accepted = 0, refused = 1 };

}  // namespace

WebPlatform::WebPlatform(BrowserFiles& files) : files_(files) {
  setReadLimit(static_cast<int>(FileSystem::readLimit));
}

void WebPlatform::present(const Screen& screen) {
  takeEvents();
  show(screen);
}

std::string WebPlatform::takeKey() {
  takeEvents();
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void WebPlatform::waitForKey(const Screen& screen) {
  takeEvents();
  show(screen);
  while (keys_.empty()) {
    waitForEvent(idleMilliseconds());
    show(screen);
  }
}

// On the page's own monotonic clock in milliseconds: the C++ steady clock
// would bring the whole of system_error's messages, and printf, into the page.
void WebPlatform::wait(const Screen& screen, double seconds) {
  // Far enough to be "never", as Deadline has it.
  constexpr double longest = 1e9;
  const double end = emscripten_get_now() + (seconds > 0 ? std::min(seconds, longest) : 0) * 1000;
  takeEvents();
  show(screen);
  for (double left = end - emscripten_get_now(); left > 0; left = end - emscripten_get_now()) {
    int idle = idleMilliseconds();
    int rest = static_cast<int>(std::min(std::ceil(left), static_cast<double>(INT_MAX)));
    emscripten_sleep(static_cast<unsigned>(idle < 0 ? rest : std::min(idle, rest)));
    takeEvents();
    show(screen);
  }
  lastYield_ = emscripten_get_now();
}

void WebPlatform::pump(const Screen& screen) {
  takeEvents();
  show(screen);
  double now = emscripten_get_now();
  if (now - lastYield_ < yieldMilliseconds) return;
  emscripten_sleep(0);
  lastYield_ = emscripten_get_now();
}

double WebPlatform::clockSeconds() { return secondsSinceMidnight(); }

void WebPlatform::beep() { ringBell(); }

void WebPlatform::waitForRestart(const std::string& failure, bool replayed) {
  showEnded(failure.c_str(), replayed ? 1 : 0);
  for (;;) {
    takeEvents();
    waitForEvent(-1);
  }
}

void WebPlatform::takeEvents() {
  char name[longestKeyName];
  for (int event; (event = nextKeyEvent(name, longestKeyName)) >= 0;) {
    std::string text = event == 0 ? pageKeyText(name) : pageKeyText(static_cast<char32_t>(event));
    // A character the screen's code page cannot show is refused as the game refuses a key.
    if (text.empty() && event > 0) beep();
    if (!text.empty()) keys_.push_back(std::move(text));
  }
  if (takeResized() != 0) stale_ = true;
  takeLoadedTable();
  if (takeReplayWaiting() != 0) throw ReplayWaiting{};
  if (takeRestart() != 0) throw PageRestart{};
}

void WebPlatform::takeLoadedTable() {
  int length = loadedTableLength();
  if (length < 0) return;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  copyLoadedTable(bytes.data());
  std::optional<std::string> table = acceptedTable(bytes);
  if (!table) {
    tableVerdict(static_cast<int>(Verdict::refused));
    return;
  }
  files_.store(tableFileName(), *table);
  tableVerdict(static_cast<int>(Verdict::accepted));
  // The running game holds the old table and would save it over the new one.
  throw PageRestart{};
}

void WebPlatform::giveWayToReplay() { givenWay(); }

void WebPlatform::waitForEvent(int milliseconds) {
  nextPageEvent(milliseconds);
  takeEvents();
}

int WebPlatform::idleMilliseconds() const {
  // A hidden page shows no blink: it waits for the page to be shown again.
  if (!shownBlinking_ || pageHidden() != 0 || motionReduced() != 0) return -1;
  // One more, so that the wake-up lands inside the next half, not on its edge.
  return millisecondsToNextBlink(static_cast<long long>(emscripten_get_now())) + 1;
}

void WebPlatform::show(const Screen& screen) {
  bool changed = &screen != shownScreen_ || screen.version() != shownVersion_;
  if (changed) {
    shownBlinking_ = hasBlinkingCells(screen);
    tellCaption(screen);
  }
  const bool steady = motionReduced() != 0;
  BlinkPhase phase = shownBlinking_ && !steady ? blinkPhaseAt(static_cast<long long>(emscripten_get_now()))
                                               : BlinkPhase::visible;
  if (!changed && !stale_ && phase == shownPhase_) return;
  // Held steady, a flash keeps its lit half on show through the dark one.
  if (stale_ || !steady || !captioner_.betweenFlashes()) draw(screen, phase);
  shownScreen_ = &screen;
  shownVersion_ = screen.version();
  shownPhase_ = phase;
  stale_ = false;
}

void WebPlatform::tellCaption(const Screen& screen) {
  const Caption& caption = captioner_.follow(screen);
  if (caption == toldCaption_) return;
  toldCaption_ = caption;
  showCaption(caption.status.c_str(), caption.message.c_str());
}

void WebPlatform::draw(const Screen& screen, BlinkPhase phase) {
  Picture picture = drawPicture(screen, phase);
  rgba_.resize(picture.pixels.size() * 4);
  for (std::size_t k = 0; k < picture.pixels.size(); ++k) {
    Rgb pixel = picture.pixels[k];
    rgba_[4 * k] = static_cast<std::uint8_t>(pixel >> 16);
    rgba_[4 * k + 1] = static_cast<std::uint8_t>(pixel >> 8);
    rgba_[4 * k + 2] = static_cast<std::uint8_t>(pixel);
    rgba_[4 * k + 3] = 0xFF;
  }
  glyphs_.clear();
  for (int row = 1; row <= Screen::rows; ++row) glyphs_ += screen.rowText(row);
  int size[2] = {0, 0};
  outputSize(size);
  Area area = pagePicture(size[0], size[1]);
  drawFrame(rgba_.data(), picture.width, picture.height, area.x, area.y, area.width, area.height, glyphs_.data(),
            static_cast<int>(screen.mode()));
}

}  // namespace morvidan
