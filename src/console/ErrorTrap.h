#pragma once

#include <functional>

namespace morvidan {

// One handler for run-time errors. It takes only the first error of a run of
// the program: the handling flag survives restarts, the armed handler does not.
class ErrorTrap {
 public:
  // The handler for the errors that follow; a restart disarms it.
  void arm(std::function<void()> handler);
  void disarm();
  bool armed() const { return static_cast<bool>(handler_); }
  bool handling() const { return handling_; }

  // Runs body. A RuntimeError escaping it goes to the handler when the trap is
  // armed and has not handled one yet; the handler's return then counts as
  // the return of body. Any other RuntimeError propagates (and ends the program).
  void guard(const std::function<void()>& body);

 private:
  std::function<void()> handler_;
  bool handling_ = false;
};

}  // namespace morvidan
