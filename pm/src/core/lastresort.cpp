// The last-resort handler for exceptions that window procedures let out.
#include "pm/lastresort.h"
#include <cstdio>
#include <string>
#include "pm/internal/lastresort.h"

namespace {

PmExceptionHandler& Slot() {
  static PmExceptionHandler handler;
  return handler;
}

void WriteToStandardError(std::exception_ptr error) {
  std::string text = PmExceptionText(error);
  std::fprintf(stderr, "A window procedure failed: %s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace

PmExceptionHandler PmSetExceptionHandler(PmExceptionHandler handler) {
  PmExceptionHandler before = std::move(Slot());
  Slot() = std::move(handler);
  return before;
}

std::string PmExceptionText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}

namespace pm::internal {

void HandleEscaped(std::exception_ptr error) {
  // A copy: the handler may set another while it runs.
  PmExceptionHandler handler = Slot();
  if (!handler) {
    WriteToStandardError(error);
    return;
  }
  try {
    handler(error);
  } catch (...) {
    WriteToStandardError(std::current_exception());
  }
}

}  // namespace pm::internal
