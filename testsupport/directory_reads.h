#pragma once

#include <string>
#include <vector>

#include "platform/directory_listings.h"
#include "platform/run_error.h"

namespace wp::testing {

/// A directory reader for DirectoryListings that counts its reads and fails
/// with a device I/O error each read while `failing`, and the read number
/// `fail_at` (counted from 1). With `empty_when_failing`, a failing read
/// gives no names instead, as if the directory were empty.
struct DirectoryReads {
  int count = 0;
  bool failing = false;
  int fail_at = 0;
  bool empty_when_failing = false;

  DirectoryListings::Reader reader() {
    return [this](const std::string& directory) {
      ++count;
      if (failing || count == fail_at) {
        if (empty_when_failing) return std::vector<std::string>{};
        throw RunError(err::kDeviceIoError);
      }
      return read_directory_names(directory);
    };
  }
};

}  // namespace wp::testing
