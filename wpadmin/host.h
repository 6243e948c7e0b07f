#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/config.h"
#include "wpadmin/tool.h"

namespace wp::admin {

/// The host's settings as the two programs read them from PARMS.BB.
struct Host {
  /// As keldor reads it (the reader that goes furthest), the size limit
  /// with its default and ceiling applied.
  Config config;
  /// How mirtas's reading of the WP directory, the size limit or the file
  /// type differs from keldor's ("" when it does not): each stops reading
  /// PARMS.BB at its own point.
  std::string mismatch;
};

/// Reads PARMS.BB in the current directory. Throws RunError 53 when it is
/// missing.
Host read_host(Tool& tool);

/// What a file of the WP directory is to the programs.
enum class EntryKind {
  kBucket,         // a bucket file under the host's file type
  kExclusionList,  // UPDATE.NOT
  kLastSeen,       // LAST.WPH
  kLock,           // WP.LCK, the lock the programs take
  kTemporary,      // a temporary file of a bucket or of LAST.WPH, left by a killed run
  kOther,
};

struct WpEntry {
  std::string name;  // as listed
  std::string path;  // the WP directory text followed by the name
  EntryKind kind = EntryKind::kOther;
};

struct WpDirectory {
  std::vector<WpEntry> entries;  // sorted by name
  /// True when the WP directory is the host directory, whose other files
  /// belong to the host.
  bool host_directory = false;
};

/// The files of the WP directory. The WP directory text is a prefix: when
/// it does not end in a separator, its files are those of the directory
/// before it whose names begin with the rest.
WpDirectory list_wp_directory(Tool& tool, const Config& config);

/// True when `name` (in any letter case) is a name that the programs give a
/// bucket file under `file_type`.
bool is_bucket_name(std::string_view name, std::string_view file_type);

/// The whole file at `path`, which becomes the tool's file.
std::string read_file(Tool& tool, const std::string& path);

}  // namespace wp::admin
