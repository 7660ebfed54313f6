// Where the window system calls into the layer and the layer calls a window procedure:
// whatever the procedure throws stops here and goes to the program's last-resort handler.
#pragma once
#include <exception>

namespace pm::internal {
void HandleEscaped(std::exception_ptr error);

// Runs call; an exception is handed to the last-resort handler and fallback is returned.
template <class Call, class Result>
Result FromWindowSystem(Call&& call, Result fallback) {
  try {
    return call();
  } catch (...) {
    HandleEscaped(std::current_exception());
    return fallback;
  }
}
template <class Call>
void FromWindowSystem(Call&& call) {
  try {
    call();
  } catch (...) {
    HandleEscaped(std::current_exception());
  }
}
}  // namespace pm::internal
