#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "testsupport/host_dir.h"

namespace wp::testing {

/// Runs each test body with a scratch host directory as the current
/// directory, as the programs run in the host's directory.
class InHostDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(host_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_); }

  /// Gives `name` of the host directory the modification time of `hours`
  /// ago, one that no change of this process gave it, as another program's
  /// change does.
  void set_modified_hours_ago(std::string_view name, int hours) {
    std::filesystem::last_write_time(
        host_.file(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours));
  }

  HostDir host_;

 private:
  std::filesystem::path old_;
};

}  // namespace wp::testing
