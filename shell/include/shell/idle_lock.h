#pragma once
// How long the key ring may go untouched in an encrypted run before it locks itself.
#include <chrono>

namespace tn {

// 5 minutes until set; zero turns the idle lock off. Takes effect at once, counted from
// the last input.
void SetIdleLockTime(std::chrono::milliseconds quiet);
std::chrono::milliseconds IdleLockTime();

}  // namespace tn
