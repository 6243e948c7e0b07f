#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/disk.h"

namespace wp {

/// The calls that the sysop never wants stored, from UPDATE.NOT in the WP
/// directory: one call per line, compared whole and without regard to the
/// case of a to z.
class ExclusionList {
 public:
  /// Takes one line of UPDATE.NOT; an empty or blank line excludes nothing.
  void add_line(std::string_view line);
  /// True when the call of a call-sign field text ("C~" and the call) is on
  /// the list. A field text of three characters or less is never excluded.
  bool excludes(std::string_view call_field) const;

 private:
  std::unordered_set<std::string> calls_;  // upper-cased
};

/// Reads `wp_dir` + "UPDATE.NOT" to its end; a missing file gives an empty list.
ExclusionList read_exclusion_list(Disk& disk, std::string_view wp_dir);

}  // namespace wp
