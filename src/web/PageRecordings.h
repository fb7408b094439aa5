#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "recording/Recorder.h"

namespace morvidan {

// The run's recording, its lines handed to the page's script as they are
// written: the page keeps the last run's for its download button, named by
// the date and time the run started.
class PageRecording : public recording::Sink {
 public:
  PageRecording();
  void write(std::string_view text) override;
  void flush() override {}
  bool good() const override { return true; }
};

// Seconds since this call on the page's own clock: the recorded keys' times.
std::function<double()> pageSeconds();

}  // namespace morvidan
