#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/number.h"

namespace wp {

// The WP bucket files: which file holds a call, and whether a
// bucket may still change.

/// The class character of a class source, by the table of character codes.
char bucket_class(char source);

/// The bucket file name of a record key, folded to upper case: the class
/// character of the key's second-to-last character ("0" for file type "S"),
/// its last character, ".WP". Throws RunError 5 for a key shorter than two
/// characters, as the host's substring request would.
std::string bucket_name(std::string_view file_type, std::string_view key);

/// The bucket path: the WP directory text followed by the bucket name.
std::string bucket_path(std::string_view wp_dir, std::string_view file_type, std::string_view key);

/// True when `name` holds a byte that no file name may hold: one
/// below 32 or one of " * / : < > ? \ |. Such a record is refused.
bool refused_bucket_name(std::string_view name);

enum class BucketState {
  kEmpty,      // below 5 bytes: the record is written over it
  kOverLimit,  // longer than the size limit: no change
  kUsable,     // read whole and searched
};

/// The state of a bucket of `length` bytes under `size_limit`.
BucketState bucket_state(uint64_t length, HostNumber size_limit);

}  // namespace wp
