#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wp {

class DirectoryListings;

/// Maps a host (DOS-style) file name onto this machine's file system:
/// backslashes separate components; every component is matched against what
/// exists, exactly first, then ASCII case-insensitively (the first match in
/// byte order, as `listings` finds it); a component with no match is kept as
/// given, so new files get the name as written. A drive prefix "X:" means a
/// directory (or symlink) named "X:" or "x:" in the current directory when
/// there is one, else "/". Throws RunError when a directory listing that the
/// matching needs cannot be read.
std::string resolve_host_path(std::string_view name, DirectoryListings& listings);

/// `name` as written, for this machine, when it has no drive prefix: slashes
/// for backslashes, empty components dropped. It is what the name resolves
/// to whenever that path exists.
std::optional<std::string> written_path(std::string_view name);

/// A written path split into its directory ("" or ending in '/') and its
/// last component.
struct WrittenParts {
  std::string directory;
  std::string last;
};

/// written_path(name), split, when its last component can be an entry of
/// that directory (it is not empty, "." or "..").
std::optional<WrittenParts> written_parts(std::string_view name);

}  // namespace wp
