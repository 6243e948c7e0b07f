// wpadmin prune: removes old or expired records, so that a bucket over its
// size limit takes changes again.

#include <optional>

#include "frame/number.h"
#include "wpadmin/changes.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/date_option.h"
#include "wpadmin/output.h"
#include "wpdb/bucket.h"

namespace wp::admin {

namespace {

constexpr OptionRule kOptions[] = {{"--before", true}, {"--expired"}, {"--dry-run"}};

// The bucket without the record lines that `pruned` picks, every other
// byte as it stands; how many were taken out.
template <typename Pruned>
long prune_bucket(const BucketFile& bucket, Pruned pruned, std::string& kept) {
  long removed = 0;
  size_t copied = 0;  // bytes up to here are in `kept` or removed
  for (const BucketLine& line : bucket_lines(bucket.content)) {
    // Lines that are no record are kept without asking `pruned`, which judges the fields of a
    // record.
    if (line.kind != LineKind::kRecord || !pruned(shown_record(line.text))) continue;
    // Copies everything since the last removed line in one piece. With three record lines of 50
    // bytes and the second pruned, bytes 0 to 49 are appended, `copied` becomes 100, and the
    // append after the loop adds bytes 100 to 149. Between two pruned lines in a row the piece is
    // empty.
    kept.append(bucket.content, copied, line.start - copied);
    copied = line.after;
    ++removed;
  }
  // When nothing was removed this copies the whole bucket, which run_prune then drops.
  kept.append(bucket.content, copied);
  return removed;
}

int run_prune(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kPruneCommand, "prune takes no operands");
  const std::optional<std::string> before = arguments.value("--before");
  const bool by_expiry = arguments.has("--expired");
  // The two sides are equal when both options are given or neither is; exactly one must choose the
  // records.
  if (before.has_value() == by_expiry)
    return usage_error(tool, kPruneCommand, "give --before YYMMDD or --expired");
  std::optional<CalendarDate> day;
  if (before) {
    day = day_option(*before);
    if (!day) return usage_error(tool, kPruneCommand, "--before takes a day as YYMMDD, not " + *before);
  } else {
    // Read once, so that every bucket is judged against the same day even if the run passes
    // midnight.
    day = today(tool.clock);
  }
  // The day itself is not included: --before 240101 takes a record of 231231 and leaves one of
  // 240101.
  auto pruned = [&](const ShownRecord& record) {
    return by_expiry ? expired(record, *day) : dated_before(record, *day);
  };
  const bool dry_run = arguments.has("--dry-run");
  const Host host = read_host(tool);
  return as_writer(tool, host, !dry_run, [&] {
    const WpDirectory directory = list_wp_directory(tool, host.config);
    const std::deque<BucketFile> buckets = read_buckets(tool, directory);
    Changes changes;
    long total = 0;
    for (const BucketFile& bucket : buckets) {
      std::string kept;
      const long removed = prune_bucket(bucket, pruned, kept);
      if (removed == 0) continue;
      total += removed;
      const auto before_size = static_cast<long>(bucket.content.size());
      const auto after_size = static_cast<long>(kept.size());
      const float limit = host.config.size_limit;
      tool.out << shown(bucket.entry->path) << ": " << removed << (removed == 1 ? " record" : " records")
               << ", " << before_size << " -> " << after_size << " bytes";
      // A bucket that was within the limit before gets no remark; one that was over it is told
      // whether the removal was enough.
      if (bucket_state(bucket.content.size(), limit) == BucketState::kOverLimit)
        tool.out << (bucket_state(kept.size(), limit) == BucketState::kOverLimit
                         ? " (still over the limit)"
                         : " (within the limit again)");
      tool.out << '\n';
      // Moved last, because the size and the limit test above still need `kept`.
      changes.writes.push_back({bucket.entry->path, std::move(kept)});
    }
    const std::string what =
        by_expiry ? "expired before " + iso_date_text(*day) : "dated before " + iso_date_text(*day);
    if (total == 0) {
      tool.out << "no record " << what << '\n';
      return kExitFine;
    }
    // Nothing is written until every bucket has been worked through. A dry run goes the same way
    // up to here, so its sizes and total are those a real run on the same files would print.
    if (!dry_run) make_changes(tool, changes);
    // One write was noted for each bucket that lost records, so the length of `writes` is the
    // count of bucket files.
    tool.out << (dry_run ? "dry run: would remove " : "removed ") << total << " records " << what << " from "
             << static_cast<long>(changes.writes.size()) << " bucket files"
             << (dry_run ? "; nothing was changed\n" : "\n");
    return kExitFine;
  });
}

}  // namespace

const Command kPruneCommand{
    "prune",
    "prune (--before YYMMDD | --expired) [--dry-run]",
    "remove old or expired records",
    "Removes the records dated before a day, or those whose expiry date (E~) has\n"
    "passed, so that a bucket over its size limit takes changes again. Records\n"
    "without a date, or with one that is no day, stay. Prints each bucket file\n"
    "with records removed and its size before and after; nothing else changes.\n"
    "\n"
    "  --before YYMMDD  remove the records dated before that day\n"
    "                   (years 00-79 are 2000-2079, 80-99 are 1980-1999)\n"
    "  --expired        remove the records whose expiry date is before today\n"
    "  --dry-run        print what it would remove, change nothing\n",
    kOptions,
    run_prune,
};

}  // namespace wp::admin
