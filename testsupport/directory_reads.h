#pragma once

#include <string>

#include "platform/directory_listings.h"
#include "platform/run_error.h"

namespace wp::testing {

/// A directory reader for DirectoryListings that counts its reads and, while
/// `failing`, fails each with a device I/O error.
struct DirectoryReads {
  int count = 0;
  bool failing = false;

  DirectoryListings::Reader reader() {
    return [this](const std::string& directory) {
      ++count;
      if (failing) throw RunError(err::kDeviceIoError);
      return read_directory_names(directory);
    };
  }
};

}  // namespace wp::testing
