#include "msgupdate/keldor_steps.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/progress.h"
#include "frame/text.h"
#include "msgupdate/keldor_report.h"
#include "msgupdate/lookup_copy.h"
#include "msgupdate/route_lookup.h"
#include "msgupdate/update_line_parser.h"
#include "platform/line_reader.h"
#include "wpdb/store_record.h"

namespace wp {
namespace {

/// The most records collected before the database is updated.
constexpr size_t kTableCapacity = 1998;

// The records read but not yet stored, in input order, and the route
// lookup file once it has been prepared and read.
class RecordTable {
 public:
  RecordTable(Run& run, BucketCache& buckets) : run_(run), buckets_(buckets) {
    entries_.reserve(kTableCapacity);
  }

  /// Takes one record; a full table is first stored, so that no update of
  /// the input is lost.
  void add(RecordFields fields) {
    if (entries_.size() == kTableCapacity) store_all();
    entries_.push_back(std::move(fields));
  }

  /// Completes the short home BBS values from the route lookup file, then
  /// stores every record in order and empties the table.
  void store_all() {
    if (entries_.empty()) return;
    if (!run_.config.lookup_file.empty()) {
      if (!routes_) routes_.emplace(run_.disk, prepare_lookup_file(run_));
      routes_->complete(entries_);
    }
    for (RecordFields& fields : entries_)
      store_record(run_, buckets_, StoreRequest{std::move(fields), false});
    entries_.clear();
  }

 private:
  Run& run_;
  BucketCache& buckets_;
  std::vector<RecordFields> entries_;
  std::optional<RouteLookup> routes_;  // one read of the file serves every table
};

}  // namespace

void KeldorSteps::main_loop(Run& run) {
  std::unique_ptr<ReadFile> input = run.disk.open_read(run.traits.input_file);
  LineReader lines(*input);
  RecordTable table(run, buckets_);
  std::string previous_call;  // the call sign field text the last line left
  while (!lines.at_end()) {
    // The progress field shows the call sign of the line before this one.
    if (previous_call.size() > 2) run.status_text = previous_call.substr(2) + spaces(10);
    show_status_progress(run);

    std::string line = lines.read_line() + " ";
    if (contains_ignoring_case(line, "UPDATE")) run.results.message_count += 1;
    ParsedLine parsed = parse_update_line(line);
    previous_call = parsed.fields.call;
    if (parsed.outcome != LineOutcome::kAccepted) continue;
    if (run.exclusion.excludes(parsed.fields.call)) continue;
    table.add(std::move(parsed.fields));
  }
  table.store_all();
}

std::string KeldorSteps::report_summary(Run& run) { return keldor_report_summary(run); }

std::string KeldorSteps::screen_summary(Run& run) { return keldor_screen_summary(run); }

}  // namespace wp
