#define NCURSES_WIDECHAR 1
#include "terminal/TerminalPlatform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
#include "system/Clock.h"
#include "terminal/Glyphs.h"
#include "terminal/Keys.h"
#include "terminal/TerminalCheck.h"
#include "terminal/TerminalInput.h"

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
    // The keys are read by the platform itself; ncurses only sends the
    // keypad's application mode and must not look at the input meanwhile,
    // so that a frame goes out in one write.
    keypad(stdscr, TRUE);
    typeahead(-1);
    leaveok(stdscr, TRUE);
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
};

TerminalPlatform::TerminalPlatform(FileSystem& files)
    : files_(files), session_(std::make_unique<TerminalSession>()) {
  if (has_colors()) bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(colourPair(7, 0)));
}

TerminalPlatform::~TerminalPlatform() = default;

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
  endwin();
  struct sigaction ours {};
  install(SIGTSTP, SIG_DFL, &ours);
  std::raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  resume();
}

// Back after a stop, ours or one we never saw (SIGSTOP): whatever the shell
// did to the terminal meanwhile, curses mode, the keypad's mode and the whole
// picture come back.
void TerminalPlatform::resume() {
  continuePending = 0;
  if (isendwin() == FALSE) endwin();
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
  input.read();
  if (input.keys().empty()) return "";
  std::string key = std::move(input.keys().front());
  input.keys().pop_front();
  return key;
}

void TerminalPlatform::waitForKey(const Screen& screen) {
  present(screen);
  TerminalInput& input = session_->input;
  input.read();
  while (input.keys().empty()) {
    input.waitUntil(std::nullopt, session_->wakeUp.readEnd());
    present(screen);
  }
}

void TerminalPlatform::wait(const Screen& screen, double seconds) {
  Deadline deadline = Deadline::after(seconds);
  present(screen);
  while (!deadline.passed()) {
    session_->input.waitUntil(deadline.end(), session_->wakeUp.readEnd());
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

void TerminalPlatform::resize() {
  resizePending = 0;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) {
    if (size.ws_row > 0 && size.ws_col > 0) resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  frame_.valid = false;
}

void TerminalPlatform::draw(const Screen& screen) {
  Placement place = placementFor(LINES, COLS);
  int width = cellWidth(screen);
  bool sameLayout = frame_.valid && frame_.fits == place.fits && frame_.place.top == place.top &&
                    frame_.place.left == place.left && frame_.width == width;
  if (!sameLayout) {
    erase();
    frame_ = Frame{true, place.fits, place, width, {}};
    if (!place.fits) mvaddnstr(0, 0, tooSmallMessage, COLS);
  }
  // Keys typed while the picture is hidden would be played blind.
  session_->input.dropKeys(!place.fits);
  if (place.fits) {
    for (int row = 1; row <= Screen::rows; ++row) {
      for (int column = 1; column <= screen.columns(); ++column) {
        CellLook look = visibleLook(lookOf(screen, row, column));
        CellLook& drawn = frame_.cells[(row - 1) * Screen::maxColumns + column - 1];
        if (sameLayout && look == drawn) continue;
        drawn = look;
        int y = place.top + row - 1;
        int x = place.left + (column - 1) * width;
        drawCell(y, x, look);
        if (width == 2) drawCell(y, x + 1, visibleLook({U' ', look.foreground, look.background, false}));
      }
    }
  }
  refresh();
  presentedScreen_ = &screen;
  presentedVersion_ = screen.version();
}

int TerminalPlatform::colourPair(int foreground, int background) {
  int& pair = pairs_[foreground & 15][background & 15];
  if (pair == 0) {
    pair = alloc_pair(cursesColour(foreground, COLORS), cursesColour(background, COLORS));
    if (pair < 0) pair = 0;
  }
  return pair;
}

void TerminalPlatform::drawCell(int y, int x, const CellLook& look) {
  attr_t attributes = look.blink ? A_BLINK : A_NORMAL;
  int pair = 0;
  if (has_colors()) {
    if (needsBold(look.foreground, COLORS)) attributes |= A_BOLD;
    pair = colourPair(look.foreground, look.background);
  } else if (look.background != 0) {
    attributes |= A_REVERSE;
  }
  if (!session_->screen.utf8) {
    std::uint8_t code = cp437::fromUnicode(look.character).value_or('?');
    char letter = acsLetter(code);
    chtype glyph = letter != 0 ? NCURSES_ACS(letter) : static_cast<chtype>(asciiForm(code));
    mvaddch(y, x, glyph | attributes | COLOR_PAIR(pair));
    return;
  }
  // A glyph that the terminal would not show one column wide would shift the row.
  wchar_t text[2] = {static_cast<wchar_t>(look.character), L'\0'};
  if (wcwidth(text[0]) != 1) text[0] = L'?';
  cchar_t cell{};
  setcchar(&cell, text, attributes, static_cast<short>(pair), nullptr);
  mvadd_wch(y, x, &cell);
}

}  // namespace morvidan
