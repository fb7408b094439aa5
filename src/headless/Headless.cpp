/*
 * Plays the platform from memory: keys come from a queue, time is a number moved by waits, clock
 * readings and setNow, and presents, pumps and beeps are counted.
 */
#include "headless/Headless.h"

#include <cmath>

namespace morvidan {

HeadlessPlatform::HeadlessPlatform(double startSeconds) : now_(startSeconds) {}

void HeadlessPlatform::type(std::string_view keyText) { keys_.emplace_back(keyText); }

void HeadlessPlatform::typeEach(std::initializer_list<std::string> keyTexts) {
  for (const auto& key : keyTexts) type(key);
}

void HeadlessPlatform::present(const Screen&) { ++presents_; }

std::string HeadlessPlatform::takeKey() {
  if (keys_.empty()) return {};
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessPlatform::waitForKey(const Screen& screen) {
  present(screen);
  // whenIdle gets one chance to type keys; the queue is then checked again, and if still empty the
  // wait ends by exception.
  if (keys_.empty() && whenIdle) whenIdle(*this);
  if (keys_.empty()) throw ScriptEnded{};
}

bool HeadlessPlatform::waitForKeyWithin(const Screen& screen, double) {
  present(screen);
  return !keys_.empty();
}

void HeadlessPlatform::wait(const Screen& screen, double seconds) {
  if (watch) watch(screen);
  present(screen);
  if (seconds > 0) {
    now_ += seconds;
    waited_ += seconds;
  }
}

void HeadlessPlatform::pump(const Screen& screen) {
  ++pumps_;
  if (watch) watch(screen);
}

double HeadlessPlatform::clockSeconds() {
  // Each reading moves time on before it is wrapped at midnight and cut to hundredths: from
  // 36000.0 the default cost gives 36000.001, returned as 36000.0.
  now_ += readCost;
  double hundredths = std::floor(std::fmod(now_, 86400.0) * 100.0);
  return static_cast<double>(static_cast<float>(hundredths / 100.0));
}

void HeadlessPlatform::beep() { ++beeps_; }

}  // namespace morvidan
