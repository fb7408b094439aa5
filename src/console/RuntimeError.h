#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace morvidan {

enum class ErrorCode {
  illegalFunctionCall,
  fileNotFound,
  fileAlreadyOpen,
  deviceIOError,
  diskFull,
  inputPastEndOfFile,
  tooManyFiles,
  permissionDenied,
  diskNotReady,
  diskMediaError,
  pathFileAccessError,
  pathNotFound,
  outOfMemory,
  outOfStringSpace,
};

// The text the player sees, e.g. "Illegal function call".
std::string_view errorText(ErrorCode code);

// A run-time error of the game's operations; the error trap decides its fate.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(ErrorCode code, std::string place, std::string detail = {});
  ErrorCode code() const { return code_; }
  // The operation in which it happened, shown in the fatal message.
  const std::string& place() const { return place_; }
  // What failed in plain words, naming the file, when a file failed
  // ("cannot write /home/jan/MORVIDAN.SCR: Permission denied"); else empty.
  const std::string& detail() const { return detail_; }

 private:
  ErrorCode code_;
  std::string place_;
  std::string detail_;
};

[[noreturn]] void raise(ErrorCode code, std::string place, std::string detail = {});

}  // namespace morvidan
