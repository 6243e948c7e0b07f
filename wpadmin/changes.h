#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wpadmin/host.h"

namespace wp::admin {

/// What repair or prune changes in the WP directory, planned in full before
/// any of it is done.
struct Changes {
  struct Write {
    std::string path;
    std::string content;
  };
  /// Files removed first (temporary files of killed runs).
  std::vector<std::string> removals;
  /// Files written anew, in this order, each whole through a temporary file
  /// renamed over it; the order is such that a failure between two of them
  /// leaves every record in some file.
  std::vector<Write> writes;

  bool empty() const { return removals.empty() && writes.empty(); }
};

/// Makes the changes, naming each file as the tool's file while it is
/// changed. A failure stops there and is thrown.
void make_changes(Tool& tool, const Changes& changes);

/// Runs `change`, which reads the WP directory, plans its changes and makes
/// them, as the one writer of the database: keldor and mirtas take no lock
/// yet, so nothing is taken here yet either; this is where repair and prune
/// take theirs once they do.
int as_writer(Tool& tool, const Host& host, const std::function<int()>& change);

}  // namespace wp::admin
