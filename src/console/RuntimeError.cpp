// Placeholder until this subsystem is built.
#include "console/RuntimeError.h"

namespace morvidan {

std::string_view errorText(ErrorCode) { return "Illegal function call"; }
RuntimeError::RuntimeError(ErrorCode code, std::string place)
    : std::runtime_error(std::string(errorText(code))), code_(code), place_(std::move(place)) {}
void raise(ErrorCode code, std::string place) { throw RuntimeError(code, std::move(place)); }

}  // namespace morvidan
