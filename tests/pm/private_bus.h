// A D-Bus session bus of the test's own (dbus-daemon), started for it and stopped after
// it, and a stand-in screen saver on it (dbus-send).
#pragma once
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

#include <string>

class PrivateBus {
 public:
  static constexpr const char* kMissing = "dbus-daemon and dbus-send are not installed (Debian: dbus-daemon, dbus-bin)";
  static bool Installed() {
    return std::system("command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null") == 0;
  }

  PrivateBus() {
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!out) return;
    char line[512] = "";
    if (::fgets(line, sizeof line, out)) address_ = line;
    if (::fgets(line, sizeof line, out)) pid_ = static_cast<pid_t>(std::atol(line));
    ::pclose(out);
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
  }
  ~PrivateBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& Address() const { return address_; }
  bool Up() const { return !address_.empty() && pid_ > 0; }

  // The screen saver's ActiveChanged(active) under its interface name, sent on this bus.
  bool ScreenSaverSays(const char* active, const std::string& name = "org.freedesktop.ScreenSaver") const {
    std::string path = "/" + name;
    for (char& c : path) c = c == '.' ? '/' : c;
    const std::string command = "DBUS_SESSION_BUS_ADDRESS='" + address_ + "' dbus-send --session --type=signal " +
                                path + " " + name + ".ActiveChanged boolean:" + active;
    return std::system(command.c_str()) == 0;
  }

 private:
  std::string address_;
  pid_t pid_ = 0;
};
