#define NCURSES_WIDECHAR 1
#include "terminal/TerminalPlatform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <vector>

#include "console/Cp437.h"
#include "posix/Clock.h"
#include "terminal/Glyphs.h"
#include "terminal/Keys.h"
#include "terminal/TerminalCheck.h"
#include "terminal/TerminalInput.h"
#include "terminal/TerminalWriter.h"

namespace morvidan {
namespace {

// Set by the signal handlers, read by the platform between its steps.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resizePending = 0;
volatile std::sig_atomic_t stopPending = 0;
volatile std::sig_atomic_t continuePending = 0;
int wakeUpWriteEnd = -1;

// Every signal whose default action ends the process and that a program may
// catch, but for the faults of the program itself (SIGSEGV and its kind).
constexpr std::array<int, 11> endingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,  SIGUSR1,
                                               SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM};

bool signalCaught() { return pendingSignal != 0 || resizePending != 0 || stopPending != 0 || continuePending != 0; }

void wakeUp() {
  if (wakeUpWriteEnd < 0) return;
  int saved = errno;
  char byte = 0;
  ssize_t written = write(wakeUpWriteEnd, &byte, 1);
  (void)written;  // a full pipe already holds a wake-up
  errno = saved;
}

extern "C" void onEndingSignal(int signal) {
  if (pendingSignal == 0) pendingSignal = signal;
  wakeUp();
}

extern "C" void onResize(int) {
  resizePending = 1;
  wakeUp();
}

extern "C" void onStop(int) {
  stopPending = 1;
  wakeUp();
}

extern "C" void onContinue(int) {
  continuePending = 1;
  wakeUp();
}

// A pipe the signal handlers write to, so that a signal ends any wait at once.
class WakeUpPipe {
 public:
  WakeUpPipe() {
    if (pipe2(ends_, O_NONBLOCK | O_CLOEXEC) != 0) {
      throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    wakeUpWriteEnd = ends_[1];
  }
  ~WakeUpPipe() {
    wakeUpWriteEnd = -1;
    close(ends_[0]);
    close(ends_[1]);
  }
  WakeUpPipe(const WakeUpPipe&) = delete;
  WakeUpPipe& operator=(const WakeUpPipe&) = delete;

  int readEnd() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
};

struct Handler {
  int signal;
  void (*handler)(int);
};

std::vector<Handler> handlers() {
  std::vector<Handler> all;
  for (int signal : endingSignals) all.push_back({signal, onEndingSignal});
  all.push_back({SIGWINCH, onResize});
  all.push_back({SIGTSTP, onStop});
  all.push_back({SIGCONT, onContinue});
  return all;
}

void install(int signal, void (*handler)(int), struct sigaction* saved) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, saved);
}

// Installed before ncurses starts, which then leaves these signals to us.
class SignalHandlers {
 public:
  SignalHandlers() {
    pendingSignal = 0;
    resizePending = 0;
    stopPending = 0;
    continuePending = 0;
    for (const Handler& handler : handlers_) {
      previous_.emplace_back();
      install(handler.signal, handler.handler, &previous_.back());
    }
  }
  ~SignalHandlers() {
    for (std::size_t index = 0; index < handlers_.size(); ++index) {
      sigaction(handlers_[index].signal, &previous_[index], nullptr);
    }
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  std::vector<Handler> handlers_ = handlers();
  std::vector<struct sigaction> previous_;
};

void restoreAndAbort() {
  endwin();
  std::abort();
}

// The locale's character set decides what the terminal is sent and how its
// keys are read: UTF-8, or else plain ASCII and the alternate set.
bool chooseLocale() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The sequences the terminal description names for the keys the game has
// a code for (ncurses' own definitions, read back with keybound).
std::vector<KeyDefinition> describedKeys() {
  std::vector<KeyDefinition> definitions;
  for (int code = KEY_MIN; code <= KEY_MAX; ++code) {
    std::string key = keyForCode(code);
    if (key.empty()) continue;
    for (int count = 0;; ++count) {
      char* sequence = keybound(code, count);
      if (sequence == nullptr) break;
      if (sequence[0] == '\x1b' && sequence[1] != '\0') definitions.push_back({sequence, key});
      std::free(sequence);
    }
  }
  return definitions;
}

std::string utf8Bytes(char32_t character) {
  std::string bytes;
  auto add = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
  if (character < 0x80) {
    add(character);
  } else if (character < 0x800) {
    add(0xc0 | (character >> 6));
    add(0x80 | (character & 0x3f));
  } else if (character < 0x10000) {
    add(0xe0 | (character >> 12));
    add(0x80 | ((character >> 6) & 0x3f));
    add(0x80 | (character & 0x3f));
  } else {
    add(0xf0 | (character >> 18));
    add(0x80 | ((character >> 12) & 0x3f));
    add(0x80 | ((character >> 6) & 0x3f));
    add(0x80 | (character & 0x3f));
  }
  return bytes;
}

// The one owner of the curses screen: endwin in its destructor puts back the
// cursor, echo, line mode, colours and the main screen.
class CursesScreen {
 public:
  CursesScreen() {
    checkTerminal();
    utf8 = chooseLocale();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("cannot start the terminal");
    previousTerminate_ = std::set_terminate(restoreAndAbort);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // ncurses sets the terminal's modes and restores them; the platform
    // reads the keys and draws the frames itself. ncurses only sends the
    // keypad's application mode and the hidden cursor, and never looks at
    // the input.
    keypad(stdscr, TRUE);
    typeahead(-1);
    leaveok(stdscr, TRUE);
    curs_set(0);
    refresh();
  }
  ~CursesScreen() {
    curs_set(1);
    endwin();
    delscreen(screen_);
    std::set_terminate(previousTerminate_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  bool utf8 = false;

 private:
  SCREEN* screen_ = nullptr;
  std::terminate_handler previousTerminate_ = nullptr;
};

}  // namespace

// Built in this order and taken down in reverse, so the terminal is restored
// before the signals go back to their old handlers.
class TerminalSession {
 public:
  WakeUpPipe wakeUp;
  SignalHandlers signals;
  CursesScreen screen;
  TerminalInput input{STDIN_FILENO, describedKeys()};
  TerminalWriter writer{TerminalStrings::ofTerminal()};
};

TerminalPlatform::TerminalPlatform(FileSystem& files, bool gloss)
    : files_(files), session_(std::make_unique<TerminalSession>()) {
  colours_ = has_colors() ? tigetnum("colors") : 0;
  if (gloss) captioner_.emplace();
  session_->writer.resize(LINES, COLS);
}

TerminalPlatform::~TerminalPlatform() {
  session_->writer.reset();
  send();
}

void TerminalPlatform::service() {
  if (pendingSignal != 0) throw ProgramExit{128 + pendingSignal};
  if (session_->input.lost()) throw ProgramExit{128 + SIGHUP};
  if (stopPending != 0) suspend();
  if (continuePending != 0) resume();
  if (resizePending != 0) resize();
}

// Ctrl+Z: the terminal goes back to the shell's settings, then the process
// stops as it would have without us.
void TerminalPlatform::suspend() {
  stopPending = 0;
  continuePending = 0;
  leaveCurses();
  // The rest of the job (a shell running the game) may have stopped first and
  // the shell taken the terminal, which stops this process as it restores the
  // terminal; continued from there, it is not to stop again.
  if (continuePending == 0) {
    struct sigaction ours {};
    install(SIGTSTP, SIG_DFL, &ours);
    std::raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
  }
  resume();
}

// Back after a stop, ours or one we never saw (SIGSTOP): whatever the shell
// did to the terminal meanwhile, curses mode, the keypad's mode and the whole
// picture come back.
void TerminalPlatform::resume() {
  continuePending = 0;
  if (isendwin() == FALSE) leaveCurses();
  refresh();
  keypad(stdscr, TRUE);
  resize();
}

void TerminalPlatform::present(const Screen& screen) {
  service();
  if (frame_.valid && presentedScreen_ == &screen && presentedVersion_ == screen.version()) return;
  draw(screen);
}

std::string TerminalPlatform::takeKey() {
  service();
  TerminalInput& input = session_->input;
  // The oldest key needs no look at the terminal when one is buffered.
  if (input.keys().empty()) input.read();
  if (input.keys().empty()) return "";
  std::string key = std::move(input.keys().front());
  input.keys().pop_front();
  return key;
}

void TerminalPlatform::waitForKey(const Screen& screen) {
  present(screen);
  // Bytes already typed make the wait end at once.
  TerminalInput& input = session_->input;
  while (input.keys().empty()) {
    input.waitUntil(std::nullopt, session_->wakeUp.readEnd());
    present(screen);
  }
}

bool TerminalPlatform::waitForKeyWithin(const Screen& screen, double seconds) {
  present(screen);
  TerminalInput& input = session_->input;
  if (input.keys().empty()) {
    input.waitAtMost(seconds, session_->wakeUp.readEnd());
    present(screen);
  }
  return !input.keys().empty();
}

void TerminalPlatform::wait(const Screen& screen, double seconds) {
  Deadline deadline = Deadline::after(seconds);
  present(screen);
  while (!deadline.passed()) {
    // A signal caught since the last look is answered before the sleep,
    // which would not notice it.
    if (!signalCaught()) session_->input.sleepUntil(deadline.end(), session_->wakeUp.readEnd());
    present(screen);
  }
}

void TerminalPlatform::pump(const Screen& screen) {
  present(screen);
  session_->input.read();
}

double TerminalPlatform::clockSeconds() {
  service();
  return secondsSinceMidnight();
}

void TerminalPlatform::beep() { ::beep(); }

void TerminalPlatform::showStatus(const std::string& text) {
  status_ = text;
  if (frame_.valid) drawStatus(frame_.place);
  send();
}

// The terminal's last row, the picture's width, when the picture and its
// captions leave it free (an 80x25 terminal does while the picture's 25th row
// is empty); else the terminal's title (an xterm's window title, tmux's pane
// title).
void TerminalPlatform::drawStatus(const Placement& place) {
  if (status_.empty()) return;
  const int row = LINES - 1;
  if (!place.fits || row < place.top + place.rows + rowsBelow()) {
    const std::string title = "\x1b]2;" + status_ + "\x07";
    session_->writer.reset();
    send();
    ssize_t written = write(STDOUT_FILENO, title.data(), title.size());
    (void)written;  // a terminal gone is found by the input
    session_->writer.forget();
    return;
  }
  const Pen plain = penFor(visibleLook({}));
  for (int column = 0; column < Screen::maxColumns; ++column) {
    const char shown = column < static_cast<int>(status_.size()) ? status_[column] : ' ';
    session_->writer.put(row, place.left + column, std::string(1, shown), plain);
  }
}

void TerminalPlatform::leaveCurses() {
  session_->writer.reset();
  send();
  endwin();
}

void TerminalPlatform::resize() {
  resizePending = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
    if (size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  session_->writer.resize(LINES, COLS);
  frame_.valid = false;
}

// Row 25 is looked at again only when it changed.
int TerminalPlatform::shownRows(const Screen& screen) {
  const std::uint64_t bottom = screen.rowVersion(Screen::rows);
  if (presentedScreen_ != &screen || !shownRows_ || bottomRowVersion_ != bottom) shownRows_ = pictureRows(screen);
  bottomRowVersion_ = bottom;
  return *shownRows_;
}

void TerminalPlatform::draw(const Screen& screen) {
  const int rows = shownRows(screen);
  Placement place = placementFor(LINES, COLS, rows, rowsBelow());
  int width = cellWidth(screen);
  bool sameLayout = frame_.valid && frame_.fits == place.fits && frame_.place.top == place.top &&
                    frame_.place.left == place.left && frame_.place.rows == place.rows && frame_.width == width;
  TerminalWriter& writer = session_->writer;
  if (!sameLayout) {
    const CellLook blank = visibleLook({});
    writer.clear(penFor(blank));
    // What the erase left: blanks where it takes the background colour, else
    // nothing known, so that every cell is drawn.
    const CellLook erased = writer.erasesWithBackground() ? blank : CellLook{U'\0', -1, -1, false};
    frame_.start(place, width, erased);
    if (!place.fits) {
      const std::string message = tooSmallMessage(rows, rowsBelow());
      for (int column = 0; column < static_cast<int>(message.size()); ++column) {
        writer.put(0, column, std::string(1, message[column]), penFor(blank));
      }
    }
  }
  // Keys typed while the picture is hidden would be played blind.
  session_->input.dropKeys(!place.fits);
  if (place.fits) {
    bool rowsKnown = frame_.rowsKnown && presentedScreen_ == &screen;
    auto changes = rowsKnown ? screen.cellsChangedSince(presentedVersion_) : std::nullopt;
    if (changes) {
      drawCells(screen, *changes);
    } else {
      drawRows(screen, rowsKnown);
    }
  }
  frame_.rowsKnown = place.fits;
  if (place.fits && captioner_) drawCaptions(screen);
  if (!sameLayout) drawStatus(place);
  send();
  presentedScreen_ = &screen;
  presentedVersion_ = screen.version();
}

// Plain light grey on black, each row as wide as the picture; only the
// characters that changed are sent.
void TerminalPlatform::drawCaptions(const Screen& screen) {
  const Caption& caption = captioner_->follow(screen);
  const std::array<const std::string*, captionRows> lines = {&caption.status, &caption.message};
  const Pen pen = penFor(CellLook{});
  const bool known = frame_.captions.has_value();
  if (!known) frame_.captions.emplace();
  for (int line = 0; line < captionRows; ++line) {
    std::string text = lines[line]->substr(0, Screen::maxColumns);
    text.resize(Screen::maxColumns, ' ');
    std::string& drawn = (*frame_.captions)[line];
    for (int column = 0; column < Screen::maxColumns; ++column) {
      if (known && drawn[column] == text[column]) continue;
      session_->writer.put(frame_.place.top + frame_.place.rows + line, frame_.place.left + column,
                           std::string(1, text[column]), pen);
    }
    drawn = std::move(text);
  }
}

// In the order of the rows and columns, so that the cursor moves as little
// as it would for a drawing of their rows.
void TerminalPlatform::drawCells(const Screen& screen, std::span<const std::uint16_t> changes) {
  auto& order = cellOrder_;
  auto end = std::copy(changes.begin(), changes.end(), order.begin());
  std::sort(order.begin(), end);
  end = std::unique(order.begin(), end);
  for (auto place = order.begin(); place != end; ++place) {
    int row = *place / Screen::maxColumns + 1;
    if (row > frame_.place.rows) continue;  // a row not shown, blank as it was
    frame_.rowVersions[row - 1] = screen.rowVersion(row);
    drawChanged(screen, row, *place % Screen::maxColumns + 1);
  }
}

void TerminalPlatform::drawRows(const Screen& screen, bool rowsKnown) {
  for (int row = 1; row <= frame_.place.rows; ++row) {
    if (rowsKnown && frame_.rowVersions[row - 1] == screen.rowVersion(row)) continue;
    frame_.rowVersions[row - 1] = screen.rowVersion(row);
    for (int column = 1; column <= screen.columns(); ++column) drawChanged(screen, row, column);
  }
}

// Set in place: a whole frame built beside it would take 32 KiB of the
// stack at every drawing, and every call below it that much further down.
void TerminalPlatform::Frame::start(const Placement& newPlace, int newWidth, const CellLook& erased) {
  valid = true;
  fits = newPlace.fits;
  place = newPlace;
  width = newWidth;
  cells.fill(erased);
  rowVersions.fill(0);
  rowsKnown = false;
  captions.reset();
}

void TerminalPlatform::drawChanged(const Screen& screen, int row, int column) {
  CellLook look = visibleLook(lookOf(screen, row, column));
  CellLook& drawn = frame_.cells[(row - 1) * Screen::maxColumns + column - 1];
  if (look == drawn) return;
  drawn = look;
  drawCell(frame_.place.top + row - 1, frame_.place.left + (column - 1) * frame_.width, look, frame_.width);
}

Pen TerminalPlatform::penFor(const CellLook& look) const {
  Pen pen;
  if (colours_ > 0) {
    pen.foreground = cursesColour(look.foreground, colours_);
    pen.background = cursesColour(look.background, colours_);
    pen.bold = needsBold(look.foreground, colours_);
  } else {
    pen.reverse = look.background != 0;
  }
  pen.blink = look.blink;
  return pen;
}

// The glyph as the terminal's character set has it.
TerminalPlatform::GlyphText TerminalPlatform::glyphTextOf(char32_t character) const {
  GlyphText glyph;
  glyph.character = character;
  std::string text;
  if (session_->screen.utf8) {
    // A glyph that the terminal would not show one column wide would shift the row.
    text = utf8Bytes(wcwidth(static_cast<wchar_t>(character)) == 1 ? character : U'?');
  } else {
    std::uint8_t code = cp437::fromUnicode(character).value_or('?');
    char letter = acsLetter(code);
    chtype alternate = letter != 0 ? NCURSES_ACS(letter) : 0;
    glyph.alternate = (alternate & A_ALTCHARSET) != 0;
    // Without the alternate set ncurses offers an ASCII stand-in of its own.
    text = std::string(1, alternate != 0 ? static_cast<char>(alternate & A_CHARTEXT) : asciiForm(code));
  }
  glyph.size = static_cast<std::uint8_t>(text.copy(glyph.bytes.data(), glyph.bytes.size()));
  return glyph;
}

const TerminalPlatform::GlyphText& TerminalPlatform::glyphText(char32_t character) {
  GlyphText& kept = glyphTexts_[character % glyphTexts_.size()];
  if (kept.size == 0 || kept.character != character) kept = glyphTextOf(character);
  return kept;
}

// A 40-column cell takes a blank beside its glyph.
void TerminalPlatform::drawCell(int y, int x, const CellLook& look, int width) {
  Pen pen = penFor(look);
  const GlyphText& glyph = glyphText(look.character);
  pen.alternate = glyph.alternate;
  TerminalWriter& writer = session_->writer;
  writer.put(y, x, std::string_view(glyph.bytes.data(), glyph.size), pen);
  if (width == 2) writer.put(y, x + 1, " ", pen);
}

// A frame the terminal did not take whole leaves its picture unknown: the
// next one is drawn in full. A signal ends the wait for the terminal.
void TerminalPlatform::send() {
  std::string& bytes = outgoing_;
  session_->writer.take(bytes);
  int wakeUpEnd = session_->wakeUp.readEnd();
  auto woken = [wakeUpEnd] {
    drainPipe(wakeUpEnd);
    bool pending = pendingSignal != 0 || resizePending != 0 || stopPending != 0 || continuePending != 0;
    if (pending) wakeUp();  // left for the next wait, which serves it
    return pending;
  };
  if (writeWhole(STDOUT_FILENO, bytes, wakeUpEnd, woken)) return;
  session_->writer.forget();
  frame_.valid = false;
}

}  // namespace morvidan
