/*
 * Synthesises a short tone and queues it on an SDL audio device. The first ring opens the device,
 * and later rings reuse it. Ringing unpauses the device, and settle must be called afterwards
 * until the queue has drained, or the device keeps running.
 */
#include "window/Bell.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvidan {

namespace {

constexpr double toneHertz = 800.0;
constexpr double toneSeconds = 0.25;
// Silence after the tone, so that pausing the device never cuts the tone short.
constexpr double tailSeconds = 0.05;
// Fade in and out, so the tone starts and stops without a click.
constexpr double fadeSeconds = 0.005;
constexpr double loudness = 0.25 * 32767.0;

std::vector<Sint16> tone(int rate) {
  auto toneSamples = static_cast<int>(rate * toneSeconds);
  auto fadeSamples = std::max(1, static_cast<int>(rate * fadeSeconds));
  std::vector<Sint16> samples(static_cast<std::size_t>(rate * (toneSeconds + tailSeconds)), 0);
  for (int k = 0; k < toneSamples; ++k) {
    // The smallest of three ramps: at 44100 Hz the fade is 220 samples, so sample 110 plays at
    // half loudness.
    double envelope = std::min({1.0, double(k) / fadeSamples, double(toneSamples - k) / fadeSamples});
    double wave = std::sin(2.0 * std::numbers::pi * toneHertz * k / rate);
    samples[static_cast<std::size_t>(k)] = static_cast<Sint16>(loudness * envelope * wave);
  }
  return samples;
}

}  // namespace

Bell::~Bell() {
  if (state_ != State::open) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Bell::open() {
  // Set before anything can fail, so a failed attempt is final and later rings return at once.
  state_ = State::missing;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  // The device may choose another rate, so the tone is built from spec_.freq, not from wanted.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  state_ = State::open;
}

void Bell::ring() {
  if (state_ == State::untried) open();
  if (state_ != State::open) return;
  auto samples = tone(spec_.freq);
  // Drops what is left of an earlier tone: quick rings restart the sound instead of piling up.
  SDL_ClearQueuedAudio(device_);
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16))) != 0) return;
  SDL_PauseAudioDevice(device_, 0);
  sounding_ = true;
}

void Bell::settle() {
  if (!sounding_ || SDL_GetQueuedAudioSize(device_) > 0) return;
  SDL_PauseAudioDevice(device_, 1);
  sounding_ = false;
}

}  // namespace morvidan
