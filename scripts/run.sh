#!/usr/bin/env bash
# Sets up, builds and starts tnpad; arguments go to tnpad (a key ring file name), taken
# from the directory the command is given in, which is also where a new key ring is saved.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTN_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tnpad
exec "$root/build/release/shell/tnpad" "$@"
