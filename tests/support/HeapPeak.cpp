/*
 * Measures by watching allocations: PeakHeapGrowth notes the heap's size, switches the hook on,
 * runs the work and subtracts. The hook and the caller share one flag and one peak for the whole
 * process, so measurements must not overlap, and what other threads allocate meanwhile counts too.
 */
#include "support/HeapPeak.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The allocator interface of AddressSanitizer's runtime (GCC ships no header
// for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace vyr::test {

namespace {

std::atomic<bool> watching{false};
std::atomic<std::size_t> peak{0};

#if defined(__SANITIZE_ADDRESS__)
// Called on every allocation, after the allocator counted it.
void NoteAllocation(const volatile void*, std::size_t) {
  // The hook stays installed after a measurement; this flag keeps it idle in between.
  if (!watching.load(std::memory_order_relaxed)) return;
  const std::size_t now = __sanitizer_get_current_allocated_bytes();
  std::size_t most = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads most, so the loop ends once this size is stored or another thread
  // has stored a larger one.
  while (now > most && !peak.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
  }
}

void NoteFree(const volatile void*) {}
#endif

}  // namespace

bool HeapMeasured() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

std::size_t PeakHeapGrowth(const std::function<void()>& work) {
#if defined(__SANITIZE_ADDRESS__)
  // Installed once per process; if that fails, watching stays off and the result is 0.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  peak.store(before);
  watching.store(installed);
  work();
  watching.store(false);
  const std::size_t most = peak.load();
  return most > before ? most - before : 0;
#else
  work();
  return 0;
#endif
}

}  // namespace vyr::test
