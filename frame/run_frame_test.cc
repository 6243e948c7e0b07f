#include "frame/run_frame.h"

#include <gtest/gtest.h>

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
  void write_pending(Run& run) override { calls_.push_back("write_pending " + run.last_file_name); }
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
    run_program(run, steps);
  }
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:34:56", "12-23-2026"};
  Program program;
  std::vector<std::string> calls;
  int fail_in_loop = 0;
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
  EXPECT_EQ(h.screen.cursor(), (Cursor{3, 4}));
  // The stop writes what the steps hold, which here is nothing yet.
  EXPECT_EQ(h.calls, std::vector<std::string>{"write_pending PARMS.BB"});
}

TEST(RunFrame, StopInTheLoopSkipsTheEndOfRun) {
  Harness h(Program::kMirtas);
  h.disk.put("PARMS.BB", "BB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
  h.disk.put("MIRTAS.TMP", "copy");
  h.fail_in_loop = 61;
  h.run("M");
  // The stop writes what the steps hold, and the rest of the run is skipped.
  EXPECT_EQ(h.calls.back(), "write_pending MIRTAS.OUT");
  EXPECT_EQ(h.calls[h.calls.size() - 2], "main_loop MIRTAS.OUT");
  EXPECT_EQ(h.disk.get("ERROR.LOG"),
            "*** Mirtas *** Execution error # 61\r\n\r\n\r\nLast file opened MIRTAS.OUT\r\n" +
                std::string(66, '-') + "\r\n");
  EXPECT_TRUE(h.disk.exists("MIRTAS.TMP"));
}

TEST(RunFrame, AFailingErrorLogStillEndsTheRun) {
  MemoryDisk memory;
  memory.put("KELDOR.IN", "");
  FaultyDisk disk(memory);
  disk.fail_at(2, 70);  // after the missing PARMS.BB, the open of ERROR.LOG fails
  MemoryScreen screen({5, 5});
  FixedClock clock{"00:00:00", "01-01-2000"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kKeldor, platform, "");
  std::vector<std::string> calls;
  RecordingSteps steps(calls);
  run_program(run, steps);
  EXPECT_TRUE(disk.fired());
  EXPECT_FALSE(memory.exists("ERROR.LOG"));
  EXPECT_FALSE(memory.exists("KELDOR.IN"));
  EXPECT_EQ(screen.cursor(), (Cursor{5, 5}));
}

}  // namespace
}  // namespace wp
