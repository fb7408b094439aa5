#pragma once

#include <SDL2/SDL_audio.h>

namespace morvidan {

// The console bell: a short tone through the sound device, opened when it
// first rings. Without a sound device it stays silent.
class Bell {
 public:
  Bell() = default;
  Bell(const Bell&) = delete;
  Bell& operator=(const Bell&) = delete;
  ~Bell();

  void ring();
  // Pauses the device once the tone has played, so that it costs nothing while idle.
  void settle();
  // Whether a tone is still playing (settle must be called again later).
  bool sounding() const { return sounding_; }
  bool available() const { return state_ == State::open; }

 private:
  enum class State { untried, open, missing };
  void open();

  State state_ = State::untried;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  bool sounding_ = false;
};

}  // namespace morvidan
