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

/// Runs `change`, which reads the WP directory, plans its changes and, when
/// `changing`, makes them: then as the one writer of the database, holding
/// the lock of the WP directory that keldor and mirtas take (WP.LCK) from
/// before the reading to the end. When another program holds the lock, says
/// so on standard error and gives status 2 without running `change`. A run
/// that changes nothing (a dry run) takes no lock.
int as_writer(Tool& tool, const Host& host, bool changing, const std::function<int()>& change);

}  // namespace wp::admin
