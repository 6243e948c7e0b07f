/*
 * Drives whole runs of run_program on a disk, screen and clock kept in memory, and checks which
 * steps were called, which files are left and where the cursor ends. A Harness owns that platform
 * and the list of recorded calls, so both can be read after the run. Hooks let a test act in the
 * middle of a run: watch in the main loop and in write_pending, on_sleep while the run waits for
 * the lock, and a numbered failure of a disk operation. The cases cover the normal end, the stop
 * through the trap and the lock of the WP directory.
 */
#include "frame/run_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "frame/report.h"
#include "frame/summary.h"
#include "frame/wp_lock.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

// Settings that take keldor to its main loop. They name no WP directory, so the lock file is plain
// WP.LCK; tests that want another one put a DARVIK_DIR line in front.
constexpr const char* kParms = "BB_SIGN=n0sys\r\nH_LOOKUP_FILE=x\r\nMSG_FILE=y\r\nMSG_DIR=z\r\n";

// Records the order in which the frame calls the program's steps.
class RecordingSteps : public ProgramSteps {
 public:
  explicit RecordingSteps(std::vector<std::string>& calls) : calls_(calls) {}
  void read_state(Run&) override { calls_.push_back("read_state"); }
  void prepare_input(Run&) override { calls_.push_back("prepare_input"); }
  void main_loop(Run& run) override {
    // Recorded before watch and the failure, so a loop that stops the run is still in the list,
    // and watch can tell from the last entry which step called it.
    calls_.push_back("main_loop " + run.report_name);
    if (watch) watch(run);
    if (fail_in_loop) throw RunError(fail_in_loop);
  }
  void write_pending(Run& run) override {
    // The last file name shows where the run stood when its files were closed, such as PARMS.BB
    // when the settings could not be opened.
    calls_.push_back("write_pending " + run.last_file_name);
    if (watch) watch(run);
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
  /// Called in the main loop and while the pending changes are written.
  std::function<void(Run&)> watch;

 private:
  std::vector<std::string>& calls_;
};

// A fixed clock that tells `on_sleep` the time elapsed after each sleep.
struct WatchedClock : FixedClock {
  WatchedClock() : FixedClock("12:34:56", "12-23-2026") {}
  void sleep_for(std::chrono::milliseconds duration) override {
    // The base clock moves on first, so on_sleep gets a time that includes the sleep just made.
    FixedClock::sleep_for(duration);
    if (on_sleep) on_sleep(elapsed());
  }
  std::function<void(std::chrono::milliseconds)> on_sleep;
};

// Keeps disk, screen, clock and calls for the checks. The Run and its steps die when run()
// returns, and a lock the Run still holds goes with them.
struct Harness {
  explicit Harness(Program program, Cursor start = {10, 5}) : screen(start), program(program) {}
  void run(const std::string& tail = "") {
    Platform platform{disk, screen, clock};
    Run run(program, platform, tail);
    RecordingSteps steps(calls);
    // Copied here, so a test sets fail_in_loop and watch before it calls run().
    steps.fail_in_loop = fail_in_loop;
    steps.watch = watch;
    run_program(run, steps);
  }
  MemoryDisk disk;
  MemoryScreen screen;
  WatchedClock clock;
  Program program;
  std::vector<std::string> calls;
  int fail_in_loop = 0;
  std::function<void(Run&)> watch;
};

// Runs keldor with no letters on `disk` and `screen`; returns the steps called.
std::vector<std::string> run_keldor_on(Disk& disk, MemoryScreen& screen) {
  FixedClock clock{"00:00:00", "01-01-2000"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kKeldor, platform, "");
  std::vector<std::string> calls;
  RecordingSteps steps(calls);
  run_program(run, steps);
  return calls;
}

const std::string kErrorBlock53 =
    "*** Keldor *** Execution error # 53\r\n\r\n\r\nLast file opened PARMS.BB\r\n" + std::string(66, '-') +
    "\r\n";

// PARMS.BB is missing too, so a keldor that went past its check for KELDOR.IN would stop with
// error 53 and leave an ERROR.LOG; the empty disk shows that it ends before that.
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
  // A small m turns on the queue switch as well, hence flush_queue in the list below.
  h.run("m");
  EXPECT_EQ(h.calls,
            (std::vector<std::string>{"read_state",
                                      "prepare_input",
                                      "main_loop MIRTAS.OUT",
                                      "write_pending MIRTAS.OUT",
                                      "write_state",
                                      "report_summary",
                                      "flush_queue",
                                      "screen_summary"}));
  // A normal end removes MIRTAS.TMP, while a stop leaves it.
  EXPECT_FALSE(h.disk.exists("MIRTAS.TMP"));
  EXPECT_TRUE(h.disk.exists("MIRTAS.OUT"));
  EXPECT_EQ(h.screen.status_line().substr(0, 26), "SRV>:Mirtas at (12:34:56) ");
  EXPECT_EQ(h.screen.cursor(), (Cursor{25, 9}));  // row 24 is given back as 25
}

TEST(RunFrame, KeldorBannerAndStatus) {
  Harness h(Program::kKeldor);
  // An empty KELDOR.IN is enough for a full run: the file has to exist, not to hold lines.
  h.disk.put("KELDOR.IN", "");
  h.disk.put("PARMS.BB", kParms);
  const std::string keldor = startup_banner(traits_of(Program::kKeldor));
  const std::string mirtas = startup_banner(traits_of(Program::kMirtas));
  // Each banner has its own padding: 60 characters and 20 spaces make 80 for keldor, 59 and 19
  // make 78 for mirtas.
  EXPECT_EQ(keldor, "SRV>:Keldor V2.13Da: processing started - White Pages update" + std::string(20, ' '));
  EXPECT_EQ(mirtas, "SRV>:Mirtas V2.13F: processing started - White Pages update" + std::string(19, ' '));
  h.run();
  EXPECT_EQ(h.calls.back(), "screen_summary");
  EXPECT_FALSE(h.disk.exists("KELDOR.IN"));
  EXPECT_FALSE(std::count(h.calls.begin(), h.calls.end(), "flush_queue"));  // no M
}

TEST(RunFrame, StopWritesTheErrorScreenAndLog) {
  Harness h(Program::kKeldor, {3, 4});
  // No PARMS.BB is put on the disk, so opening it fails with error 53 once the input is found.
  h.disk.put("KELDOR.IN", "line\r\n");
  h.run();
  EXPECT_EQ(h.screen.clears(), 1);
  EXPECT_EQ(h.screen.bells(), 1);
  std::string line = "Execution Error # 53  File NOT found   { PARMS.BB }";
  // The text starts in column 12; its 51 characters and the 11 spaces before it leave 18 to fill
  // the row.
  EXPECT_EQ(h.screen.row(12), std::string(11, ' ') + line + std::string(80 - 11 - line.size(), ' '));
  EXPECT_EQ(h.screen.row(24), std::string(80, ' '));
  EXPECT_EQ(h.disk.get("ERROR.LOG"), kErrorBlock53);
  EXPECT_FALSE(h.disk.exists("KELDOR.IN"));
  EXPECT_EQ(h.disk.get("KELDOR.SAV"), "line\r\n");
  EXPECT_EQ(h.screen.cursor(), (Cursor{3, 4}));
  // The stop writes what the steps hold, which here is nothing yet.
  EXPECT_EQ(h.calls, std::vector<std::string>{"write_pending PARMS.BB"});
}

// The loop fails with 57 in each case. The frame logs that, calls write_pending, and goes on to
// flush_queue only when the tail holds M and write_pending did not throw.
TEST(RunFrame, AStopLogsThenWritesWhatWasStoredAndQueuesIt) {
  struct Case {
    const char* tail;
    int fail_in_write_pending;
    std::vector<std::string> calls_after_the_loop;
  } cases[] = {
      {"M", 0, {"write_pending MIRTAS.OUT", "flush_queue"}},
      {"", 0, {"write_pending MIRTAS.OUT"}},
      // What the buckets did not take is not queued.
      {"M", 61, {"write_pending MIRTAS.OUT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " " + std::to_string(c.fail_in_write_pending));
    Harness h(Program::kMirtas);
    h.disk.put("PARMS.BB", "BB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
    h.disk.put("MIRTAS.TMP", "copy");
    h.fail_in_loop = 57;
    bool logged_before_writing = false;
    h.watch = [&](wp::Run& run) {
      // watch runs in the main loop too; throwing there would stop the run with 61 in place of 57.
      if (!h.calls.back().starts_with("write_pending")) return;
      logged_before_writing = run.disk.exists("ERROR.LOG");
      if (c.fail_in_write_pending) throw RunError(c.fail_in_write_pending);
    };
    h.run(c.tail);
    // The rest of the end of run is skipped.
    const auto loop = std::find(h.calls.begin(), h.calls.end(), "main_loop MIRTAS.OUT");
    ASSERT_NE(loop, h.calls.end());
    EXPECT_EQ(std::vector<std::string>(loop + 1, h.calls.end()), c.calls_after_the_loop);
    EXPECT_TRUE(logged_before_writing);
    // A single block with 57: the 61 thrown while writing neither replaces it nor adds a block.
    EXPECT_EQ(h.disk.get("ERROR.LOG"),
              "*** Mirtas *** Execution error # 57\r\n\r\n\r\nLast file opened MIRTAS.OUT\r\n" +
                  std::string(66, '-') + "\r\n");
    EXPECT_TRUE(h.disk.exists("MIRTAS.TMP"));
    EXPECT_FALSE(h.disk.exists("KELDOR.SAV"));
  }
}

TEST(RunFrame, AStopKeepsKeldorsInputUnlessItCannot) {
  // Mixes CR LF, a bare LF and a last line without a break, so a copy that rebuilt the lines would
  // show; byte 1a ends the text and is not kept.
  const std::string input = "SP WP @ WW\r\nOn 930601 N0CALL @ N0BBS\nlast line without end\x1a";
  const std::string read_of_input = input.substr(0, input.size() - 1);  // up to the end mark
  struct Case {
    const char* what;
    // Operations count from 1, failed ones included: 1 is the open of the missing PARMS.BB, 2 the
    // open of ERROR.LOG, 6 the size of KELDOR.IN, 13 the close of KELDOR.SAV. The removal of
    // KELDOR.IN comes last, as number 14, so a failure while saving leaves the input in place.
    long fail_at;  // the operation that fails, counted as the clean run lists them; 0: none
    bool input_kept;
    std::string saved;
  } cases[] = {
      {"the bytes go to the end of what is kept", 0, false, "earlier\r\n" + read_of_input},
      {"the log fails", 2, false, "earlier\r\n" + read_of_input},
      {"KELDOR.IN cannot be read", 6, true, "earlier\r\n"},
      {"the end of KELDOR.SAV cannot be read", 10, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be opened", 11, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be written", 12, true, "earlier\r\n"},
      {"KELDOR.SAV cannot be closed", 13, true, "earlier\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryDisk memory;
    memory.put("KELDOR.IN", input);
    memory.put("KELDOR.SAV", "earlier\r\n");
    FaultyDisk disk(memory);
    disk.fail_at(c.fail_at, err::kDiskFull);
    std::vector<std::string> operations;
    disk.observe([&](std::string_view kind, std::string_view file) {
      operations.push_back(std::string(kind) + " " + std::string(file));
    });
    MemoryScreen screen({5, 5});
    run_keldor_on(disk, screen);
    if (c.fail_at == 0) {
      EXPECT_EQ(operations,
                (std::vector<std::string>{"open_read PARMS.BB",
                                          "open_write ERROR.LOG",
                                          "write ERROR.LOG",
                                          "close ERROR.LOG",
                                          "open_read KELDOR.IN",
                                          "size KELDOR.IN",
                                          "read KELDOR.IN",
                                          "open_read KELDOR.SAV",
                                          "size KELDOR.SAV",
                                          "read KELDOR.SAV",
                                          "open_write KELDOR.SAV",
                                          "write KELDOR.SAV",
                                          "close KELDOR.SAV",
                                          "remove KELDOR.IN"}));
    }
    EXPECT_EQ(memory.exists("KELDOR.IN"), c.input_kept);
    if (c.input_kept) {
      EXPECT_EQ(memory.get("KELDOR.IN"), input);
    }
    // Compared by prefix: a write or close that fails may leave more after the earlier text, which
    // has to survive.
    EXPECT_EQ(memory.get("KELDOR.SAV").substr(0, c.saved.size()), c.saved);
    EXPECT_EQ(screen.cursor(), (Cursor{5, 5}));
  }
}

TEST(RunFrame, AFailingErrorLogStillEndsTheRun) {
  MemoryDisk memory;
  memory.put("KELDOR.IN", "");
  FaultyDisk disk(memory);
  disk.fail_at(2, 70);  // after the missing PARMS.BB, the open of ERROR.LOG fails
  MemoryScreen screen({5, 5});
  run_keldor_on(disk, screen);
  EXPECT_TRUE(disk.fired());
  EXPECT_FALSE(memory.exists("ERROR.LOG"));
  EXPECT_FALSE(memory.exists("KELDOR.IN"));
  EXPECT_EQ(screen.cursor(), (Cursor{5, 5}));
}

using std::chrono::milliseconds;

// The eight characters of the progress field.
std::string progress_field(const MemoryScreen& screen) { return screen.row(24).substr(69, 8); }

TEST(RunFrame, AHeldLockMakesTheRunWaitAMinuteThenStopWith70) {
  Harness h(Program::kKeldor, {3, 4});
  h.disk.put("KELDOR.IN", "line\r\n");
  h.disk.put("PARMS.BB", std::string(";DARVIK_DIR=WP\\\r\n") + kParms);
  // Stands for another program: the handle lives to the end of the test, so the run never gets the
  // lock.
  std::unique_ptr<FileLock> other = h.disk.try_lock("WP\\WP.LCK");
  std::vector<std::string> shown;
  h.clock.on_sleep = [&](milliseconds) { shown.push_back(progress_field(h.screen)); };
  h.run();
  // 1200 sleeps of 50 ms make the 60,000 exactly; the wait then throws before another sleep.
  EXPECT_EQ(h.clock.elapsed(), kLockWait);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Wait lck");
  EXPECT_EQ(shown.back(), "Wait lck");
  EXPECT_EQ(h.disk.get("ERROR.LOG"),
            "*** Keldor *** Execution error # 70\r\n\r\n\r\nLast file opened WP\\WP.LCK\r\n" +
                std::string(66, '-') + "\r\n");
  EXPECT_NE(h.screen.row(12).find("Execution Error # 70  Permission denied"), std::string::npos)
      << h.screen.row(12);
  EXPECT_EQ(h.calls, std::vector<std::string>{"write_pending WP\\WP.LCK"});  // nothing read or stored
  EXPECT_EQ(h.screen.cursor(), (Cursor{3, 4}));
}

TEST(RunFrame, AWaitingRunGoesOnOnceTheLockIsLetGo) {
  for (Program program : {Program::kKeldor, Program::kMirtas}) {
    const bool keldor = program == Program::kKeldor;
    SCOPED_TRACE(keldor ? "keldor" : "mirtas");
    Harness h(program);
    h.disk.put("KELDOR.IN", "line\r\n");
    h.disk.put("PARMS.BB", kParms);
    std::unique_ptr<FileLock> other = h.disk.try_lock("WP.LCK");
    h.clock.on_sleep = [&](milliseconds elapsed) {
      // The lock is let go inside the 600th sleep, and the attempt right after that sleep gets it,
      // so the wait ends at 30,000 ms and no later.
      if (elapsed >= milliseconds(30'000)) other.reset();
    };
    bool held_while_looping = false;
    bool held_while_writing = false;
    std::string progress_in_loop;
    h.watch = [&](wp::Run& run) {
      // The disk refuses a second lock while the run has its own. If the probe did succeed, its
      // handle would die within this expression and leave the lock free again.
      const bool held = run.wp_lock != nullptr && h.disk.try_lock("WP.LCK") == nullptr;
      if (h.calls.back().starts_with("main_loop")) {
        held_while_looping = held;
        progress_in_loop = progress_field(h.screen);
      } else {
        held_while_writing = held;
      }
    };
    h.run("M");
    EXPECT_EQ(h.clock.elapsed(), milliseconds(30'000));
    EXPECT_EQ(h.calls.back(), "screen_summary");
    EXPECT_FALSE(h.disk.exists("ERROR.LOG"));
    EXPECT_TRUE(held_while_looping);
    EXPECT_TRUE(held_while_writing);
    // The field as it was before the wait: keldor's status text, mirtas's nothing.
    EXPECT_EQ(progress_in_loop, keldor ? "Get cfg." : std::string(8, ' '));
    EXPECT_NE(h.disk.try_lock("WP.LCK"), nullptr);  // let go at the end of the run
  }
}

TEST(RunFrame, TheLockIsHeldThroughAStopAndLetGoAfterIt) {
  Harness h(Program::kMirtas);
  h.disk.put("PARMS.BB", "BB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
  h.fail_in_loop = 61;
  bool held_while_writing = false;
  h.watch = [&](wp::Run& run) {
    held_while_writing = run.wp_lock != nullptr && h.disk.try_lock("WP.LCK") == nullptr;
  };
  h.run();
  EXPECT_EQ(h.calls.back(), "write_pending MIRTAS.OUT");
  EXPECT_TRUE(held_while_writing);
  EXPECT_NE(h.disk.try_lock("WP.LCK"), nullptr);
  EXPECT_TRUE(h.clock.elapsed() == milliseconds(0));  // the lock was free: no wait
}

TEST(RunFrame, KeldorThatWaitedForARunThatUsedUpItsInputEndsQuietly) {
  Harness h(Program::kKeldor, {7, 33});
  h.disk.put("KELDOR.IN", "line\r\n");
  h.disk.put("PARMS.BB", kParms);
  std::unique_ptr<FileLock> other = h.disk.try_lock("WP.LCK");
  // The first sleep plays the other run finishing: input used up, lock let go. The next attempt
  // gets the lock, and keldor then finds KELDOR.IN gone and ends before read_state.
  h.clock.on_sleep = [&](milliseconds) {
    h.disk.remove("KELDOR.IN");
    other.reset();
  };
  h.run("M");
  EXPECT_TRUE(h.calls.empty());
  EXPECT_EQ(h.disk.files().size(), 2u);  // PARMS.BB and WP.LCK: no report, no ERROR.LOG
  EXPECT_EQ(h.screen.cursor(), (Cursor{7, 33}));
}

// A disk on which every lock attempt fails with `number`.
struct LockFailsDisk : MemoryDisk {
  explicit LockFailsDisk(int number) : number(number) {}
  // Throws instead of returning nullptr, which would mean that another program holds the lock and
  // start the wait.
  std::unique_ptr<FileLock> try_lock(std::string_view) override { throw RunError(number); }
  int number;
};

// Errors 76 and 70 let the run go on without the lock when no lock file exists; 70 with a lock
// file there, and the other errors listed, stop it.
TEST(RunFrame, ALockFileThatCannotBeMadeLeavesTheRunWithoutTheLock) {
  const struct {
    int number;
    bool lock_file_exists;
    bool stops;
  } cases[] = {
      {err::kPathNotFound, false, false},      // no WP directory
      {err::kPermissionDenied, false, false},  // a WP directory this user may not write
      {err::kPermissionDenied, true, true},    // a lock file this user may not open
      {err::kDeviceIoError, false, true},
      {err::kDiskFull, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.lock_file_exists ? " with a lock file" : ""));
    LockFailsDisk disk(c.number);
    disk.put("PARMS.BB", std::string(";DARVIK_DIR=WP\\\r\n") + kParms);
    disk.put("KELDOR.IN", "");
    // The only difference between the two cases with 70: hold_wp_directory asks whether the lock
    // file exists before it lets the error pass.
    if (c.lock_file_exists) disk.put("WP\\WP.LCK", "");
    MemoryScreen screen;
    const std::vector<std::string> calls = run_keldor_on(disk, screen);
    if (c.stops) {
      EXPECT_EQ(disk.get("ERROR.LOG"),
                "*** Keldor *** Execution error # " + std::to_string(c.number) +
                    "\r\n\r\n\r\nLast file opened WP\\WP.LCK\r\n" + std::string(66, '-') + "\r\n");
    } else {
      EXPECT_FALSE(disk.exists("ERROR.LOG"));
      EXPECT_EQ(calls.back(), "screen_summary");
    }
  }
}

TEST(RunFrame, TheRunHoldingTheLockRemovesTheTemporariesOfKilledRuns) {
  Harness h(Program::kMirtas);
  h.disk.put("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=n0sys\r\nMSG_FILE=m\r\n");
  // Each name misses the rule somewhere: no .new at the end, no bucket or LAST.WPH in front of it,
  // or a place other than the WP directory itself.
  const char* left_alone[] = {"WP\\0A.WP",
                              "WP\\NOTES.TXT",
                              "WP\\.new",
                              "WP\\0A.WP.new.old",
                              "WP\\SUB\\0B.WP.new",
                              "0C.WP.new",
                              "WP\\notes.txt.new",
                              "WP\\MIRTAS.TMP.12.new"};
  for (const char* name : left_alone) h.disk.put(name, "kept");
  // These match: taking off .new, and a number before it if there is one, leaves a *.WP name or,
  // in any case of letters, LAST.WPH.
  const char* killed_runs[] = {"WP\\0A.WP.new", "WP\\0B.WP.4711.new", "WP\\last.wph.new", "WP\\1Z.WP.0.new"};
  for (const char* name : killed_runs) h.disk.put(name, "half");
  h.run();
  for (const char* name : left_alone) EXPECT_EQ(h.disk.get(name), "kept") << name;
  for (const char* name : killed_runs) EXPECT_FALSE(h.disk.exists(name)) << name;
}

}  // namespace
}  // namespace wp
