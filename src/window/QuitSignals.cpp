/*
 * Blocks the four signals that ask a program to end and has one thread collect them with sigwait,
 * turning each into SDL's quit event until stop wakes that thread.
 */
#include "window/QuitSignals.h"

#include <SDL2/SDL_events.h>
#include <pthread.h>

namespace morvidan {

namespace {

constexpr int quitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

QuitSignals::QuitSignals() {
  sigemptyset(&signals_);
  for (int signal : quitSignals) sigaddset(&signals_, signal);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  taker_ = std::thread([this] { take(); });
}

QuitSignals::~QuitSignals() {
  stop();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void QuitSignals::stop() {
  if (!taker_.joinable()) return;
  stopping_ = true;
  // sigwait returns only for a signal, so the thread is sent one; stopping_, set before, tells it
  // apart from a real request.
  pthread_kill(taker_.native_handle(), SIGTERM);
  taker_.join();
}

void QuitSignals::take() {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (stopping_) return;
    requested_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace morvidan
