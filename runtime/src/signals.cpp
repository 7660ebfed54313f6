/*
 * Makes writing to a closed pipe fail with EPIPE instead of ending the process.
 */
#include "runtime/signals.h"

#include <csignal>

namespace tn {

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace tn
