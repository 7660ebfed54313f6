#pragma once
// Watching texts until they are freed: whether each was wiped (all its bytes zero) when
// it was given back. The test program's own new and delete (array and scalar) make this
// possible.
#include <cstddef>
#include <vector>

void WatchFreedText(const char* text);
// Of the texts watched: how many have been freed, and how many of those were not wiped.
struct FreedTexts {
  std::size_t freed = 0;
  std::size_t notWiped = 0;
  std::size_t stillLive = 0;
};
FreedTexts TakeFreedTexts();
