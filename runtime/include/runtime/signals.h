#pragma once
// Signals as every program of the key ring sets them up.

namespace tn {

// A write to a pipe whose reader has gone (standard error piped into a pager that was
// closed) fails with EPIPE where it is made, instead of ending the process by SIGPIPE
// before the key ring is saved. Each program calls this first thing.
void IgnoreBrokenPipes();

}  // namespace tn
