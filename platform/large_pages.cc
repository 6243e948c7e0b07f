#include "platform/large_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace wp {

namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
// What the heap grows by at once: more than a whole run holds, so that the
// one stretch given the advice serves the whole run.
constexpr size_t kHeapStretch = size_t{32} << 20;
constexpr size_t kProbe = size_t{256} << 10;

uintptr_t program_break() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

}  // namespace

void prefer_large_pages() {
  // Everything from the one heap, which grows in long stretches and keeps
  // what is freed.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStretch));
  mallopt(M_TOP_PAD, static_cast<int>(kHeapStretch));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapStretch));
  // A block larger than what is left at the top makes the heap grow now.
  void* probe = std::malloc(kProbe);
  if (probe == nullptr) return;
  const auto block = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  const uintptr_t end = program_break();
  // Only a block of the heap below the break: an allocator of another kind
  // (a sanitizer's, or mapped memory when the heap cannot grow) is left
  // alone, and so is every mapping that is not the heap.
  if (block + kProbe > end || end - block > 2 * kHeapStretch) return;
  const uintptr_t from = (block + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t to = end & ~(kLargePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace wp
