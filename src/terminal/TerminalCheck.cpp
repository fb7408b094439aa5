/*
 * Looks up TERM in the terminfo database before curses starts, and turns each reason for refusal
 * into an exception.
 */
#include "terminal/TerminalCheck.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace morvidan {
namespace {

// tigetstr gives null for an absent capability and -1 for a name that is no string capability.
bool hasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

void checkTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("stdin and stdout must be a terminal");
  }
  const char* name = std::getenv("TERM");
  std::string term = name != nullptr ? name : "";
  const std::string cannotMove = "the terminal (TERM=" + term + ") cannot move the cursor";
  int error = 0;
  // With an error pointer setupterm returns ERR; with a null one it would print a message and
  // exit.
  if (term.empty() || setupterm(nullptr, STDOUT_FILENO, &error) == ERR) {
    // setupterm refuses a hardcopy terminal itself and says so with 1.
    if (error == 1) throw std::runtime_error(cannotMove);
    throw std::runtime_error("unknown terminal type (TERM=" + term + ")");
  }
  bool movesCursor = hasString("cup") && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  // Frees the loaded description, so the capabilities must be read before this.
  del_curterm(cur_term);
  if (!movesCursor) throw std::runtime_error(cannotMove);
}

}  // namespace morvidan
