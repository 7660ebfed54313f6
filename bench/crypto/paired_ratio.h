#pragma once
// The speed ratio of two pieces of work measured in alternation: short timed runs of one
// and of the other, back to back, many times over, and the median of the pairs' ratios.
// A drifting clock or a neighbour's load changes both halves of a pair alike, where it
// would tilt separate runs of a second or more.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline double SecondsFor(const std::function<void()>& work, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How many times faster ours runs than reference (above 1: ours is faster).
inline double PairedRatio(const std::function<void()>& ours, const std::function<void()>& reference,
                          int pairs = 201) {
  // Each timed run lasts about two milliseconds, long next to the clock's resolution and
  // short next to the drift.
  const double once = std::max(SecondsFor(ours, 1), SecondsFor(reference, 1));
  const int times = std::max(1, static_cast<int>(0.002 / std::max(once, 1e-9)));
  std::vector<double> ratios;
  ratios.reserve(pairs);
  for (int i = 0; i < pairs; ++i) {
    const double oursSeconds = SecondsFor(ours, times);
    const double referenceSeconds = SecondsFor(reference, times);
    ratios.push_back(referenceSeconds / oursSeconds);
  }
  std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
  return ratios[pairs / 2];
}
