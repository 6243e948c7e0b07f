// wpadmin repair: mends what check finds and can be mended without losing
// a record.

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "frame/text.h"
#include "platform/ascii_case.h"
#include "wpadmin/changes.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/output.h"
#include "wpadmin/problems.h"
#include "wpdb/bucket.h"
#include "wpdb/record_merge.h"
#include "wpdb/stored_line.h"

namespace wp::admin {

namespace {

constexpr OptionRule kOptions[] = {{"--dry-run"}};

// A line of a bucket as repair will write it.
struct OutLine {
  std::string text;   // without line end
  size_t number = 0;  // in the file as it stands; 0 for a record moved in
  bool record = false;
  bool moving_out = false;  // a record that goes to its own bucket
  bool dropped = false;     // merged into an earlier copy of its key
};

// A bucket file as repair will write it.
struct Working {
  std::string path;
  std::string upper_name;
  const std::string* original = nullptr;  // nullptr for a bucket made anew
  std::vector<OutLine> lines;
  std::unordered_map<std::string, size_t> first_of_key;  // staying records
  bool gains = false;
  bool loses = false;

  std::string content(bool with_moving_out) const {
    std::string text;
    for (const OutLine& line : lines) {
      if (line.dropped || (line.moving_out && !with_moving_out)) continue;
      text += line.text;
      text += "\r\n";
    }
    return text;
  }
};

// A record on its way to its own bucket.
struct Move {
  std::string text;
  std::string key;
  std::string from;  // path
  size_t line;
  std::string proper;  // the bucket name it belongs in
};

class Repair {
 public:
  explicit Repair(const Host& host) : host_(host) {}

  void plan(const WpDirectory& directory, const std::deque<BucketFile>& buckets) {
    for (const WpEntry& entry : directory.entries)
      if (entry.kind == EntryKind::kTemporary) {
        changes_.removals.push_back(entry.path);
        act(entry.path, 0, "remove this temporary file of a killed run");
      }
    for (const BucketFile& bucket : buckets) take_bucket(bucket);
    for (const Move& move : moves_) take_move(move);
    // Files that take in records are written first, still holding the
    // records that they give away, so that a failure between two writes
    // leaves each record in some file; then the rest.
    std::vector<Changes::Write> later;
    for (const std::unique_ptr<Working>& working : workings_) {
      const std::string final_content = working->content(false);
      const bool unchanged = working->original != nullptr && *working->original == final_content;
      if (unchanged) continue;
      if (working->gains && working->loses) {
        changes_.writes.push_back({working->path, working->content(true)});
        later.push_back({working->path, final_content});
      } else if (working->gains) {
        changes_.writes.push_back({working->path, final_content});
      } else {
        later.push_back({working->path, final_content});
      }
    }
    for (Changes::Write& write : later) changes_.writes.push_back(std::move(write));
  }

  const Changes& changes() const { return changes_; }
  const std::vector<std::string>& actions() const { return actions_; }

 private:
  void act(const std::string& file, size_t line, const std::string& what) {
    std::string text = shown(file);
    if (line > 0) text += ":" + std::to_string(line);
    actions_.push_back(text + ": " + what);
  }

  Working& add_working(std::string path, std::string upper_name, const std::string* original) {
    workings_.push_back(std::make_unique<Working>());
    Working& working = *workings_.back();
    working.path = std::move(path);
    working.upper_name = std::move(upper_name);
    working.original = original;
    by_name_.emplace(working.upper_name, &working);
    return working;
  }

  void take_bucket(const BucketFile& bucket) {
    Working& working = add_working(bucket.entry->path, upper(bucket.entry->name), &bucket.content);
    const std::string& path = working.path;
    for (const BucketLine& line : bucket_lines(bucket.content)) {
      if (line.kind == LineKind::kEmpty) {
        act(path, line.number, "remove this empty line");
        continue;
      }
      if (line.end == LineEnd::kNone) act(path, line.number, "end this last line with CR LF");
      if (line.end == LineEnd::kCr || line.end == LineEnd::kLf)
        act(path,
            line.number,
            line.end == LineEnd::kCr ? "end this line with CR LF, not a CR alone"
                                     : "end this line with CR LF, not an LF alone");
      OutLine& out = working.lines.emplace_back();
      out.text = std::string(line.text);
      out.number = line.number;
      out.record = line.kind == LineKind::kRecord;
      if (!out.record) continue;
      const std::string key(line_key(line.text));
      const std::string proper = bucket_name(host_.config.file_type, key);
      if (!refused_bucket_name(proper) && proper != working.upper_name) {
        out.moving_out = true;
        working.loses = true;
        moves_.push_back({out.text, key, path, line.number, proper});
        continue;
      }
      take_record(working, working.lines.size() - 1, key);
    }
  }

  // The record at `index` of `working`, which stays there: merged into an
  // earlier copy of its key when there is one.
  void take_record(Working& working, size_t index, const std::string& key) {
    auto [first, added] = working.first_of_key.emplace(key, index);
    if (added) return;
    OutLine& stored = working.lines[first->second];
    OutLine& copy = working.lines[index];
    act(working.path, copy.number, merge(stored, copy.text, working.path));
    copy.dropped = true;
  }

  void take_move(const Move& move) {
    auto found = by_name_.find(move.proper);
    Working& target = found != by_name_.end()
                          ? *found->second
                          : add_working(host_.config.wp_dir + move.proper, move.proper, nullptr);
    target.gains = true;
    auto stored = target.first_of_key.find(move.key);
    if (stored == target.first_of_key.end()) {
      act(move.from, move.line, "move this record of " + shown(move.key) + " to " + shown(target.path));
      OutLine& out = target.lines.emplace_back();
      out.text = move.text;
      out.record = true;
      target.first_of_key.emplace(move.key, target.lines.size() - 1);
      return;
    }
    act(move.from,
        move.line,
        "move this record of " + shown(move.key) + " to " + shown(target.path) + " and " +
            merge(target.lines[stored->second], move.text, target.path));
  }

  // Merges the record `copy` into the line `stored` by the rule of storing a
  // record: the later date wins, the stored name, zip code and location
  // stay where the winner has none, and a merged record too long to be one
  // leaves the stored line. Says what was done.
  static std::string merge(OutLine& stored, std::string_view copy, const std::string& path) {
    const RecordFields fields = stored_fields(copy);
    const std::string where =
        stored.number > 0 ? "line " + std::to_string(stored.number) : "the record moved in";
    if (!dated_later(fields.date, stored_date(stored.text)))
      return "drop this copy of " + shown(fields.call) + ": " + shown(path) + " " + where +
             " is dated no earlier and stays";
    const std::optional<RecordFields> merged = merged_fields(fields, stored.text);
    if (!merged)
      return "drop this later copy of " + shown(fields.call) + ": merged into " + shown(path) + " " + where +
             " it would be longer than a record may be, so that line stays";
    std::string text = record_text(*merged);
    text.resize(text.size() - kLineBreak.size());
    stored.text = std::move(text);
    return "merge this later copy of " + shown(fields.call) + " into " + shown(path) + " " + where +
           " (its own name, zip code and location where it has them)";
  }

  const Host& host_;
  std::vector<std::unique_ptr<Working>> workings_;
  std::map<std::string, Working*> by_name_;  // by upper-case name, the first of each
  std::vector<Move> moves_;
  Changes changes_;
  std::vector<std::string> actions_;
};

int run_repair(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kRepairCommand, "repair takes no operands");
  const bool dry_run = arguments.has("--dry-run");
  const Host host = read_host(tool);
  return as_writer(tool, host, !dry_run, [&] {
    const WpDirectory directory = list_wp_directory(tool, host.config);
    const std::deque<BucketFile> buckets = read_buckets(tool, directory);
    Repair repair(host);
    repair.plan(directory, buckets);
    for (const std::string& action : repair.actions()) tool.out << action << '\n';
    if (!dry_run) make_changes(tool, repair.changes());
    const size_t files = repair.changes().writes.size() + repair.changes().removals.size();
    if (repair.actions().empty())
      tool.out << "nothing to repair\n";
    else
      tool.out << (dry_run ? "dry run: " : "") << static_cast<long>(repair.actions().size())
               << (dry_run ? " repairs would change " : " repairs changed ") << static_cast<long>(files)
               << (dry_run ? " files; nothing was changed\n" : " files\n");
    // What is left for the sysop, as check would find it.
    long left = 0;
    for (const Problem& problem : survey(tool, host, directory).problems)
      if (!problem.mendable) ++left;
    if (left > 0) tool.out << left << " problems that repair does not mend remain: see wpadmin check\n";
    return left > 0 ? kExitFound : kExitFine;
  });
}

}  // namespace

const Command kRepairCommand{
    "repair",
    "repair [--dry-run]",
    "mend what check finds, losing no record",
    "Mends what check finds and can be mended without losing anything: moves a\n"
    "record into its own bucket file, merges a key found twice by the rule of\n"
    "storing a record (the later date wins; the older copy's name, zip code and\n"
    "location stay where the later has none), ends lines with CR LF (a last line\n"
    "without line end, lines glued by a lone CR or LF), removes empty lines and\n"
    "temporary files of killed runs. Every rewritten file goes through a temporary\n"
    "file and a rename. Lines that are no record stay where they are. Prints what\n"
    "it does.\n"
    "\n"
    "  --dry-run  print what it would do, change nothing\n"
    "\n"
    "Exit status 1 when problems remain that repair does not mend.\n",
    kOptions,
    run_repair,
};

}  // namespace wp::admin
