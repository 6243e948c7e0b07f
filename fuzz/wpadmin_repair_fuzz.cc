// wpadmin over random bucket trees: check never fails, repair loses no key
// and no line that is no record, leaves nothing for check that repair
// mends, changes nothing when run again, and, when a file operation fails
// part way, still loses no key and leaves each bucket file whole (each of
// its lines as it stood before or as a finished repair writes it).

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "platform/clock.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "wpadmin/bucket_lines.h"
#include "wpadmin/host.h"
#include "wpadmin/wpadmin_main.h"

namespace wp::fuzz {
namespace {

using admin::LineKind;

// Calls of a few buckets, so that keys meet in one bucket and across them.
constexpr const char* kCalls[] = {"N0CALL", "K1ALL", "W2L", "N0CAL", "AB1CD", "n0call", "W0ABC", "X9/A", "Q"};
// The last name differs from the first only in case, so a tree can hold both spellings.
constexpr const char* kBucketNames[] = {
    "5L.WP", "0L.WP", "1D.WP", "9L.WP", "4L.WP", "0C.WP", "1C.WP", "5l.wp"};
// CR LF fills three of the six places, so it is the usual end. The empty end joins a line to the
// one after it, or leaves the last line of a file unfinished.
constexpr const char* kLineEnds[] = {"\r\n", "\r\n", "\r\n", "\r", "\n", ""};

std::string any_text(FuzzedDataProvider& input, size_t longest) {
  return input.ConsumeRandomLengthString(longest);
}

// Of the six values drawn, 0 gives an empty line, 1 gives free text and the other four give a line
// shaped like a record, since most lines must reach the key handling of repair to be of use.
std::string any_line(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return "";
    case 1:
      return any_text(input, 20);
    default: {
      // The range includes its upper bound: with nine calls, 0 to 8 pick one of them and 9 stands
      // for a free text of up to 6 characters.
      const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(kCalls));
      std::string line = "C~" + (pick < std::size(kCalls) ? std::string(kCalls[pick]) : any_text(input, 6));
      // The value 0, one in ten, leaves the Q~ field out, so that records without it turn up too.
      if (input.ConsumeIntegralInRange(0, 9) > 0) line += " Q~" + any_text(input, 8);
      // The number is not padded, so 42 gives " O~42", and many values are no valid date.
      if (input.ConsumeBool()) line += " O~" + std::to_string(input.ConsumeIntegralInRange(0, 999999));
      if (input.ConsumeBool()) line += " E~" + any_text(input, 7);
      if (input.ConsumeBool()) line += " N~" + any_text(input, 6);
      if (input.ConsumeBool()) line += " Z~" + any_text(input, 6);
      if (input.ConsumeBool()) line += " L~" + any_text(input, 10);
      return line;
    }
  }
}

// The record keys and the other lines of every bucket file under `type`.
struct Contents {
  // Keys form a set because repair may reduce several records of one key to fewer; only the loss
  // of a key counts.
  std::set<std::string> keys;
  // A multiset, since a line that is no record must come through repair as many times as it stood
  // before.
  std::multiset<std::string> other_lines;
};
Contents contents_of(MemoryDisk& disk, const std::string& type) {
  Contents contents;
  for (const auto& [name, text] : disk.files()) {
    // The prefix test has to come first: it ensures at least three characters, without which
    // substr(3) could throw.
    if (!name.starts_with("WP\\") || !admin::is_bucket_name(name.substr(3), type)) continue;
    for (const admin::BucketLine& line : admin::bucket_lines(text)) {
      // A line of neither kind is not collected, so the comparisons do not notice when repair
      // drops one.
      if (line.kind == LineKind::kRecord)
        contents.keys.insert(std::string(admin::line_key(line.text)));
      else if (line.kind == LineKind::kNotRecord)
        contents.other_lines.insert(std::string(line.text));
    }
  }
  return contents;
}

// Order and repetition are lost here on purpose: the caller asks only whether a line is known.
std::set<std::string> lines_of(const std::string& text) {
  std::set<std::string> lines;
  for (const admin::BucketLine& line : admin::bucket_lines(text)) lines.insert(std::string(line.text));
  return lines;
}

// The clock is fixed, so the outcome of two runs can differ only through the disk and the words.
// Error text is dropped; the status is left to the caller to judge.
int run(Disk& disk, const std::vector<std::string>& words, std::string* output = nullptr) {
  FixedClock clock("12:00:00", "06-15-2024");
  admin::Output out, err;
  admin::Tool tool{disk, clock, out, err, false, {}};
  const int status = admin::run_wpadmin(tool, words);
  if (output) *output = out.text();
  return status;
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  FuzzedDataProvider input(data, size);
  const std::string type = input.ConsumeBool() ? "L" : "S";
  MemoryDisk disk;
  disk.put("PARMS.BB",
           ";DARVIK_DIR = WP\\\r\n;WP_FILE_SIZE = " + std::to_string(input.ConsumeIntegralInRange(0, 400)) +
               "\r\n;WP_FILE_TYPE = " + type + "\r\nBB_SIGN = N0SYS\r\nMSG_FILE = MAIL.DAT\r\n");
  const size_t files = input.ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t f = 0; f < files; ++f) {
    // Three values beyond the eight bucket names are allowed: 8 and 9 give names with a ".new"
    // ending and 10 gives LAST.WPH, so that the tree also holds files that are not plain buckets.
    const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(kBucketNames) + 2);
    std::string name = pick < std::size(kBucketNames)        ? kBucketNames[pick]
                       : pick == std::size(kBucketNames)     ? "0L.WP.new"
                       : pick == std::size(kBucketNames) + 1 ? "5L.WP.4711.new"
                                                             : "LAST.WPH";
    std::string text;
    const size_t lines = input.ConsumeIntegralInRange<size_t>(0, 8);
    for (size_t l = 0; l < lines; ++l)
      text += any_line(input) + kLineEnds[input.ConsumeIntegralInRange<size_t>(0, std::size(kLineEnds) - 1)];
    disk.put("WP\\" + name, text);
  }
  if (input.ConsumeBool()) disk.put("SOLVEN.OUT", any_text(input, 40));
  // Copied before the first run, because repair changes `disk` and the failing run at the end must
  // start from the same tree.
  const MemoryDisk original = disk;
  // Operations count from 1. When repair needs fewer than `fail_at` of them, nothing fails and the
  // last checks hold for a complete repair as well.
  const long fail_at = input.ConsumeIntegralInRange<long>(1, 60);

  std::string report;
  // Only status 2 counts as a failure of the tool; any other status is accepted, since a random
  // tree may well give check something to report.
  FUZZ_CHECK(run(disk, {"check"}) != 2);
  FUZZ_CHECK(run(disk, {"check", "--json"}) != 2);
  const Contents before = contents_of(disk, type);
  FUZZ_CHECK(run(disk, {"repair"}) != 2);
  const Contents after = contents_of(disk, type);
  FUZZ_CHECK(after.keys == before.keys);
  FUZZ_CHECK(after.other_lines == before.other_lines);
  run(disk, {"check", "--json"}, &report);
  // Findings may remain after repair, but none that the report marks as mendable.
  FUZZ_CHECK(report.find("\"mendable\": true") == std::string::npos);
  // A copy, not a reference, as the second repair works on the same disk and is compared with this
  // state.
  const auto repaired = disk.files();
  run(disk, {"repair"}, &report);
  FUZZ_CHECK(report.starts_with("nothing to repair"));
  FUZZ_CHECK(disk.files() == repaired);

  // The same repair with one file operation failing.
  MemoryDisk broken_memory = original;
  FaultyDisk broken(broken_memory);
  broken.fail_at(fail_at, err::kDiskFull);
  // The status is ignored, because the injected failure may rightly end the run with an error.
  run(broken, {"repair"});
  const Contents survived = contents_of(broken_memory, type);
  // Weaker than the check after a full repair: each old key must still be there, while the lines
  // that are no records are not counted.
  for (const std::string& key : before.keys) FUZZ_CHECK(survived.keys.count(key) == 1);
  // `auto` copies the map, which must outlive the temporary disk it comes from.
  const auto old_files = MemoryDisk(original).files();
  for (const auto& [name, text] : broken_memory.files()) {
    if (!name.starts_with("WP\\") || !admin::is_bucket_name(name.substr(3), type)) continue;
    // A file missing from the old tree or from the repaired one adds no lines on that side, so a
    // file that only repair creates may hold finished lines only.
    std::set<std::string> known = lines_of(old_files.count(name) ? old_files.at(name) : "");
    const std::set<std::string> finished = lines_of(repaired.count(name) ? repaired.at(name) : "");
    known.insert(finished.begin(), finished.end());
    // A line cut short by the failure would stand in neither set and so be caught, unless it
    // happened to equal a known line.
    for (const std::string& line : lines_of(text)) FUZZ_CHECK(known.count(line) == 1);
  }
  return 0;
}
