#include "wpdb/bucket_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/report.h"
#include "frame/run_frame.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/forwarding_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "testsupport/room_limited_disk.h"
#include "wpdb/store_record.h"
#include "wpdb/storing_steps.h"

namespace wp {
namespace {

using Files = std::map<std::string, std::string>;

// Each field text carries its tag and, after the call, a leading space, as RecordFields wants it.
// An empty date or name leaves the field absent instead of giving a bare tag.
StoreRequest request(const std::string& call, const std::string& date, const std::string& name = "") {
  StoreRequest r;
  r.fields.call = "C~" + call;
  r.fields.home = " Q~N0BBS";
  if (!date.empty()) r.fields.date = " O~" + date;
  if (!name.empty()) r.fields.name = " N~" + name;
  return r;
}

// Fails every rename onto `target`, while `failing` is set.
class RenameFailsDisk : public ForwardingDisk {
 public:
  RenameFailsDisk(Disk& inner, std::string target) : ForwardingDisk(inner), target_(std::move(target)) {}
  void rename(std::string_view from, std::string_view to) override {
    if (failing && to == target_) throw RunError(err::kPermissionDenied);
    ForwardingDisk::rename(from, to);
  }
  bool failing = true;

 private:
  std::string target_;
};

// One run over a WP directory in memory, with its file operations counted.
struct Store {
  explicit Store(const Files& start = {}, Program program = Program::kKeldor) : run(program, platform, "") {
    for (const auto& [name, content] : start) memory.put(name, content);
    run.config.wp_dir = "WP\\";
    run.config.file_type = "L";
    run.config.size_limit = 32000;
    run.config.bb_sign = "N0SYS";
    run.report_name = run.traits.report_file;
  }
  void store(const StoreRequest& request) { store_record(run, buckets, request); }
  // What the end of a run writes.
  void write_pending() {
    buckets.write_pending(run);
    write_held_notices(run);
  }
  MemoryDisk memory;
  FaultyDisk disk{memory};
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "01-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run;
  BucketCache buckets;
};

// Buckets of every state: new, tiny, LF-only lines, over the limit (with
// enough refused records to fill more than one batch of notices), and one
// that grows past the limit during the run.
const Files kStart = {
    {"WP\\1W.WP", "xy"},
    {"WP\\5L.WP", "C~W1ALL Q~W1BBS O~930101 N~Bob\nC~K1ALL Q~K1BBS\n"},
    {"WP\\9Z.WP", std::string(200, 'z') + "\r\n"},
    {"WP\\0A.WP", "C~N0CA2A Q~X O~930101\r\n" + std::string(30, 'a') + "\r\n"},
};

std::vector<StoreRequest> mixed_requests() {
  std::vector<StoreRequest> requests = {
      request("N0CAAW", "940101", "Jane"),
      request("W1ALL", "940102"),
      request("N0CALL", "940101"),
      request("W1ALL", "940102"),
      request("W1ALL", "940103"),
      request("K1ALL", "930101", "Al"),
      request("N0CALL", "940105", "Joan"),
      request("N0CAAW", ""),
      request("K5NEW", "940101"),
      request("N0CB2A", "940101"),
      request("N0CC2A", "940101"),
      request("N0CA2A", "940101"),
      request("N0CD2A", "940101"),
      request("N0CE2A", "940101"),
      // A call found and left alone, its line then moved by a longer record
      // before it, then replaced, then found again; its bucket then grows
      // over the limit, and the call gets the notice.
      request("K1ALL", "930101"),
      request("W1ALL", "940104", "Bobby"),
      request("K1ALL", "930102"),
      request("K1ALL", "930102"),
      request("N0AMLL", "940101", "Longname"),
      request("K1ALL", "930102"),
  };
  StoreRequest partial = request("W1ALL", "");
  partial.partial = true;
  requests.push_back(partial);
  for (int i = 0; i < 700; ++i) requests.push_back(request("K" + std::to_string(i) + "XYZ", "940101"));
  return requests;
}

TEST(BucketCache, HeldStoresEndAsStoresWrittenOneByOne) {
  for (Program program : {Program::kKeldor, Program::kMirtas}) {
    SCOPED_TRACE(traits_of(program).name);
    Store single(kStart, program);
    Store held(kStart, program);
    single.run.config.size_limit = held.run.config.size_limit = 120;
    single.run.switches.queue = held.run.switches.queue = true;
    for (const StoreRequest& r : mixed_requests()) {
      single.store(r);
      single.write_pending();
      held.store(r);
    }
    // No bucket is written so far, though the notices filled more than one batch.
    Files before_write = held.memory.files();
    for (const auto& [name, content] : kStart) EXPECT_EQ(before_write.at(name), content) << name;
    EXPECT_GT(before_write.at(held.run.report_name).size(), 65536u);
    held.write_pending();
    EXPECT_EQ(held.memory.files(), single.memory.files());
    EXPECT_EQ(held.run.results.added, single.run.results.added);
    EXPECT_EQ(held.run.results.updated, single.run.results.updated);
    EXPECT_EQ(held.run.results.added_calls.text, single.run.results.added_calls.text);
    EXPECT_EQ(held.run.results.updated_calls.text, single.run.results.updated_calls.text);
    EXPECT_EQ(held.run.queue.text, single.run.queue.text);
    EXPECT_EQ(held.run.last_file_name, single.run.last_file_name);
    EXPECT_EQ(held.screen.row(24), single.screen.row(24));
    EXPECT_GT(single.run.results.updated, 2);
  }
}

TEST(BucketCache, ManyStoresToOneBucketReadAndWriteItOnce) {
  std::map<int, long> operations;
  for (int stores : {1, 40}) {
    Store s(Files{{"WP\\5L.WP", "C~W1ALL Q~W1BBS O~930101\r\n"}});
    for (int i = 0; i < stores; ++i) s.store(request("K" + std::to_string(i) + "LL", "940101"));
    s.store(request("W1ALL", "940101"));
    s.buckets.write_pending(s.run);
    operations[stores] = s.disk.operations();
    EXPECT_EQ(s.run.results.added, stores);
    EXPECT_EQ(s.run.results.updated, 1);
    s.buckets.write_pending(s.run);  // nothing is left to write
    EXPECT_EQ(s.disk.operations(), operations[stores]);
  }
  EXPECT_EQ(operations[40], operations[1]);
}

TEST(BucketCache, AFailedWriteStillWritesTheOtherBuckets) {
  Store s;
  RenameFailsDisk disk(s.memory, "WP\\5L.WP");
  Platform platform{disk, s.screen, s.clock};
  wp::Run run(Program::kMirtas, platform, "");
  run.config = s.run.config;
  BucketCache buckets;
  for (const char* call : {"N0CAAW", "N0CALL", "N0CAYZ", "K1ALL"})
    store_record(run, buckets, request(call, "940101"));
  run.last_file_name = "MAIL.DAT";
  try {
    buckets.write_pending(run);
    FAIL() << "no failure";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kPermissionDenied);
  }
  EXPECT_EQ(run.last_file_name, "WP\\5L.WP");
  Files files = s.memory.files();
  EXPECT_EQ(files.count("WP\\5L.WP"), 0u);
  EXPECT_EQ(files.at("WP\\1W.WP"), "C~N0CAAW Q~N0BBS O~940101\r\n");
  EXPECT_EQ(files.at("WP\\9Z.WP"), "C~N0CAYZ Q~N0BBS O~940101\r\n");
  // The failed bucket stays pending for a second try.
  disk.failing = false;
  buckets.write_pending(run);
  EXPECT_EQ(run.last_file_name, "WP\\5L.WP");  // as the first call left it
  EXPECT_EQ(s.memory.get("WP\\5L.WP"), "C~N0CALL Q~N0BBS O~940101\r\nC~K1ALL Q~N0BBS O~940101\r\n");
}

TEST(BucketCache, BucketsAreWrittenOneAtATimeInTheRoomOfTheLargest) {
  // Twelve buckets of about 2 KB, one of 3 KB, each gaining a record.
  const size_t record = std::string("C~N0MA Q~N0BBS O~940101\r\n").size();
  Files start;
  std::vector<StoreRequest> requests;
  size_t held = 0;
  size_t largest = 0;
  for (char last = 'A'; last < 'M'; ++last) {
    std::string text;
    for (int i = 0; text.size() < (last == 'F' ? 3000u : 2000u); ++i)
      text += "C~K" + std::to_string(i) + "N" + last + " Q~N0BBS.#NCA.CA.USA.NA O~930101\r\n";
    start[std::string("WP\\5") + last + ".WP"] = text;
    requests.push_back(request(std::string("N0M") + last, "940101"));
    held += text.size();
    largest = std::max(largest, text.size() + record);
  }
  const size_t grown = held + requests.size() * record;
  // The room of the buckets as they end and of the largest once more: all
  // the new buckets at once would need three times that.
  testing::RoomLimitedDisk memory(grown + largest);
  for (const auto& [name, content] : start) memory.put(name, content);
  FaultyDisk disk(memory);
  std::set<std::string> temporaries;
  size_t most_temporaries = 0;
  disk.observe([&](std::string_view kind, std::string_view file) {
    const std::string name(file);
    if (name.ends_with(temporary_name_for(""))) {
      if (kind == "open_write") temporaries.insert(name);
      if (kind == "rename" || kind == "remove") temporaries.erase(name);
    }
    most_temporaries = std::max(most_temporaries, temporaries.size());
  });
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "01-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kKeldor, platform, "");
  run.config.wp_dir = "WP\\";
  run.config.file_type = "L";
  run.config.size_limit = 32000;
  BucketCache buckets;
  for (const StoreRequest& r : requests) store_record(run, buckets, r);
  memory.watch_from_now();
  EXPECT_NO_THROW(buckets.write_pending(run));
  for (const auto& [name, content] : start)
    EXPECT_EQ(memory.get(name).substr(0, content.size()), content) << name;
  EXPECT_EQ(memory.bytes_held(), grown);
  EXPECT_LE(memory.most_held(), grown + largest);
  EXPECT_EQ(most_temporaries, 1u);
}

// A main loop that stores records and then fails.
class FailingLoop : public StoringSteps {
 public:
  void main_loop(Run& run) override {
    for (const char* call : {"N0CALL", "N0CAAW", "K1ALL", "N0CAAW"})
      store_record(run, buckets_, request(call, "940101"));
    store_record(run, buckets_, request("N0CALL", "940102", "Jane"));
    throw RunError(err::kDeviceIoError);
  }
  std::string report_summary(Run&) override { return {}; }
  std::string screen_summary(Run&) override { return {}; }
};

TEST(BucketCache, AStopInTheTrapLeavesEveryStoredChangeOnDisk) {
  MemoryDisk disk;
  disk.put("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\nBB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
  disk.put("WP\\5L.WP", "C~W1ALL Q~W1BBS\r\n");
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "01-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kMirtas, platform, "");
  FailingLoop steps;
  run_program(run, steps);
  EXPECT_EQ(disk.get("WP\\5L.WP"),
            "C~W1ALL Q~W1BBS\r\nC~N0CALL Q~N0BBS O~940102 N~Jane\r\nC~K1ALL Q~N0BBS O~940101\r\n");
  EXPECT_EQ(disk.get("WP\\1W.WP"), "C~N0CAAW Q~N0BBS O~940101\r\n");
  // The log names the file of the failure, not the buckets written after it.
  EXPECT_EQ(disk.get("ERROR.LOG"),
            "*** Mirtas *** Execution error # 57\r\n\r\n\r\nLast file opened WP\\5L.WP\r\n" +
                std::string(66, '-') + "\r\n");
}

}  // namespace
}  // namespace wp
