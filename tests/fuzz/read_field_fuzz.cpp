// Any bytes as a file read field by field: every field is made of bytes the
// file holds, each call takes at least one byte, and the only error is the
// end of the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/Console.h"
#include "headless/Headless.h"

namespace {

using namespace morvidan;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem files;
  files.files["FIELDS"] = bytes;
  SequentialFile file(files);
  file.openForReading("FIELDS");
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t fields = 0;
  std::size_t fieldBytes = 0;
  for (;;) {
    std::string field;
    try {
      field = file.readField();
    } catch (const RuntimeError& error) {
      require(error.code() == ErrorCode::inputPastEndOfFile);
      break;
    }
    ++fields;
    require(fields <= end);
    fieldBytes += field.size();
    require(fieldBytes <= end);
    require(field.find('\0') == std::string::npos);
    require(field.find('\x1a') == std::string::npos);
  }
  file.closeFile();
  require(!file.isOpen());
  return 0;
}
