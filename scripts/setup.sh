#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev libssl-dev libxml2-dev libpugixml-dev clang libclang-rt-14-dev
          xvfb xauth fonts-dejavu-core openbox xdotool x11-utils libxcb1-dev libxcb-cursor0
          libxkbcommon-x11-0
          libsodium-dev libzxcvbn-dev
          # gcore, for the test that searches the running program's memory
          gdb)
# The strong key ring format, and its independent reference in the tests.
packages+=(libsodium-dev python3-nacl)
# The exchange formats are checked against KeePassXC's own command-line tool (tests only).
packages+=(keepassxc)
# Locking: a private session bus with a stand-in screen saver, and gcore for the core of a
# locked tnpad (tests only).
packages+=(dbus-daemon dbus-bin gdb)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
