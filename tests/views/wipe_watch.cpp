/*
 * Replaces the test program's global new and delete so that each delete can look at a block before
 * its memory goes back. WatchFreedText records a text's address and length; a later delete of that
 * same address finds the entry, checks the bytes and counts the result. TakeFreedTexts hands over
 * the counts and starts afresh. One mutex guards the shared map and counts.
 */
#include "wipe_watch.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Watch {
  std::mutex lock;
  std::unordered_map<const void*, std::size_t> live;  // text -> its length when watched
  FreedTexts counts;
};
Watch& TheWatch() {
  static Watch* watch = new Watch;  // never destroyed: delete[] may run during exit
  return *watch;
}

// The watch's own map frees its nodes through delete while it holds the lock.
thread_local bool t_inWatch = false;
struct InWatch {
  InWatch() { t_inWatch = true; }
  ~InWatch() { t_inWatch = false; }
};

void NoteFree(void* p) {
  // Tested before locking: a nested delete on this thread would otherwise lock the mutex it
  // already holds.
  if (!p || t_inWatch) return;
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> guard(w.lock);
  const InWatch inWatch;
  auto it = w.live.find(p);
  if (it == w.live.end()) return;
  const auto* bytes = static_cast<const unsigned char*>(p);
  bool wiped = true;
  // The terminator is not checked: "pa" needs two zero bytes, and an empty text counts as wiped.
  for (std::size_t i = 0; i < it->second; ++i) wiped = wiped && bytes[i] == 0;
  ++w.counts.freed;
  if (!wiped) ++w.counts.notWiped;
  // The address may be handed out again, so a stale entry would count an unrelated block.
  w.live.erase(it);
}

}  // namespace

void WatchFreedText(const char* text) {
  if (!text) return;
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> guard(w.lock);
  const InWatch inWatch;
  // Measured now, since a wiped text would later measure 0.
  w.live[text] = std::strlen(text);
}

FreedTexts TakeFreedTexts() {
  Watch& w = TheWatch();
  std::lock_guard<std::mutex> guard(w.lock);
  const InWatch inWatch;
  FreedTexts result = w.counts;
  result.stillLive = w.live.size();
  w.counts = {};
  w.live.clear();
  return result;
}

// The scalar forms too: a std::string's buffer (the file passphrase) comes from them.
void* operator new(std::size_t size) {
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept {
  // Must precede free, as it reads the block's bytes.
  NoteFree(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  NoteFree(p);
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  NoteFree(p);
  std::free(p);
}

void* operator new[](std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete[](void* p) noexcept {
  NoteFree(p);
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  NoteFree(p);
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  NoteFree(p);
  std::free(p);
}
