#include "bench/process_runner.h"

#include <gtest/gtest.h>

#include <vector>

namespace wp::bench {
namespace {

TEST(ProcessRunner, PeakMemoryIsTheProgramsOwnNotWhatTheCallerHolds) {
  // The caller holds 96 MB, every page touched.
  std::vector<char> held(96u << 20, 1);
  Usage usage = run_measured({"/bin/sh", "-c", ":"}, "/");
  EXPECT_EQ(usage.exit_status, 0);
  EXPECT_GT(usage.peak_kb, 0);
  EXPECT_LT(usage.peak_kb, 16 * 1024) << "of the caller's " << held.size() / 1024 << " kB";
  EXPECT_GE(usage.wall_ms, 0);
}

}  // namespace
}  // namespace wp::bench
