#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

namespace morvidan {

// Hang-up, interrupt, quit and terminate end the window game as its close
// button does: each becomes SDL's quit event, taken at the next look at the
// events, so that a save in progress completes first. Made before SDL starts
// a thread, so that every thread of the process blocks these signals and only
// the one thread of this object takes them.
class QuitSignals {
 public:
  QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;
  ~QuitSignals();

  // Whether one of the signals came (also before SDL could take its event).
  bool requested() const { return requested_; }
  // Ends the taking of signals; called before SDL shuts down.
  void stop();

 private:
  void take();

  sigset_t signals_{};
  sigset_t previous_{};
  std::atomic<bool> requested_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread taker_;
};

}  // namespace morvidan
