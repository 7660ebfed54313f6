#pragma once
#include <string>

namespace tn {

// The operator's passphrase, never from the command line, where every user of the
// machine can read it: TNPAD_PASSPHRASE when set (even empty); else a prompt on the
// terminal without echo; else, when standard input is not a terminal, its first line.
// Taken from the environment, the variable is wiped and removed.
std::string ReadPassphrase();
// A secret other than the key ring's passphrase (a new passphrase, a record's password):
// the prompt on the terminal without echo, else the next line of standard input.
std::string ReadSecretLine(const char* prompt);
// Whether ReadSecretLine asks on a terminal, where a typing error can go unseen.
bool InputIsTerminal();

}  // namespace tn
