#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace wp::admin {

/// Runs `work(i)` for every i from 0 to count - 1, on a few threads (this
/// one among them), each taking the next i in turn, and returns when all
/// are done. A failure stops the others taking more and is rethrown here,
/// the first one when several fail. `work` must not touch what another i's
/// work touches.
template <typename Work>
void in_parallel(size_t count, Work work) {
  constexpr size_t kMostThreads = 8;
  const size_t threads = std::min({kMostThreads, count, size_t{std::max(1u, std::thread::hardware_concurrency())}});
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::atomic_flag failure_taken;
  auto take_turns = [&] {
    for (size_t i = next++; i < count && !failed; i = next++) {
      try {
        work(i);
      } catch (...) {
        if (!failure_taken.test_and_set()) failure = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(take_turns);
  take_turns();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace wp::admin
