#include "console/ErrorTrap.h"

#include "console/RuntimeError.h"

namespace morvidan {

void ErrorTrap::arm(std::function<void()> handler) { handler_ = std::move(handler); }

void ErrorTrap::disarm() { handler_ = nullptr; }

void ErrorTrap::guard(const std::function<void()>& body) {
  try {
    body();
    return;
  } catch (const RuntimeError&) {
    if (!armed() || handling_) throw;
  }
  handling_ = true;
  // A copy: the handler may restart the program, which disarms the trap
  // while the handler is still running.
  auto handler = handler_;
  handler();
}

}  // namespace morvidan
