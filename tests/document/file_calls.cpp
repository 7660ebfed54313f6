/*
 * Defines fsync, rename, link and unlink for the test program, so that its calls arrive here, go
 * on to the next definition and are logged in order. Record() starts a fresh log and names a path
 * to watch; Stop() ends it and hands the log over. Renames onto a chosen path, and all links, can
 * be made to fail; Record() does not reset these settings.
 */
#include "file_calls.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace tn::file_calls {
namespace {

struct State {
  bool recording = false;
  bool missing = false;
  std::string watched;
  std::string failTarget;
  bool failLinks = false;
  std::vector<Call> calls;
};

// Built on first use, so it is ready even for a call made while other statics are still being set
// up.
State& Current() {
  static State state;
  return state;
}

// RTLD_NEXT searches behind this program's own definition; calling the function by name would come
// straight back here.
template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string PathOf(int fd) {
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  // readlink adds no closing zero, so the text is built from the returned length.
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void Note(Call call) {
  State& state = Current();
  if (!state.recording) return;
  state.recording = false;  // the bookkeeping below must not record itself
  struct stat info {};
  // Runs after the logged call has taken effect, and one absence is remembered until the next
  // Record().
  if (!state.watched.empty() && lstat(state.watched.c_str(), &info) != 0) state.missing = true;
  state.calls.push_back(std::move(call));
  state.recording = true;
}

}  // namespace

void Record(const std::string& watched) {
  State& state = Current();
  state.calls.clear();
  state.missing = false;
  state.watched = watched;
  state.recording = true;
}

std::vector<Call> Stop() {
  State& state = Current();
  state.recording = false;
  return std::move(state.calls);
}

bool WatchedWentMissing() { return Current().missing; }

void FailRenamesOnto(const std::string& path) { Current().failTarget = path; }

void FailLinks(bool fail) { Current().failLinks = fail; }

}  // namespace tn::file_calls

using tn::file_calls::Call;

extern "C" int fsync(int fd) {
  static const auto next = tn::file_calls::Next<int (*)(int)>("fsync");
  const int result = next(fd);
  tn::file_calls::Note(Call{"fsync", tn::file_calls::PathOf(fd), {}});
  return result;
}

extern "C" int rename(const char* from, const char* to) {
  static const auto next = tn::file_calls::Next<int (*)(const char*, const char*)>("rename");
  const std::string& fail = tn::file_calls::Current().failTarget;
  int result;
  // The rename is not carried out, but it is still logged below.
  if (!fail.empty() && fail == to) {
    errno = EIO;
    result = -1;
  } else {
    result = next(from, to);
  }
  tn::file_calls::Note(Call{"rename", from, to});
  return result;
}

extern "C" int link(const char* from, const char* to) {
  static const auto next = tn::file_calls::Next<int (*)(const char*, const char*)>("link");
  int result;
  if (tn::file_calls::Current().failLinks) {
    errno = EPERM;
    result = -1;
  } else {
    result = next(from, to);
  }
  tn::file_calls::Note(Call{"link", from, to});
  return result;
}

extern "C" int unlink(const char* path) {
  static const auto next = tn::file_calls::Next<int (*)(const char*)>("unlink");
  const int result = next(path);
  tn::file_calls::Note(Call{"unlink", path, {}});
  return result;
}
