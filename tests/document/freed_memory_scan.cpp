/*
 * Counts freed blocks that still hold a marker text. Frees reach Look while the block's bytes are
 * still intact, through AddressSanitizer's hook in builds with it and otherwise through a replaced
 * free that then calls the C library's own. Watch fills the markers and raises a flag, Look counts
 * while it is up, and Stop lowers it and returns the count. This state is shared by the whole
 * process, so scans cannot overlap.
 */
#include "freed_memory_scan.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TN_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TN_WITH_ASAN 1
#endif
#endif

#if TN_WITH_ASAN
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
void __sanitizer_print_stack_trace();
}
#else
extern "C" void __libc_free(void*);
#endif

namespace tn::freed_memory {
namespace {

struct Marker {
  const char* text = nullptr;
  std::size_t size = 0;
};

std::atomic<bool> watching{false};
Marker markers[4];
std::atomic<long> hits{0};
// TN_FREED_MEMORY_TRACE=1 prints where the first blocks holding a marker were freed.
bool trace = false;

void Look(const void* block, std::size_t size) {
  if (!watching.load(std::memory_order_relaxed) || block == nullptr) return;
  for (const Marker& m : markers) {
    // The first match ends the search, so a block holding two markers counts once.
    if (m.text && size >= m.size && memmem(block, size, m.text, m.size) != nullptr) {
      const long seen = hits.fetch_add(1);
#if TN_WITH_ASAN
      if (trace && seen < 5) __sanitizer_print_stack_trace();
#else
      (void)seen;
#endif
      return;
    }
  }
}

#if TN_WITH_ASAN
void OnMalloc(const volatile void*, std::size_t) {}
void OnFree(const volatile void* block) {
  const void* p = const_cast<const void*>(block);
  if (watching.load(std::memory_order_relaxed) && p) Look(p, __sanitizer_get_allocated_size(block));
}
[[maybe_unused]] const bool installed = [] {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return true;
}();
#endif

}  // namespace

void Watch(std::initializer_list<const char*> texts) {
  trace = std::getenv("TN_FREED_MEMORY_TRACE") != nullptr;
  std::size_t i = 0;
  for (Marker& m : markers) m = {};
  // Only the pointers are kept, so the texts must outlive the scan; a fifth text is dropped.
  for (const char* text : texts)
    if (i < std::size(markers)) markers[i++] = {text, std::strlen(text)};
  hits = 0;
  // Raised last, so that a free is not matched against half-filled markers.
  watching = true;
}

long Stop() {
  watching = false;
  return hits.load();
}

}  // namespace tn::freed_memory

#if !TN_WITH_ASAN
// Without the sanitizer's hooks, free itself is replaced (operator delete ends there).
extern "C" void free(void* block) {
  // The usable size can exceed the size asked for, so the slack is searched too.
  if (block) tn::freed_memory::Look(block, malloc_usable_size(block));
  __libc_free(block);
}
#endif
