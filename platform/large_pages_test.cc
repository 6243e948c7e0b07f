#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace wp {
namespace {

// GCC marks an AddressSanitizer build with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// True when the system gives large pages to memory that asks for them.
bool large_pages_on_request() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(setting, text);
  return !text.empty() && text.find("[never]") == std::string::npos;
}

TEST(LargePages, TheHeapAsksForThem) {
  if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer keeps a heap of its own";
  if (!large_pages_on_request()) GTEST_SKIP() << "no large pages on this system";
  prefer_large_pages();
  // The heap's mappings: one of them now carries the advice ("hg").
  std::ifstream maps("/proc/self/smaps");
  bool in_heap = false;
  bool advised = false;
  for (std::string line; std::getline(maps, line);) {
    // A mapping starts with its address range, its details follow as "Name: value".
    const bool mapping = line.find(' ') > line.find('-');
    if (mapping) in_heap = line.ends_with(" [heap]");
    if (in_heap && line.starts_with("VmFlags:") && line.find(" hg") != std::string::npos) advised = true;
  }
  EXPECT_TRUE(advised);
}

}  // namespace
}  // namespace wp
