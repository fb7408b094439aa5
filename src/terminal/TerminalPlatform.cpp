#define NCURSES_WIDECHAR 1
#include "terminal/TerminalPlatform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>

#include "system/Clock.h"
#include "terminal/Keys.h"
#include "terminal/Picture.h"

namespace morvidan {
namespace {

// Set by the signal handlers, read by the platform between its steps.
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resizePending = 0;
int wakeUpWriteEnd = -1;

constexpr std::array<int, 4> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void wakeUp() {
  if (wakeUpWriteEnd < 0) return;
  char byte = 0;
  ssize_t written = write(wakeUpWriteEnd, &byte, 1);
  (void)written;  // a full pipe already holds a wake-up
}

extern "C" void onEndingSignal(int signal) {
  if (pendingSignal == 0) pendingSignal = signal;
  wakeUp();
}

extern "C" void onResize(int) {
  resizePending = 1;
  wakeUp();
}

// A pipe the signal handlers write to, so that a signal ends any poll() at once.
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
  void drain() const {
    char bytes[64];
    while (read(ends_[0], bytes, sizeof bytes) > 0) {
    }
  }

 private:
  int ends_[2] = {-1, -1};
};

// Installed before ncurses starts, which then leaves these signals to us.
class SignalHandlers {
 public:
  SignalHandlers() {
    pendingSignal = 0;
    resizePending = 0;
    for (std::size_t index = 0; index < endingSignals.size(); ++index) {
      install(endingSignals[index], onEndingSignal, previous_[index]);
    }
    install(SIGWINCH, onResize, previous_.back());
  }
  ~SignalHandlers() {
    for (std::size_t index = 0; index < endingSignals.size(); ++index) {
      sigaction(endingSignals[index], &previous_[index], nullptr);
    }
    sigaction(SIGWINCH, &previous_.back(), nullptr);
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  static void install(int signal, void (*handler)(int), struct sigaction& saved) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &saved);
  }
  std::array<struct sigaction, endingSignals.size() + 1> previous_{};
};

void restoreAndAbort() {
  endwin();
  std::abort();
}

// Wide characters need a UTF-8 character type; C.UTF-8 stands in when the
// user's is not. Only the character type: numbers keep the C locale's format.
void chooseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void teachKeypad() {
  int code = firstKeypadCode;
  for (const KeypadSequence& key : keypadSequences()) {
    define_key(key.sequence, 0);  // drops a terminfo name such as "upper left of keypad"
    define_key(key.sequence, code++);
  }
}

// The one owner of the curses screen: endwin in its destructor puts back the
// cursor, echo, line mode, colours and the main screen.
class CursesScreen {
 public:
  CursesScreen() {
    chooseUtf8Locale();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) throw std::runtime_error("cannot start the terminal (is TERM set?)");
    previousTerminate_ = std::set_terminate(restoreAndAbort);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    teachKeypad();
    nodelay(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    if (has_colors()) {
      start_color();
      use_default_colors();
    }
  }
  ~CursesScreen() {
    curs_set(1);
    endwin();
    delscreen(screen_);
    std::set_terminate(previousTerminate_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

 private:
  SCREEN* screen_ = nullptr;
  std::terminate_handler previousTerminate_ = nullptr;
};

bool inputAtEnd() {
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

}  // namespace

// Built in this order and taken down in reverse, so the terminal is restored
// before the signals go back to their old handlers.
class TerminalSession {
 public:
  WakeUpPipe wakeUp;
  SignalHandlers signals;
  CursesScreen screen;
};

TerminalPlatform::TerminalPlatform(FileSystem& files)
    : files_(files), session_(std::make_unique<TerminalSession>()) {}

TerminalPlatform::~TerminalPlatform() = default;

void TerminalPlatform::service() {
  if (pendingSignal != 0) throw ProgramExit{128 + pendingSignal};
  if (inputLost_) throw ProgramExit{128 + SIGHUP};
  if (resizePending != 0) resize();
}

void TerminalPlatform::present(const Screen& screen) {
  service();
  if (!redraw_ && presentedScreen_ == &screen && presentedVersion_ == screen.version()) return;
  draw(screen);
}

std::string TerminalPlatform::takeKey() {
  service();
  readInput();
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalPlatform::waitForKey(const Screen& screen) {
  present(screen);
  readInput();
  while (keys_.empty()) {
    waitForInput(-1);
    present(screen);
  }
}

void TerminalPlatform::wait(const Screen& screen, double seconds) {
  Deadline deadline = Deadline::after(seconds);
  present(screen);
  while (!deadline.passed()) {
    waitForInput(deadline.millisecondsLeft());
    present(screen);
  }
}

void TerminalPlatform::pump(const Screen& screen) {
  present(screen);
  readInput();
}

double TerminalPlatform::clockSeconds() {
  service();
  return secondsSinceMidnight();
}

void TerminalPlatform::beep() { ::beep(); }

int TerminalPlatform::readInput() {
  wint_t character = 0;
  int kind = 0;
  int read = 0;
  while ((kind = get_wch(&character)) != ERR) {
    ++read;
    std::string key = kind == KEY_CODE_YES ? keyForCode(static_cast<int>(character))
                                           : keyForCharacter(static_cast<char32_t>(character));
    if (!key.empty()) keys_.push_back(std::move(key));
  }
  return read;
}

void TerminalPlatform::waitForInput(int milliseconds) {
  std::array<pollfd, 2> watched = {{{STDIN_FILENO, POLLIN, 0}, {session_->wakeUp.readEnd(), POLLIN, 0}}};
  if (poll(watched.data(), watched.size(), milliseconds) <= 0) return;  // timeout or a signal
  if (watched[1].revents != 0) session_->wakeUp.drain();
  short input = watched[0].revents;
  if ((input & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    inputLost_ = true;
    return;
  }
  if ((input & POLLIN) == 0) return;
  // Readable with nothing to read is the end of the input: the terminal is gone.
  if (readInput() == 0 && inputAtEnd()) inputLost_ = true;
}

void TerminalPlatform::resize() {
  resizePending = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
    if (size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  redraw_ = true;
}

void TerminalPlatform::draw(const Screen& screen) {
  if (redraw_) erase();
  Placement place = placementFor(LINES, COLS);
  if (!place.fits) {
    drawTooSmall();
  } else {
    int width = cellWidth(screen);
    for (int row = 1; row <= Screen::rows; ++row) {
      for (int column = 1; column <= screen.columns(); ++column) {
        CellLook look = lookOf(screen, row, column);
        int y = place.top + row - 1;
        int x = place.left + (column - 1) * width;
        drawCell(y, x, look.character, look.foreground, look.background, look.blink);
        if (width == 2) drawCell(y, x + 1, U' ', look.foreground, look.background, false);
      }
    }
  }
  refresh();
  redraw_ = false;
  presentedScreen_ = &screen;
  presentedVersion_ = screen.version();
}

void TerminalPlatform::drawTooSmall() {
  erase();
  mvaddnstr(0, 0, tooSmallMessage, COLS);
}

void TerminalPlatform::drawCell(int y, int x, char32_t character, int foreground, int background,
                                bool blink) {
  // A glyph that the terminal would not show one column wide would shift the row.
  wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
  if (wcwidth(text[0]) != 1) text[0] = L'?';
  attr_t attributes = blink ? A_BLINK : A_NORMAL;
  int pair = 0;
  if (has_colors()) {
    if (needsBold(foreground, COLORS)) attributes |= A_BOLD;
    pair = alloc_pair(cursesColour(foreground, COLORS), cursesColour(background, COLORS));
    if (pair < 0) pair = 0;
  } else if (background != 0) {
    attributes |= A_REVERSE;
  }
  cchar_t cell{};
  setcchar(&cell, text, attributes, static_cast<short>(pair), nullptr);
  mvadd_wch(y, x, &cell);
}

}  // namespace morvidan
