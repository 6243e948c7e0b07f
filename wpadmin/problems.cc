/*
 * Looks through the bucket files, the other files of the WP directory, LAST.WPH, the queue file
 * and the settings, and gathers what is wrong into one Survey. One Surveyor makes the passes,
 * which share survey_, and add() is the single way in for a problem. Bucket files come first, for
 * faults inside one file or a group of like-named files. Records outside their own bucket are put
 * by in wanderers_, and a second step compares them with the buckets they belong in. take() sorts
 * the result and moves it out, so it must come last.
 */
#include "wpadmin/problems.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "wpadmin/key_table.h"

#include "frame/number.h"
#include "hdrupdate/last_seen.h"
#include "hdrupdate/message_file.h"
#include "platform/ascii_case.h"
#include "platform/byte_scan.h"
#include "platform/line_reader.h"
#include "wpadmin/record_view.h"
#include "wpdb/bucket.h"
#include "wpdb/record_date.h"
#include "wpdb/update_queue.h"

namespace wp::admin {

namespace {

struct KindInfo {
  std::string_view name;
  bool mended;
};
// Indexed by the value of ProblemKind, so the rows must stand in the order of the enum: two rows
// exchanged still compile and give both kinds the wrong name and the wrong `mended`. A missing row
// compiles too and leaves the last kind with an empty name and false.
constexpr KindInfo kKinds[kProblemKinds] = {
    {"settings", false},
    {"misplaced", true},
    {"duplicate", true},
    {"not-a-record", false},
    {"empty-line", true},
    {"bad-date", false},
    {"no-line-end", true},
    {"lone-line-end", true},
    {"control-bytes", false},
    {"over-limit", false},
    {"temporary-file", true},
    {"unknown-file", false},
    {"name-clash", false},
    {"last-wph", false},
    {"solven-out", false},
};

std::string number(long value) { return std::to_string(value); }

// Where the first record of a key stands.
struct FirstPlace {
  // Points into the entries of the directory being surveyed, so two places lie in the same file
  // exactly when their pointers are equal.
  const WpEntry* file;
  size_t line;
};

// A record outside the bucket its key names, or whose key names no bucket
// file: the first of its key in its bucket file.
struct Wanderer {
  // Key and line are copies, for the bucket content they were read from may be gone by the time
  // wanderers() runs.
  std::string key;
  FirstPlace place;
  std::string text;
  std::string proper;  // the bucket name its key gives, upper case
  bool no_bucket;      // a name no file can have
};

class Surveyor {
 public:
  Surveyor(Tool& tool, const Host& host) : tool_(tool), host_(host) {}

  // `line` 0 marks a problem of the whole file. `mendable` is passed where a single case can
  // depart from its kind: misplaced records count as mended, but one whose call fits no file name
  // is added with false. The text is copied because it may point into file content that does not
  // outlast the pass.
  void add(ProblemKind kind, std::string file, size_t line, std::string_view text, std::string message,
           std::optional<bool> mendable = std::nullopt) {
    survey_.problems.push_back({kind,
                                std::move(file),
                                line,
                                std::string(text),
                                std::move(message),
                                mendable.value_or(mended_by_repair(kind))});
  }

  /// Every bucket file, read one at a time, those whose names differ only in
  /// letter case (which the programs take for one) together; then the keys
  /// found twice across bucket files.
  void buckets(const WpDirectory& directory) {
    for (const WpEntry& entry : directory.entries)
      if (entry.kind == EntryKind::kBucket) groups_[upper(entry.name)].push_back(&entry);
    BucketStream stream;
    for (const auto& [upper_name, group] : groups_) {
      // Keys are compared within one group here; the same key in a group of another name is left
      // to wanderers().
      keys_.clear();
      if (group.size() == 1) {
        bucket(stream.read(tool_, *group.front()), upper_name);
        continue;
      }
      // The keys of each stay noted while the next is read.
      std::deque<BucketFile> held;
      // A deque leaves its elements where they are as it grows, so the contents already read, and
      // the keys noted from them, stay valid while the next file is added. A vector could move
      // them.
      for (const WpEntry* entry : group) bucket(read_bucket(tool_, *entry, held.emplace_back()), upper_name);
    }
    // Waits until the last group is read, since two wanderers of the same key can come from
    // different groups.
    wanderers();
  }

  void bucket(const BucketFile& bucket, const std::string& upper_name) {
    const std::string& file = bucket.entry->path;
    long records = 0;
    for_each_shown_line(bucket.content, [&](const BucketLine& line, const ShownRecord* shown) {
      // Done before the split by kind, because a line that is no record can lack its CR LF too;
      // such a line gets two problems.
      line_ends(file, line);
      if (line.kind == LineKind::kEmpty) {
        add(ProblemKind::kEmptyLine, file, line.number, "", "an empty line");
      } else if (line.kind == LineKind::kNotRecord) {
        add(ProblemKind::kNotRecord,
            file,
            line.number,
            line.text,
            line.text.starts_with("C~") ? "no record: it has no home BBS field (Q~)"
                                        : "no record: it does not begin with C~");
      } else {
        ++records;
        record(bucket, upper_name, line, *shown);
      }
    });
    ++survey_.buckets;
    survey_.bytes += static_cast<long>(bucket.content.size());
    survey_.records += records;
    // Comes after the loop because the message gives the count of records. The size is that of the
    // whole file, lines that are no record included.
    if (bucket_state(bucket.content.size(), host_.config.size_limit) == BucketState::kOverLimit)
      add(ProblemKind::kOverLimit,
          file,
          0,
          "",
          number(static_cast<long>(bucket.content.size())) + " bytes, over the size limit of" +
              number_text(host_.config.size_limit) + ": the updates of its " + number(records) +
              " calls, and every new call of this bucket, are refused (wpadmin prune thins it out)");
  }

  void entries(const WpDirectory& directory) {
    std::unordered_map<std::string, const WpEntry*> buckets_by_upper_name;
    for (const WpEntry& entry : directory.entries) {
      switch (entry.kind) {
        case EntryKind::kTemporary:
          add(ProblemKind::kTemporaryFile, entry.path, 0, "", "a temporary file left by a killed run");
          break;
        case EntryKind::kOther:
          if (!directory.host_directory)
            add(ProblemKind::kUnknownFile, entry.path, 0, "", unknown_file_text(entry));
          break;
        case EntryKind::kBucket: {
          // emplace keeps the first file of a name, and each later one is reported against it: of
          // three names that differ only in letter case, two are reported.
          auto [other, added] = buckets_by_upper_name.emplace(upper(entry.name), &entry);
          if (!added)
            add(ProblemKind::kNameClash,
                entry.path,
                0,
                "",
                "its name differs from " + other->second->path +
                    " only in letter case: keldor and mirtas use only one of the two");
          break;
        }
        default:
          break;
      }
    }
  }

  void last_seen(const WpDirectory& directory) {
    for (const WpEntry& entry : directory.entries)
      if (entry.kind == EntryKind::kLastSeen) last_seen_file(entry.path);
  }

  void queue_file() {
    const std::string name(kQueueFile);
    tool_.file = name;
    if (!tool_.disk.exists(name)) return;
    auto file = tool_.disk.open_read(name);
    LineReader lines(*file);
    size_t number = 0;
    size_t open_header = 0;  // the line of the message still open; 0 when none
    std::string header;
    auto unclosed = [&] {
      add(ProblemKind::kQueueFile,
          name,
          open_header,
          header,
          "a message that is not closed by /EX before the next begins or the file ends");
    };
    while (!lines.at_end()) {
      const std::string line = lines.read_line();
      ++number;
      if (line.starts_with("SP ")) {
        // Must run before the two assignments below, for unclosed() reads the line and text of the
        // old header by reference.
        if (open_header != 0) unclosed();
        open_header = number;
        header = line;
      } else if (line == "/EX") {
        open_header = 0;
      }
    }
    if (open_header != 0) unclosed();
  }

  void settings() {
    if (!host_.mismatch.empty())
      add(ProblemKind::kSettings,
          "PARMS.BB",
          0,
          "",
          "keldor and mirtas read different WP settings, for each stops at its own point: " + host_.mismatch +
              " (put the ;-keys at the top of PARMS.BB)");
  }

  /// The problems by file, those of PARMS.BB first and of SOLVEN.OUT last,
  /// each file's by line.
  Survey take() {
    auto rank = [](const Problem& problem) {
      return problem.kind == ProblemKind::kSettings ? 0 : problem.kind == ProblemKind::kQueueFile ? 2 : 1;
    };
    std::stable_sort(
        survey_.problems.begin(), survey_.problems.end(), [&](const Problem& a, const Problem& b) {
          if (rank(a) != rank(b)) return rank(a) < rank(b);
          return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
    // Moved because a member would otherwise be copied, with all its problems; the Surveyor has no
    // result left afterwards.
    return std::move(survey_);
  }

 private:
  void line_ends(const std::string& file, const BucketLine& line) {
    if (line.kind == LineKind::kEmpty) return;  // removed whole
    if (line.end == LineEnd::kNone)
      add(ProblemKind::kNoLineEnd, file, line.number, line.text, "the last line has no line end (CR LF)");
    else if (line.end != LineEnd::kCrLf)
      add(ProblemKind::kLoneLineEnd,
          file,
          line.number,
          line.text,
          line.end == LineEnd::kCr ? "the line ends with a CR alone" : "the line ends with an LF alone");
  }

  void record(const BucketFile& bucket, const std::string& upper_name, const BucketLine& line,
              const ShownRecord& shown) {
    const std::string& file = bucket.entry->path;
    const std::string_view text = line.text;
    if (holds_byte_below_32(text))
      add(ProblemKind::kControlBytes, file, line.number, text, "the record holds bytes below 32");
    date(file, line, shown.date, "date (O~)");
    date(file, line, shown.expiry, "expiry date (E~)");

    const std::string_view key = line_key(text);
    // The bucket that the key names under the host's file type, in upper case like `upper_name`,
    // so that a plain comparison tells whether the record is in place, whatever the letter case of
    // the file's name on disk.
    const std::string proper = bucket_name(host_.config.file_type, key);
    const bool no_bucket = refused_bucket_name(proper);
    const bool placed = !no_bucket && upper_name == proper;
    if (no_bucket)
      add(ProblemKind::kMisplaced,
          file,
          line.number,
          text,
          "its call holds a character that no bucket file name can: keldor and mirtas never find it",
          false);
    else if (!placed)
      add(ProblemKind::kMisplaced, file, line.number, text, "it belongs in " + host_.config.wp_dir + proper);

    // Null means that this is the first record of its key in the group. Later copies end with the
    // duplicate report below and do not become wanderers, so a key enters wanderers_ at most once
    // for each group.
    const FirstPlace* first = keys_.note(key, FirstPlace{bucket.entry, line.number});
    if (first == nullptr) {
      if (!placed)
        wanderers_.push_back(
            {std::string(key), {bucket.entry, line.number}, std::string(text), proper, no_bucket});
      return;
    }
    // Repair merges the copies of one bucket file, and moves those of a
    // wrong bucket to their own; copies in two files of the same name but
    // for letter case stay, and so do copies that no bucket can hold.
    duplicate(file, line.number, text, key, *first, first->file == bucket.entry || !(placed || no_bucket));
  }

  // Reports the copy at `line`; the first copy appears in the message and gets no problem of its
  // own from this.
  void duplicate(const std::string& file, size_t line, std::string_view text, std::string_view key,
                 const FirstPlace& first, bool mendable) {
    add(ProblemKind::kDuplicate,
        file,
        line,
        text,
        "the key " + std::string(key) + " stands also in " + first.file->path + " line " +
            number(static_cast<long>(first.line)),
        mendable);
  }

  // Keys found twice across bucket files of other names: only a record
  // outside its own bucket can meet another of its key there, or one that
  // stands outside it too.
  void wanderers() {
    // Filled as wanderers ask for it: a bucket that ten wanderers belong in is read again once,
    // not ten times.
    std::map<std::string, FirstOfKey<FirstPlace>>
        proper_keys;                        // the keys of the buckets that wanderers belong in
    std::deque<BucketFile> proper_buckets;  // which hold those keys
    FirstOfKey<FirstPlace> first_wanderer;
    for (const Wanderer& wanderer : wanderers_) {
      if (!wanderer.no_bucket) {
        auto [keys, fresh] = proper_keys.try_emplace(wanderer.proper);
        if (fresh) note_keys(wanderer.proper, keys->second, proper_buckets);
        // Does two things: it finds a copy in the key's own bucket, or else leaves this wanderer
        // noted there. So when a key stands in the wrong files A and B and not in its own bucket,
        // the one in A is noted and the one in B is reported against A.
        if (const FirstPlace* stored = keys->second.note(wanderer.key, wanderer.place);
            stored != nullptr && stored->file != wanderer.place.file) {
          duplicate(
              wanderer.place.file->path, wanderer.place.line, wanderer.text, wanderer.key, *stored, true);
          continue;
        }
      }
      // A key that no bucket can hold skips the block above, so this table is what finds its
      // copies in other files. Repair has nowhere to bring those together, hence the last
      // argument.
      if (const FirstPlace* earlier = first_wanderer.note(wanderer.key, wanderer.place))
        duplicate(wanderer.place.file->path,
                  wanderer.place.line,
                  wanderer.text,
                  wanderer.key,
                  *earlier,
                  !wanderer.no_bucket);
    }
  }

  // Notes the first record of each key in the bucket files named
  // `upper_name`, read again into `held`.
  void note_keys(const std::string& upper_name, FirstOfKey<FirstPlace>& keys, std::deque<BucketFile>& held) {
    auto group = groups_.find(upper_name);
    // With no file of that name the table stays empty, but it remains in proper_keys and serves
    // the later wanderers of that bucket.
    if (group == groups_.end()) return;
    for (const WpEntry* entry : group->second)
      for_each_line(read_bucket(tool_, *entry, held.emplace_back()).content, [&](const BucketLine& line) {
        if (line.kind == LineKind::kRecord) keys.note(line_key(line.text), {entry, line.number});
      });
  }

  void date(const std::string& file, const BucketLine& line, std::string_view value, std::string_view what) {
    // An empty value means the record has no such date, which is no problem.
    if (value.empty() || calendar_date(value)) return;
    add(ProblemKind::kBadDate,
        file,
        line.number,
        line.text,
        "the " + std::string(what) + " " + std::string(value) + " is no day YYMMDD");
  }

  std::string unknown_file_text(const WpEntry& entry) {
    std::string text = "not a bucket file, UPDATE.NOT, LAST.WPH or WP.LCK";
    // For type S the other is L; for anything else, no type at all included, it is S.
    const std::string other_type = host_.config.file_type == "S" ? "L" : "S";
    if (is_bucket_name(entry.name, other_type))
      text += ": the name of a bucket of file type " + other_type + ", but PARMS.BB sets " +
              (host_.config.file_type.empty() ? std::string("none") : host_.config.file_type);
    return text;
  }

  void last_seen_file(const std::string& path) {
    tool_.file = path;
    auto file = tool_.disk.open_read(path);
    const std::vector<std::string> fields = last_seen_fields(*file);
    // Both fields must be numbers, although only the first is compared below. Returning here also
    // keeps read_number() from a text that is no number.
    if (fields.size() < 2 || !is_number_text(fields[0]) || !is_number_text(fields[1])) {
      add(ProblemKind::kLastSeen,
          path,
          0,
          "",
          "it does not read as two numbers (the newest message mirtas saw, the queue length): mirtas takes 0 "
          "for what is missing and scans the whole message file");
      return;
    }
    const std::string& messages_name = host_.config.msg_file;
    // With no message file set, or none on the disk, there is nothing to compare the number with,
    // and no problem is added.
    if (messages_name.empty()) return;
    tool_.file = messages_name;
    if (!tool_.disk.exists(messages_name)) return;
    MessageFile messages(tool_.disk, messages_name);
    const HostNumber newest = newest_message_number(messages);
    const HostNumber seen = read_number(fields[0]);
    // Seen 500 against newest 480 is a problem, 480 against 480 is not. When newest is 0 there is
    // no message number to compare with, so no seen number is reported.
    if (newest > 0 && seen > newest)
      add(ProblemKind::kLastSeen,
          path,
          0,
          "",
          "it holds message number" + number_text(seen) + ", above the newest message" + number_text(newest) +
              " of " + messages_name +
              ": mirtas stops at once and learns nothing until the host's numbers pass it (run mirtas R M "
              "once)");
  }

  Tool& tool_;
  const Host& host_;
  Survey survey_;
  // Still needed after the first pass: note_keys() looks up here which files to read again. The
  // pointers require that the directory's entries stay unchanged while the Surveyor is in use.
  std::map<std::string, std::vector<const WpEntry*>> groups_;  // bucket files by upper-case name
  FirstOfKey<FirstPlace> keys_;                                // of the group of bucket files at hand
  std::vector<Wanderer> wanderers_;
};

}  // namespace

std::string_view kind_name(ProblemKind kind) { return kKinds[static_cast<size_t>(kind)].name; }

// Answers for the kind as a whole; a single Problem can still have `mendable` false where this
// gives true.
bool mended_by_repair(ProblemKind kind) { return kKinds[static_cast<size_t>(kind)].mended; }

// The five passes do not use each other's results. Their order shows only among problems of the
// same file and line, where the sort keeps it: a bucket's over-limit comes before its name-clash.
Survey survey(Tool& tool, const Host& host, const WpDirectory& directory) {
  Surveyor surveyor(tool, host);
  surveyor.settings();
  surveyor.buckets(directory);
  surveyor.entries(directory);
  surveyor.last_seen(directory);
  surveyor.queue_file();
  return surveyor.take();
}

}  // namespace wp::admin
