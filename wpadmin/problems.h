#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "wpadmin/database.h"
#include "wpadmin/host.h"

namespace wp::admin {

/// The kinds of problem that check finds, in the order its summary names them.
enum class ProblemKind {
  kSettings,   // keldor and mirtas read different WP settings
  kMisplaced,  // a record whose key names another bucket
  kDuplicate,  // a key found twice
  kNotRecord,  // a line that does not begin with "C~" or has no home BBS
  kEmptyLine,
  kBadDate,        // a date or expiry date that is no day
  kNoLineEnd,      // a last line without CR LF
  kLoneLineEnd,    // a line ended by a CR or an LF alone
  kControlBytes,   // bytes below 32 inside a record
  kOverLimit,      // a bucket over the size limit
  kTemporaryFile,  // a temporary file left by a killed run
  kUnknownFile,    // a file the programs do not keep in the WP directory
  kNameClash,      // bucket files whose names differ only in letter case
  kLastSeen,       // LAST.WPH unreadable, or ahead of the message file
  kQueueFile,      // SOLVEN.OUT with a message not closed by "/EX"
};
inline constexpr size_t kProblemKinds = 15;

/// The kind's name, as check prints it ("misplaced").
std::string_view kind_name(ProblemKind kind);

/// True when repair mends every problem of this kind (a duplicate it
/// cannot merge says so itself).
bool mended_by_repair(ProblemKind kind);

struct Problem {
  ProblemKind kind;
  std::string file;  // as the programs name it ("WP\5L.WP")
  size_t line = 0;   // counted from 1; 0 when the problem is the whole file's
  std::string text;  // the line, as it stands; "" for a whole file
  std::string message;
  bool mendable = false;  // repair mends it
};

/// What check found in the WP directory and the host's files.
struct Survey {
  long buckets = 0;
  long records = 0;
  long bytes = 0;  // of the bucket files
  std::vector<Problem> problems;
};

/// Reads every bucket file and looks at it, at every other file of the WP
/// directory, at LAST.WPH against the host message file, at SOLVEN.OUT and
/// at the settings.
Survey survey(Tool& tool, const Host& host, const WpDirectory& directory);

}  // namespace wp::admin
