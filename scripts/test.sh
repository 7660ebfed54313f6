#!/usr/bin/env bash
# Sets up, builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it, then builds and runs it again as Release, the build that is shipped (the
# optimiser has miscompiled this code before), then gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTN_SANITIZE=ON -DTN_BENCH=ON
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs" -LE x11)
# Stacking and focus need a real X server and a window manager: a virtual display of
# their own, stopped again whatever the outcome.
(cd build/asan && bash ../../tests/x11/with_xvfb.sh ctest --output-on-failure -L x11)

# The shipped build: the same suite, offscreen, X11 and end to end.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTN_BENCH=ON
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs" -LE x11)
(cd build/release && bash ../../tests/x11/with_xvfb.sh ctest --output-on-failure -L x11)

if [ -f fuzz/CMakeLists.txt ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTN_FUZZ=ON -DTN_TESTS=OFF \
        -DCMAKE_CXX_COMPILER=clang++ -DTN_COMPONENTS="runtime;xml;crypto;storage;exchange"
  cmake --build build/fuzz -j "$jobs" --target fuzz_all
  (cd build/fuzz && ctest --output-on-failure -L fuzz)
fi
