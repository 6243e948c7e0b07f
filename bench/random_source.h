#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace wp::bench {

/// A pseudo-random source that gives the same sequence for the same seed on
/// every platform: the engine is fully specified by the standard, and the
/// reductions below are our own (the standard distributions are not portable).
class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}

  /// A number from 0 to `count` - 1; `count` must be above 0.
  uint64_t below(uint64_t count) { return engine_() % count; }
  /// A number from `low` to `high`, both included.
  long between(long low, long high) {
    return low + static_cast<long>(below(static_cast<uint64_t>(high - low + 1)));
  }
  /// True in about `percent` out of 100 calls.
  bool percent(double percent) { return static_cast<double>(below(1000000)) < percent * 10000.0; }
  /// One character of `alphabet`.
  char pick(const std::string& alphabet) { return alphabet[below(alphabet.size())]; }
  /// One element of `items`, which must not be empty.
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace wp::bench
