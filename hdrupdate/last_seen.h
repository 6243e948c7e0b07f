#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/number.h"
#include "platform/disk.h"

namespace wp {

/// What LAST.WPH carries from one run to the next.
struct LastSeen {
  HostNumber newest_message = 0;  // the newest message number the last run met
  HostNumber queue_length = 0;    // the update queue's length counter
};

/// The path of LAST.WPH: the WP directory text followed by the name.
inline std::string last_seen_path(std::string_view wp_dir) { return std::string(wp_dir) + "LAST.WPH"; }

/// The first two fields of LAST.WPH (fewer when it has fewer), each ending
/// at a comma or at the end of its line, as the values are read from them.
std::vector<std::string> last_seen_fields(ReadFile& file);

/// Reads LAST.WPH at `path`, first creating it empty when it is missing.
/// The values are the first two fields of the file, each ending at a comma
/// or at the end of its line, read as numbers; a missing one gives 0.
LastSeen read_last_seen(Disk& disk, std::string_view path);

/// Writes LAST.WPH anew, one value a line, in one step: a failure leaves the
/// old file whole.
void write_last_seen(Disk& disk, std::string_view path, const LastSeen& values);

}  // namespace wp
