#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/random_source.h"

namespace wp::bench {

/// A BBS that users name as their home; `listed` when the route lookup file
/// knows it.
struct Bbs {
  std::string call;
  std::string route;  // without the leading "."
  bool listed = false;
};

/// A call that has a record in the generated WP database, with its date.
struct StoredCall {
  std::string call;
  int day = 0;  // see date_text()
};

/// What the generated files of one host share: the BBSs, the stored calls
/// and the excluded ones, so that the inputs can refer to the database.
struct HostModel {
  std::string sysop;
  std::vector<Bbs> bbs;
  std::vector<StoredCall> stored;
  /// The lines of UPDATE.NOT. Only the first ones reach the exclusion list
  /// (it stops growing at about 245 characters); kActiveExclusions of them
  /// are the ones the inputs use.
  std::vector<std::string> excluded;
  /// Every call given out so far, so that a fresh call is really new.
  std::unordered_set<std::string> taken;

  static constexpr int kActiveExclusions = 20;

  /// A call sign that no earlier call of the model has.
  std::string fresh_call(Random& random);
  /// A BBS of the pool that the lookup file may or may not list.
  const Bbs& some_bbs(Random& random) const { return bbs[random.below(bbs.size())]; }
  /// One of the excluded calls that the exclusion list really holds.
  const std::string& active_exclusion(Random& random) const {
    return excluded[random.below(kActiveExclusions)];
  }
};

/// Writes `bytes` to `path`, replacing the file; throws std::runtime_error
/// when that fails.
void save_file(const std::string& path, std::string_view bytes);

}  // namespace wp::bench
