#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/Platform.h"
#include "console/StatusLine.h"
#include "gloss/Gloss.h"
#include "terminal/Picture.h"
#include "terminal/TerminalWriter.h"

namespace morvidan {

class TerminalSession;

// The game in a terminal through ncursesw: the screen model drawn with the
// glyphs the locale's character set offers, keys decoded into pollKey's
// texts, waits that sleep in ppoll(). It refuses a terminal it cannot use
// (no terminal, or one that cannot move the cursor). The terminal is restored
// however the program ends; a fatal signal (Ctrl+C, SIGTERM, SIGHUP, SIGPIPE,
// SIGUSR1, ...) ends it with ProgramExit{128 + signal} from the next wait,
// pump, key or clock reading. A stop (Ctrl+Z, SIGSTOP) and continue leaves
// the terminal as the shell had it meanwhile and draws the whole picture again.
// With captions, their rows stand under the picture, which then needs them too.
class TerminalPlatform : public Platform, public StatusLine {
 public:
  explicit TerminalPlatform(FileSystem& files, bool gloss = false);
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void present(const Screen& screen) override;
  std::string takeKey() override;
  void waitForKey(const Screen& screen) override;
  bool waitForKeyWithin(const Screen& screen, double seconds) override;
  void wait(const Screen& screen, double seconds) override;
  void pump(const Screen& screen) override;
  double clockSeconds() override;
  void beep() override;
  FileSystem& files() override { return files_; }
  // On the terminal's last row when the picture (and its captions) leave it
  // free, else in its title.
  void showStatus(const std::string& text) override;

 private:
  // The cells as last drawn, so that a frame draws only what changed, and
  // the screen's row versions they were drawn from (once known), so that a
  // row that did not change is passed over at once.
  struct Frame {
    bool valid = false;
    bool fits = false;
    Placement place;
    int width = 0;
    std::array<CellLook, Screen::rows * Screen::maxColumns> cells{};
    std::array<std::uint64_t, Screen::rows> rowVersions{};
    bool rowsKnown = false;
    // The captions' rows as last drawn; none known after a new layout.
    std::optional<std::array<std::string, captionRows>> captions;

    // A new layout's, every cell as the erase left it.
    void start(const Placement& newPlace, int newWidth, const CellLook& erased);
  };

  // Ends the program on a caught signal or a lost terminal; redraws after a
  // resize or a continue.
  void service();
  void suspend();
  void resume();
  // Attributes back to normal before ncurses gives the terminal back.
  void leaveCurses();
  void resize();
  void draw(const Screen& screen);
  // The cells the screen says changed since the frame was drawn.
  void drawCells(const Screen& screen, std::span<const std::uint16_t> changes);
  // Every row whose version moved (all of them when the versions are not known).
  void drawRows(const Screen& screen, bool rowsKnown);
  // The cell as it looks now, where the frame shows it otherwise.
  void drawChanged(const Screen& screen, int row, int column);
  void drawCaptions(const Screen& screen);
  void drawStatus(const Placement& place);
  int rowsBelow() const { return captioner_ ? captionRows : 0; }
  Pen penFor(const CellLook& look) const;
  // A character's bytes as this terminal is sent them, and whether from its
  // alternate set.
  struct GlyphText {
    char32_t character = 0;
    bool alternate = false;
    std::uint8_t size = 0;  // 0: not made yet
    std::array<char, 4> bytes{};
  };
  GlyphText glyphTextOf(char32_t character) const;
  // The same, kept for the characters last drawn: each is made once, not at
  // every cell (the locale's tables looked at, the UTF-8 bytes put together).
  const GlyphText& glyphText(char32_t character);
  void drawCell(int y, int x, const CellLook& look, int width);
  // The frame gathered by the writer, in one write.
  void send();

  FileSystem& files_;
  std::unique_ptr<TerminalSession> session_;
  const Screen* presentedScreen_ = nullptr;
  std::uint64_t presentedVersion_ = 0;
  // The rows the picture takes (pictureRows), as of this version of row 25.
  int shownRows(const Screen& screen);
  std::optional<int> shownRows_;
  std::uint64_t bottomRowVersion_ = 0;
  Frame frame_;
  // The changed cells in drawing order (kept here, not on the stack).
  std::array<std::uint16_t, Screen::rows * Screen::maxColumns> cellOrder_{};
  // The bytes of the frame being sent, kept for its capacity.
  std::string outgoing_;
  std::array<GlyphText, 64> glyphTexts_{};
  // The terminal's colours, 0 for none.
  int colours_ = 0;
  std::optional<Captioner> captioner_;
  std::string status_;
};

}  // namespace morvidan
