// Every block of memory the process gives back, looked through for marker texts before
// it goes: what a later allocation, a core dump or a swap file could find there.
#pragma once
#include <initializer_list>

namespace tn::freed_memory {

// Starts counting the freed blocks that hold any of the markers (at most four).
void Watch(std::initializer_list<const char*> markers);
// Stops, and returns how many freed blocks held a marker since Watch.
long Stop();

}  // namespace tn::freed_memory
