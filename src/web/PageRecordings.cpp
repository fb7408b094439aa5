/*
 * Passes recording text straight to the page's script; constructing the sink announces a new
 * recording before any text can arrive.
 */
#include "web/PageRecordings.h"

#include <emscripten.h>

namespace morvidan {

namespace {

EM_JS(void, recordingStarted, (), { Module.page.recordingStarted(); });
EM_JS(void, recordText, (const char* text, int length), { Module.page.recordText(UTF8ToString(text, length)); });

}  // namespace

PageRecording::PageRecording() { recordingStarted(); }

void PageRecording::write(std::string_view text) { recordText(text.data(), static_cast<int>(text.size())); }

std::function<double()> pageSeconds() {
  // Captured by value, so each returned clock counts from its own start.
  const double start = emscripten_get_now();
  return [start] { return (emscripten_get_now() - start) / 1000; };
}

}  // namespace morvidan
