#pragma once
#include <string>

namespace tn {

// The operator's passphrase, never from the command line, where every user of the
// machine can read it: TNPAD_PASSPHRASE when set (even empty); else a prompt on the
// terminal without echo; else, when standard input is not a terminal, its first line.
// Taken from the environment, the variable is wiped and removed.
std::string ReadPassphrase();

}  // namespace tn
