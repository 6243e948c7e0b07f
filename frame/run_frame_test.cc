#include "frame/run_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame/report.h"
#include "frame/summary.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "platform/run_error.h"

namespace wp {
namespace {

constexpr const char* kParms = "BB_SIGN=n0sys\r\nH_LOOKUP_FILE=x\r\nMSG_FILE=y\r\nMSG_DIR=z\r\n";

// Records the order in which the frame calls the program's steps.
class RecordingSteps : public ProgramSteps {
 public:
  explicit RecordingSteps(std::vector<std::string>& calls) : calls_(calls) {}
  void read_state(Run&) override { calls_.push_back("read_state"); }
  void prepare_input(Run&) override { calls_.push_back("prepare_input"); }
  void main_loop(Run& run) override {
    calls_.push_back("main_loop " + run.report_name);
    if (fail_in_loop) throw RunError(fail_in_loop);
  }
  void write_pending(Run& run) override {
    calls_.push_back("write_pending " + run.last_file_name + (run.disk.exists("ERROR.LOG") ? " after the log" : ""));
    if (fail_in_write_pending) throw RunError(fail_in_write_pending);
  }
  void write_state(Run&) override { calls_.push_back("write_state"); }
  void flush_queue(Run&) override { calls_.push_back("flush_queue"); }
  std::string report_summary(Run&) override {
    calls_.push_back("report_summary");
    return std::string(200, 'x');
  }
  std::string screen_summary(Run& run) override {
    calls_.push_back("screen_summary");
    return "SRV>:" + std::string(run.traits.name) + " at (" + run.clock.time_text() + ") ";
  }
  int fail_in_loop = 0;
  int fail_in_write_pending = 0;

 private:
  std::vector<std::string>& calls_;
};

struct Harness {
  explicit Harness(Program program, Cursor start = {10, 5}) : screen(start), program(program) {}
  void run(const std::string& tail = "") {
    Platform platform{disk, screen, clock};
    Run run(program, platform, tail);
    RecordingSteps steps(calls);
    steps.fail_in_loop = fail_in_loop;
    steps.fail_in_write_pending = fail_in_write_pending;
    run_program(run, steps);
  }
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:34:56", "12-23-2026"};
  Program program;
  std::vector<std::string> calls;
  int fail_in_loop = 0;
  int fail_in_write_pending = 0;
};

const std::string kErrorBlock53 =
    "*** Keldor *** Execution error # 53\r\n\r\n\r\nLast file opened PARMS.BB\r\n" +
    std::string(66, '-') + "\r\n";

TEST(RunFrame, KeldorWithoutInputTouchesNothing) {
  Harness h(Program::kKeldor, {7, 33});
  h.run("M");
  EXPECT_TRUE(h.disk.files().empty());
  EXPECT_TRUE(h.calls.empty());
  EXPECT_EQ(h.screen.row(24), std::string(80, ' '));
  EXPECT_EQ(h.screen.cursor(), (Cursor{7, 33}));
}

TEST(RunFrame, NormalRunInOrder) {
  Harness h(Program::kMirtas, {24, 9});
  h.disk.put("PARMS.BB", "BB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
  h.disk.put("MIRTAS.TMP", "old copy");
  h.run("m");
  EXPECT_EQ(h.calls, (std::vector<std::string>{"read_state", "prepare_input", "main_loop MIRTAS.OUT",
                                                "write_pending MIRTAS.OUT", "write_state", "report_summary",
                                                "flush_queue", "screen_summary"}));
  EXPECT_FALSE(h.disk.exists("MIRTAS.TMP"));
  EXPECT_TRUE(h.disk.exists("MIRTAS.OUT"));
  EXPECT_EQ(h.screen.status_line().substr(0, 26), "SRV>:Mirtas at (12:34:56) ");
  EXPECT_EQ(h.screen.cursor(), (Cursor{25, 9}));  // row 24 is given back as 25
}

TEST(RunFrame, KeldorBannerAndStatus) {
  Harness h(Program::kKeldor);
  h.disk.put("KELDOR.IN", "");
  h.disk.put("PARMS.BB", kParms);
  const std::string keldor = startup_banner(traits_of(Program::kKeldor));
  const std::string mirtas = startup_banner(traits_of(Program::kMirtas));
  EXPECT_EQ(keldor, "SRV>:Keldor V2.13Da: processing started - White Pages update" + std::string(20, ' '));
  EXPECT_EQ(mirtas, "SRV>:Mirtas V2.13F: processing started - White Pages update" + std::string(19, ' '));
  h.run();
  EXPECT_EQ(h.calls.back(), "screen_summary");
  EXPECT_FALSE(h.disk.exists("KELDOR.IN"));
  EXPECT_FALSE(std::count(h.calls.begin(), h.calls.end(), "flush_queue"));  // no M
}

TEST(RunFrame, StopWritesTheErrorScreenAndLog) {
  Harness h(Program::kKeldor, {3, 4});
  h.disk.put("KELDOR.IN", "line\r\n");
  h.run();
  EXPECT_EQ(h.screen.clears(), 1);
  EXPECT_EQ(h.screen.bells(), 1);
  std::string line = "Execution Error # 53  File NOT found   { PARMS.BB }";
  EXPECT_EQ(h.screen.row(12), std::string(11, ' ') + line + std::string(80 - 11 - line.size(), ' '));
  EXPECT_EQ(h.screen.row(24), std::string(80, ' '));
  EXPECT_EQ(h.disk.get("ERROR.LOG"), kErrorBlock53);
  EXPECT_FALSE(h.disk.exists("KELDOR.IN"));
  EXPECT_EQ(h.disk.get("KELDOR.SAV"), "line\r\n");
  EXPECT_EQ(h.screen.cursor(), (Cursor{3, 4}));
  // The stop writes what the steps hold, which here is nothing yet.
  EXPECT_EQ(h.calls, std::vector<std::string>{"write_pending PARMS.BB after the log"});
}

TEST(RunFrame, AStopLogsThenWritesWhatWasStoredAndQueuesIt) {
  struct Case {
    const char* tail;
    int fail_in_write_pending;
    std::vector<std::string> calls_after_the_loop;
  } cases[] = {
      {"M", 0, {"write_pending MIRTAS.OUT after the log", "flush_queue"}},
      {"", 0, {"write_pending MIRTAS.OUT after the log"}},
      // What the buckets did not take is not queued.
      {"M", 61, {"write_pending MIRTAS.OUT after the log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " " + std::to_string(c.fail_in_write_pending));
    Harness h(Program::kMirtas);
    h.disk.put("PARMS.BB", "BB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
    h.disk.put("MIRTAS.TMP", "copy");
    h.fail_in_loop = 57;
    h.fail_in_write_pending = c.fail_in_write_pending;
    h.run(c.tail);
    // The rest of the end of run is skipped.
    const auto loop = std::find(h.calls.begin(), h.calls.end(), "main_loop MIRTAS.OUT");
    ASSERT_NE(loop, h.calls.end());
    EXPECT_EQ(std::vector<std::string>(loop + 1, h.calls.end()), c.calls_after_the_loop);
    EXPECT_EQ(h.disk.get("ERROR.LOG"),
              "*** Mirtas *** Execution error # 57\r\n\r\n\r\nLast file opened MIRTAS.OUT\r\n" +
                  std::string(66, '-') + "\r\n");
    EXPECT_TRUE(h.disk.exists("MIRTAS.TMP"));
    EXPECT_FALSE(h.disk.exists("KELDOR.SAV"));
  }
}

// A keldor run on a disk in memory whose operation `fail_at` fails with
// `error` (0: none), with the steps only recorded, from a cursor at 5, 5.
struct FaultyKeldorRun {
  FaultyKeldorRun(long fail_at, int error) { disk.fail_at(fail_at, error); }
  void run() {
    Platform platform{disk, screen, clock};
    wp::Run run(Program::kKeldor, platform, "");
    RecordingSteps steps(calls);
    run_program(run, steps);
  }
  MemoryDisk memory;
  FaultyDisk disk{memory};
  MemoryScreen screen{{5, 5}};
  FixedClock clock{"00:00:00", "01-01-2000"};
  std::vector<std::string> calls;
};

TEST(RunFrame, AStopKeepsKeldorsInputUnlessItCannot) {
  const std::string input = "SP WP @ WW\r\nOn 930601 N0CALL @ N0BBS\nlast line without end\x1a";
  struct Case {
    const char* what;
    long fail_at;  // the operation that fails, counted as the clean run lists them; 0: none
    bool input_kept;
    std::string saved;
  } cases[] = {
      {"the bytes go to the end of what is kept", 0, false, "earlier\r\n" + input},
      {"the log fails", 2, false, "earlier\r\n" + input},
      {"KELDOR.IN cannot be read", 6, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be opened", 8, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be written", 9, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be closed", 10, true, "earlier\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyKeldorRun k(c.fail_at, err::kDiskFull);
    k.memory.put("KELDOR.IN", input);
    k.memory.put("KELDOR.SAV", "earlier\r\n");
    std::vector<std::string> operations;
    k.disk.observe([&](std::string_view kind, std::string_view file) {
      operations.push_back(std::string(kind) + " " + std::string(file));
    });
    k.run();
    if (c.fail_at == 0) {
      EXPECT_EQ(operations, (std::vector<std::string>{"open_read PARMS.BB", "open_write ERROR.LOG", "write ERROR.LOG",
                                                      "close ERROR.LOG", "open_read KELDOR.IN", "size KELDOR.IN",
                                                      "read KELDOR.IN", "open_write KELDOR.SAV",
                                                      "write KELDOR.SAV", "close KELDOR.SAV", "remove KELDOR.IN"}));
    }
    EXPECT_EQ(k.memory.exists("KELDOR.IN"), c.input_kept);
    if (c.input_kept) {
      EXPECT_EQ(k.memory.get("KELDOR.IN"), input);
    }
    EXPECT_EQ(k.memory.get("KELDOR.SAV").substr(0, c.saved.size()), c.saved);
    EXPECT_EQ(k.screen.cursor(), (Cursor{5, 5}));
  }
}

TEST(RunFrame, AFailingErrorLogStillEndsTheRun) {
  FaultyKeldorRun k(2, 70);  // after the missing PARMS.BB, the open of ERROR.LOG fails
  k.memory.put("KELDOR.IN", "");
  k.run();
  EXPECT_TRUE(k.disk.fired());
  EXPECT_FALSE(k.memory.exists("ERROR.LOG"));
  EXPECT_FALSE(k.memory.exists("KELDOR.IN"));
  EXPECT_EQ(k.screen.cursor(), (Cursor{5, 5}));
}

}  // namespace
}  // namespace wp
