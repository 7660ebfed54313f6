#pragma once
// tnpad-cli: the key ring's verbs on the command line, after keepassxc-cli's.

namespace tn {

// The whole run. 0 done, 1 an error the user can mend (one line on standard error naming
// the file and what is wrong), 2 a usage error (with the verb's usage).
int RunCli(int argc, const char* const* argv);

}  // namespace tn
