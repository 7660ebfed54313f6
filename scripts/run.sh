#!/usr/bin/env bash
# Sets up, builds and starts tnpad; arguments go to tnpad (a key ring file name).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTN_TESTS=OFF >/dev/null
cmake --build build/release
exec build/release/shell/tnpad "$@"
