#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Stops the fuzzer when a property of the code under test fails; libFuzzer
// then keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "property failed: %s at %s:%d\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)

namespace wp::fuzz {

/// `text` with the letters a to z in upper case, as the host upper-cases:
/// the rule written out apart from the programs' own upper-casing, so that
/// the targets check theirs against it.
inline std::string upper_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace wp::fuzz
