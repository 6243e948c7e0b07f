#pragma once

#include <cstdint>
#include <string>

namespace wp::bench {

/// The size of a generated host. The defaults make a full-size host.
struct HostOptions {
  uint64_t seed = 1;
  uint64_t lookup_bytes = 2000000;  // route lookup file, about 50,000 lines
  long messages = 65535;            // records of the host message file
  long update_lines = 2500;         // update lines of KELDOR.IN
  long size_limit = 32000;          // ;WP_FILE_SIZE, which the bucket fill follows
  char file_type = 'L';             // ;WP_FILE_TYPE: 'L' for 360 buckets, 'S' for 36
};

/// What generate_host() wrote, for a caller to print.
struct HostSummary {
  long buckets = 0;
  long records = 0;
  long wp_bytes = 0;
  long buckets_over_limit = 0;
  long update_lines = 0;
  long lookup_lines = 0;
  long message_calls = 0;
  long excluded = 0;
};

/// The names the generated host uses, as PARMS.BB gives them.
inline constexpr const char* kWpDir = "WP";
inline constexpr const char* kLookupFile = "ROUTES.TXT";
inline constexpr const char* kMessageFile = "MAIL.DAT";

/// Fills the existing directory `directory` with a host: PARMS.BB (WP
/// directory "WP\", the file type of the options), WP\ with its 360 or 36
/// bucket files and UPDATE.NOT,
/// KELDOR.IN, the route lookup file and the host message file; no LAST.WPH.
/// The same options give the same bytes; each file draws from its own
/// stream of the seed, so hosts that differ only in the lookup size or the
/// message count share every other file.
HostSummary generate_host(const HostOptions& options, const std::string& directory);

}  // namespace wp::bench
