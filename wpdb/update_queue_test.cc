#include "wpdb/update_queue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/real_disk.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/host_dir.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "testsupport/queue_texts.h"

namespace wp {
namespace {

using testing::as_read;
using testing::joined;

std::string crlf(const std::string& line) { return line + "\r\n"; }

const std::string kRec1 = "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 N~Jane Z~94000 L~Anytown CA";
const std::string kRec2 = "C~N0CAAW Q~N0XBBS.#EMA.MA.USA.NA O~930602";
const std::string kHeader = crlf("SP SOLVEN $ < N0SYSOP") + crlf("Wpage update") + crlf("");

// A record line of exactly `length` characters (without line end), at least 11.
std::string line_of(int number, size_t length) {
  std::string line = "C~K" + std::to_string(number) + "XX Q~";
  // Pads with B or cuts: the start has 9 characters for a one-digit number, so length 20 adds
  // eleven B's. The number keeps the keys distinct.
  line.resize(length, 'B');
  return line;
}

struct Queue {
  explicit Queue(Program program = Program::kKeldor, Disk* on = nullptr)
      : platform{on ? *on : disk, screen, clock}, run(program, platform, "M") {
    run.config.bb_sign = "N0SYSOP";
    run.switches.queue = true;
  }
  void offer(const std::string& line, HostNumber threshold = 2000) {
    std::string text = crlf(line);
    offer_to_queue(run, text, text.substr(0, text.find(' ')), threshold);
  }

  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "06-01-1993"};
  Platform platform;
  Run run;
};

TEST(UpdateQueue, SolvenOutExampleByteForByte) {
  Queue q;
  q.offer(kRec1);
  q.offer(kRec2);
  flush_update_queue(q.run);
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"), kHeader + crlf(kRec1) + crlf(kRec2) + crlf("/EX"));
  // The work file was renamed over the queue file, so one file remains.
  EXPECT_FALSE(q.disk.exists("SOLVEN.TMP"));
  EXPECT_EQ(q.disk.files().size(), 1u);
}

TEST(UpdateQueue, MessageBreakAboveTheThreshold) {
  Queue q;
  const std::string a = line_of(1, 998);  // 1000 with CR LF
  const std::string b = line_of(2, 998);
  const std::string c = line_of(3, 8);
  q.offer(a);
  q.offer(b);  // 2000: not above
  EXPECT_EQ(q.run.queue.length, 2000);
  q.offer(c);  // 2010: above
  const std::string brk = crlf("") + crlf("/EX") + crlf("SP SOLVEN < N0SYSOP") + crlf("Wpage update");
  EXPECT_EQ(joined(q.run.queue.text), crlf(a) + crlf(b) + crlf(c) + brk);
  EXPECT_EQ(q.run.queue.length, 0);
  q.offer(line_of(4, 20));
  EXPECT_EQ(joined(q.run.queue.text), crlf(a) + crlf(b) + crlf(c) + brk + crlf(line_of(4, 20)));
  EXPECT_EQ(q.run.queue.length, 22);
}

TEST(UpdateQueue, ThresholdOf1500) {
  Queue q;
  q.offer(line_of(1, 1498), 1500);  // 1500: not above
  EXPECT_EQ(q.run.queue.length, 1500);
  q.offer(line_of(2, 10), 1500);
  EXPECT_EQ(q.run.queue.length, 0);
  EXPECT_NE(joined(q.run.queue.text).find("/EX"), std::string::npos);
}

TEST(UpdateQueue, LengthCounterCarriedFromAnEarlierRun) {
  Queue q(Program::kMirtas);
  q.run.queue.length = 1990;  // as LAST.WPH left it
  q.offer(line_of(1, 20));
  EXPECT_EQ(q.run.queue.length, 0);
  EXPECT_NE(joined(q.run.queue.text).find("/EX"), std::string::npos);
}

TEST(UpdateQueue, KeyQueuedOnceAndOnlyTheSameKeyCounts) {
  Queue q;
  q.offer("C~N0CALL Q~N0BBS O~930601");
  q.offer("C~N0CALL Q~N0XBBS O~930602");  // same key: the first version stays
  q.offer("C~N0CAL Q~N0BBS O~930601");    // a key that begins another one
  q.offer("C~N0CALLS Q~N0BBS O~930601");
  q.offer("C~n0call Q~N0BBS O~930601");  // keys are exact
  q.offer("C~CALL Q~N0BBS O~930601");    // a key inside another one
  EXPECT_EQ(joined(q.run.queue.text),
            crlf("C~N0CALL Q~N0BBS O~930601") + crlf("C~N0CAL Q~N0BBS O~930601") +
                crlf("C~N0CALLS Q~N0BBS O~930601") + crlf("C~n0call Q~N0BBS O~930601") +
                crlf("C~CALL Q~N0BBS O~930601"));
  EXPECT_EQ(q.run.queue.length, static_cast<HostNumber>(q.run.queue.text.size()));
}

TEST(UpdateQueue, QueuesOnlyUnderTheSwitch) {
  for (Program program : {Program::kKeldor, Program::kMirtas}) {
    Queue q(program);
    q.run.switches.queue = false;
    q.run.queue.length = 1990;  // mirtas: as LAST.WPH left it, and as it is to be written back
    q.offer(kRec1);
    EXPECT_EQ(joined(q.run.queue.text), "");
    EXPECT_EQ(q.run.queue.length, 1990);
    flush_update_queue(q.run);
    EXPECT_FALSE(q.disk.exists("SOLVEN.OUT"));
  }
}

TEST(UpdateQueue, NothingQueuedLeavesSolvenOutAlone) {
  Queue q;
  flush_update_queue(q.run);
  EXPECT_FALSE(q.disk.exists("SOLVEN.OUT"));
  // A rebuild would drop this line, as it is no record; finding it unchanged shows that the file
  // was not rewritten.
  q.disk.put("SOLVEN.OUT", "anything\r\n");
  flush_update_queue(q.run);
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"), "anything\r\n");
}

TEST(UpdateQueue, ExistingSolvenOutIsMergedItsRecordsFirst) {
  Queue q;
  q.disk.put("SOLVEN.OUT",
             crlf("SP SOLVEN $ < N0SYSOP") + crlf("Wpage update") + crlf("") +
                 crlf("C~W1OLD Q~W1BBS O~920101") + crlf("C~N0CALL Q~OLDBBS") + crlf("C~SHORT") +
                 crlf("Q~N0BBS O~930601 N~Not a record") + crlf("") + crlf("/EX") +
                 crlf("SP SOLVEN $ < N0SYSOP") + crlf("Wpage update") + crlf("") + crlf("C~K2OLD Q~K2BBS") +
                 crlf("/EX"));
  q.offer(kRec1);
  flush_update_queue(q.run);
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"),
            kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf("C~N0CALL Q~OLDBBS") + crlf("C~K2OLD Q~K2BBS") +
                crlf(kRec1) + crlf("/EX"));
}

TEST(UpdateQueue, QueueBreaksVanishInTheConsolidation) {
  Queue q;
  std::string expected = kHeader;
  for (int i = 0; i < 5; ++i) {
    q.offer(line_of(i, 600));
    expected += crlf(line_of(i, 600));
  }
  // 3000 characters of record lines: one break inside the queue text.
  ASSERT_NE(joined(q.run.queue.text).find("/EX"), std::string::npos);
  flush_update_queue(q.run);
  // The consolidation breaks after the line that reaches 2000 (the fourth: 2400).
  expected.clear();
  expected = kHeader;
  for (int i = 0; i < 4; ++i) expected += crlf(line_of(i, 600));
  expected += crlf("/EX") + kHeader + crlf(line_of(4, 600)) + crlf("/EX");
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"), expected);
}

TEST(UpdateQueue, ConsolidationBreaksRightAfterTheLineThatReaches2000) {
  struct Case {
    std::vector<size_t> lengths;
    std::vector<size_t> messages;  // record lines per message
  } cases[] = {
      {std::vector<size_t>(20, 100), {20, 0}},  // exactly 2000 with the last line: an empty message follows
      {std::vector<size_t>(21, 100), {20, 1}},
      {{1989, 11, 50}, {2, 1}},
      {{1999, 11}, {2, 0}},
      {{2000, 2000, 5000, 20}, {1, 1, 1, 1}},
      {{1000, 999, 11}, {3, 0}},
      {{100}, {1}},
  };
  for (const Case& c : cases) {
    Queue q;
    for (size_t i = 0; i < c.lengths.size(); ++i) q.offer(line_of(static_cast<int>(i), c.lengths[i]), 1e9f);
    flush_update_queue(q.run);
    std::string expected;
    size_t next = 0;
    for (size_t m = 0; m < c.messages.size(); ++m) {
      expected += kHeader;
      for (size_t k = 0; k < c.messages[m]; ++k, ++next)
        expected += crlf(line_of(static_cast<int>(next), c.lengths[next]));
      expected += crlf("/EX");
    }
    EXPECT_EQ(q.disk.get("SOLVEN.OUT"), expected) << c.lengths.size() << " lines";
  }
}

TEST(UpdateQueue, ShortRecordLinesAreLostInTheConsolidation) {
  Queue q;
  q.offer("C~A Q~B");      // 7 characters: dropped
  q.offer("C~A1 Q~B12");   // 10: dropped
  q.offer("C~A12 Q~B12");  // 11: kept
  // All three lines are in the queue text; the short ones go when the file is rebuilt.
  flush_update_queue(q.run);
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"), kHeader + crlf("C~A12 Q~B12") + crlf("/EX"));
}

TEST(UpdateQueue, EmptySysopCall) {
  Queue q;
  q.run.config.bb_sign = "";
  q.offer(kRec2);
  flush_update_queue(q.run);
  EXPECT_EQ(q.disk.get("SOLVEN.OUT"),
            crlf("SP SOLVEN $ < ") + crlf("Wpage update") + crlf("") + crlf(kRec2) + crlf("/EX"));
}

// A failure at any operation of the flush, also a write that the disk takes
// only in part: SOLVEN.OUT is left as it was or holds the whole new
// messages, and SOLVEN.TMP is not left behind.
TEST(UpdateQueue, InjectedFailureLeavesSolvenOutOldOrWhole) {
  using Fault = FaultyDisk::Fault;
  const std::string old = kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf("/EX");
  const std::string whole = kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf(kRec1) + crlf("/EX");
  for (bool missing : {false, true}) {
    long operations = 0;
    for (long fail = 0; fail == 0 || fail <= operations; ++fail) {
      for (Fault fault : {Fault::kAtOnce, Fault::kWritesPart, Fault::kFillsDisk}) {
        SCOPED_TRACE("operation " + std::to_string(fail) + " fails in the manner " +
                     std::to_string(static_cast<int>(fault)) + (missing ? ", no SOLVEN.OUT before" : ""));
        MemoryDisk memory;
        if (!missing) memory.put("SOLVEN.OUT", old);
        FaultyDisk faulty(memory);
        faulty.fail_at(fail, err::kDiskFull, fault);
        Queue q(Program::kKeldor, &faulty);
        q.offer(kRec1);
        if (fail == 0) {
          flush_update_queue(q.run);
          operations = faulty.operations();
          ASSERT_EQ(memory.get("SOLVEN.OUT"), missing ? kHeader + crlf(kRec1) + crlf("/EX") : whole);
          break;
        }
        EXPECT_THROW(flush_update_queue(q.run), RunError);
        if (missing) {
          EXPECT_FALSE(memory.exists("SOLVEN.OUT"));
        } else {
          EXPECT_EQ(memory.get("SOLVEN.OUT"), old);
        }
        EXPECT_FALSE(memory.exists("SOLVEN.TMP"));
      }
    }
  }
}

// What the flush wrote before it was done in one pass: the queue appended to
// SOLVEN.OUT as one message, then the file consolidated.
std::string appended_then_consolidated(const std::optional<std::string>& queue_file,
                                       const std::string& queue_text) {
  return testing::consolidated_by_line_reader(
      queue_file.value_or("") + kHeader + queue_text + crlf("") + crlf("/EX"), kHeader);
}

std::string flushed(const std::optional<std::string>& queue_file, const std::vector<std::string>& records) {
  Queue q;
  if (queue_file) q.disk.put("SOLVEN.OUT", *queue_file);
  for (const std::string& record : records) q.offer(record, 300);
  flush_update_queue(q.run);
  EXPECT_FALSE(q.disk.exists("SOLVEN.TMP"));
  return q.disk.get("SOLVEN.OUT");
}

// Random queue files of record lines, short lines, message headers, empty
// lines, every kind of line end, NUL bytes, bytes 26 and unended last lines,
// with random queues: the flush writes what appending the queue and then
// consolidating the file wrote, byte for byte, whenever SOLVEN.OUT ends in a
// line end and holds no byte 26, and otherwise what that gave for the part
// of SOLVEN.OUT that is read.
TEST(UpdateQueue, OnePassWritesWhatAppendingThenConsolidatingWrote) {
  std::mt19937 random(15);
  int identical_inputs = 0;
  for (int round = 0; round < 600; ++round) {
    std::optional<std::string> queue_file;
    if (round % 10 != 0) queue_file = testing::any_queue_file(random, 60);  // now and then no SOLVEN.OUT
    std::vector<std::string> records;
    const int offered = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < offered; ++i) {
      std::string record =
          "C~K" + std::to_string(round) + "N" + std::to_string(i) + " Q~" + testing::any_queue_line(random);
      if (random() % 10 == 0)
        record += testing::any_line_end(random) +
                  testing::any_queue_line(random);  // a line end inside the record text
      records.push_back(record);
    }
    Queue q;
    for (const std::string& record : records) q.offer(record, 300);
    const std::string expected = appended_then_consolidated(
        queue_file ? std::optional(as_read(*queue_file)) : std::nullopt, joined(q.run.queue.text));
    ASSERT_EQ(flushed(queue_file, records), expected) << "round " << round;
    if (!queue_file || as_read(*queue_file) == *queue_file) {
      ++identical_inputs;
      EXPECT_EQ(expected, appended_then_consolidated(queue_file, joined(q.run.queue.text)));
    }
  }
  EXPECT_GT(identical_inputs, 300);
}

// What a full disk left: the next flush drops the cut-off record.
TEST(UpdateQueue, AnUnendedLastLineOfSolvenOutIsNoRecord) {
  const std::string cut_off = kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + "C~FG8ISS Q~N0BBS.#NCA.CA.U";
  EXPECT_EQ(flushed(cut_off, {kRec1}),
            kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf(kRec1) + crlf("/EX"));
  // A line that a byte 26 ends has no line end either; what follows the byte
  // is not read, and this run's messages still follow.
  EXPECT_EQ(
      flushed(kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + "C~K2OLD Q~K2BBS\x1a" + crlf("C~K3OLD Q~K3BBS"),
              {kRec1}),
      kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf(kRec1) + crlf("/EX"));
}

// The same on a real directory: the queue files stand in the current directory.
TEST(UpdateQueue, FlushOnARealDirectory) {
  testing::HostDir dir;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // Restores the working directory on every way out, a failed ASSERT included. Declared after
  // `dir`, it is destroyed first, so the process has left the test directory before `dir` goes.
  struct Back {
    const char* to;
    ~Back() { [[maybe_unused]] int ignored = chdir(to); }
  } back{here};

  RealDisk disk;
  Queue q(Program::kKeldor, &disk);
  // Has the empty line before "/EX" that a flush leaves before its rebuild; the result must be
  // without it.
  dir.write("SOLVEN.OUT", kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf("") + crlf("/EX"));
  q.offer(kRec1);
  q.offer(kRec2);
  flush_update_queue(q.run);
  EXPECT_EQ(dir.read("SOLVEN.OUT"),
            kHeader + crlf("C~W1OLD Q~W1BBS O~920101") + crlf(kRec1) + crlf(kRec2) + crlf("/EX"));
  // The work file must be gone from the real directory too.
  EXPECT_EQ(dir.files(), std::vector<std::string>{"SOLVEN.OUT"});
}

}  // namespace
}  // namespace wp
