// Any bytes as a recording: refused with a reason, or replayed to a verdict;
// never a crash, a hang or an exception of another kind. Every line that
// reads as an event reads back the same once written again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "launch/Recordings.h"
#include "recording/Format.h"
#include "recording/Reader.h"

namespace {

using namespace morvidan;

// Few readings, so that a made-up calibration stays short.
constexpr std::uint64_t readingsAllowed = 20'000;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

void requireSameEvent(const recording::Event& a, const recording::Event& b) {
  require(a.kind == b.kind && a.value == b.value && a.count == b.count && a.text == b.text &&
          a.error == b.error && a.detail == b.detail && a.money == b.money);
}

void checkLines(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    recording::LineError error;
    std::optional<recording::Event> event = recording::parseEvent(line, error);
    if (!event) {
      require(!error.reason.empty());
      continue;
    }
    std::optional<recording::Event> again = recording::parseEvent(recording::formatEvent(*event), error);
    require(again.has_value());
    requireSameEvent(*event, *again);
  }
}

void checkReplay(const std::string& bytes) {
  try {
    std::istringstream checked(bytes);
    recording::checkRecording(checked);
  } catch (const recording::Unusable& unusable) {
    require(!unusable.reason.empty());
    return;
  }
  try {
    std::istringstream in(bytes);
    const ReplayReport report = replayRecording(in, nullptr, readingsAllowed);
    const int status = reportStatus(report);
    require(status == 0 || status == 1);
    require((status == 0) == (report.outcome == ReplayReport::Outcome::verified));
    require(!reportText(report).empty());
  } catch (const recording::Unusable& unusable) {
    require(!unusable.reason.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  checkLines(bytes);
  checkReplay(bytes);
  return 0;
}
