#pragma once
#include <string>
#include <utility>

#include "runtime/system.h"

namespace tn {

// A secret read by the console tools, wiped on every way out.
class TSecretText {
 public:
  explicit TSecretText(std::string text) : text_(std::move(text)) {}
  ~TSecretText() { WipeBeforeRelease(text_); }
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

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
