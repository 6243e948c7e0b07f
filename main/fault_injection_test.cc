// Runs a whole keldor and a whole mirtas scenario in memory once cleanly,
// then once for every file operation N with operation N failing (disk full,
// I/O error, permission denied), and once for every write that the disk
// takes only in part, as a disk that fills up does (with the disk full from
// there on, or not), and checks what must hold after any failure: the run
// ends through the trap with the right error number and last file name,
// every bucket holds whole records (each one its line from before the run or
// the one the clean run wrote), no stored record is lost, SOLVEN.OUT is as
// before or as the clean run left it, every other file ends with a whole
// line, no temporary file is left, and a second run on the same input
// finishes the work.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/run_frame.h"
#include "hdrupdate/mirtas_steps.h"
#include "msgupdate/keldor_steps.h"
#include "platform/file_ops.h"
#include "testsupport/bucket_checks.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "testsupport/message_records.h"
#include "wpdb/update_queue.h"

namespace wp {
namespace {

using Files = std::map<std::string, std::string>;

// One counted file operation of a run, with the last file name that the run
// held when it was made.
struct Operation {
  std::string kind;
  std::string file;
  std::string last_file_name;
};

struct Scenario {
  Program program;
  std::string command_tail;
  Files files;
  // Files (as the program spells them) that the run names before every
  // operation on them, so that a failure there is reported under that name.
  std::set<std::string> named_files;
  // Files whose failures the run passes over and goes on: the listing of
  // the WP directory, looked through for temporaries of killed runs, is one.
  std::set<std::string> ignored_files = {"WP\\"};
};

bool is_bucket(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".WP") == 0;
}

// The file a temporary of this process stands in for, or the name itself.
std::string target_of(const std::string& name) {
  const std::string suffix = temporary_name_for("");
  return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

// What one run left behind.
struct Outcome {
  Files files;
  Cursor cursor;
};

using Fault = FaultyDisk::Fault;

// A way in which an operation fails.
struct Failure {
  int error_number;
  Fault fault;
};

Outcome run_once(const Scenario& scenario, const Files& start, long fail_at, Failure failure,
                 std::vector<Operation>* log = nullptr) {
  MemoryDisk memory;
  for (const auto& [name, content] : start) memory.put(name, content);
  FaultyDisk faulty(memory);
  faulty.fail_at(fail_at, failure.error_number, failure.fault);
  MemoryScreen screen({7, 3});
  FixedClock clock{"04:15:00", "06-01-1994"};
  Platform platform{faulty, screen, clock};
  wp::Run run(scenario.program, platform, scenario.command_tail);
  if (log) {
    faulty.observe([&run, log](std::string_view kind, std::string_view file) {
      log->push_back({std::string(kind), std::string(file), run.last_file_name});
    });
  }
  KeldorSteps keldor;
  MirtasSteps mirtas;
  ProgramSteps& steps = scenario.program == Program::kKeldor ? static_cast<ProgramSteps&>(keldor) : mirtas;
  EXPECT_NO_THROW(run_program(run, steps));
  if (log) {
    EXPECT_EQ(static_cast<long>(log->size()), faulty.operations());
  }
  if (fail_at > 0) {
    EXPECT_TRUE(faulty.fired()) << "operation " << fail_at;
  }
  return {memory.files(), screen.cursor()};
}

// The lines that each record of each bucket may be after a run that
// stopped anywhere: its line from before the run or the one the clean run
// left. Each call is stored at most once per run in the scenarios.
using RecordLines = std::map<std::string, std::map<std::string, std::set<std::string>>>;

RecordLines allowed_lines(const Files& before, const Files& after) {
  RecordLines allowed;
  for (const Files* files : {&before, &after}) {
    for (const auto& [name, content] : *files) {
      if (!is_bucket(name)) continue;
      for (const std::string& line : testing::record_lines(content))
        allowed[name][testing::key_of_line(line)].insert(line);
    }
  }
  return allowed;
}

std::string error_block(Program program, int number, const std::string& last_file) {
  return "*** " + std::string(traits_of(program).name) + " *** Execution error # " + std::to_string(number) +
         "\r\n\r\n\r\nLast file opened " + last_file + "\r\n" + std::string(66, '-') + "\r\n";
}

// The input a stopped run consumed, put back for the second run as README
// says: cat KELDOR.SAV >> KELDOR.IN, then KELDOR.SAV removed.
Files with_input_restored(const Scenario& scenario, Files files) {
  if (scenario.program == Program::kKeldor) {
    files["KELDOR.IN"] += files["KELDOR.SAV"];
    files.erase("KELDOR.SAV");
  }
  files.erase("ERROR.LOG");
  return files;
}

// The record lines of a queue file.
std::vector<std::string> queued_records(const std::string& queue_file) {
  std::vector<std::string> records;
  for (const std::string& line : testing::record_lines(queue_file))
    if (line.starts_with("C~")) records.push_back(line);
  return records;
}

void check_every_failure(const Scenario& scenario) {
  std::vector<Operation> clean_log;
  const Outcome clean = run_once(scenario, scenario.files, 0, {0, Fault::kAtOnce}, &clean_log);
  ASSERT_EQ(clean.files.count("ERROR.LOG"), 0u) << clean.files.at("ERROR.LOG");
  ASSERT_GT(clean_log.size(), 10u);
  const RecordLines allowed = allowed_lines(scenario.files, clean.files);
  // The scenario adds, replaces and meets a full bucket.
  EXPECT_NE(clean.files.at("WP\\5L.WP"), scenario.files.at("WP\\5L.WP"));
  EXPECT_GT(allowed.size(), 2u);  // one bucket is new
  EXPECT_NE(clean.files.at(std::string(traits_of(scenario.program).report_file))
                .find("Your filesize has been exceeded"),
            std::string::npos);

  const Failure failures[] = {
      {61, Fault::kAtOnce},
      {57, Fault::kAtOnce},
      {70, Fault::kAtOnce},
      {61, Fault::kWritesPart},
      {61, Fault::kFillsDisk},
  };
  for (const Failure& failure : failures) {
    const int error_number = failure.error_number;
    for (size_t i = 0; i < clean_log.size(); ++i) {
      const Operation& op = clean_log[i];
      if (failure.fault != Fault::kAtOnce && op.kind != "write") continue;
      const long n = static_cast<long>(i + 1);
      SCOPED_TRACE("operation " + std::to_string(n) + " (" + op.kind + " " + op.file + ") fails with " +
                   std::to_string(error_number) +
                   (failure.fault == Fault::kWritesPart  ? " after part of its bytes"
                    : failure.fault == Fault::kFillsDisk ? ", the disk full from there"
                                                         : ""));
      const Outcome outcome = run_once(scenario, scenario.files, n, failure);
      const Files& files = outcome.files;

      EXPECT_EQ(outcome.cursor, (Cursor{7, 3}));
      // A failure passed over stops nothing, unless the disk stays full:
      // then a later write stops the run.
      const bool passed_over = scenario.ignored_files.count(op.file) > 0;
      const bool ignored = passed_over && failure.fault != Fault::kFillsDisk;
      if (ignored) {
        EXPECT_EQ(files.count("ERROR.LOG"), 0u);
      } else {
        ASSERT_EQ(files.count("ERROR.LOG"), 1u) << "the run went on as if nothing had failed";
        // The operation failed on this file: the block names it. Elsewhere
        // it names the file that the run last set out to open.
        const std::string& last = op.last_file_name;
        if (!passed_over &&
            (scenario.named_files.count(target_of(op.file)) || is_bucket(target_of(op.file)))) {
          EXPECT_EQ(last, target_of(op.file));
        }
        // On a disk that stays full the block cannot be written, and nothing of it is left.
        EXPECT_EQ(
            files.at("ERROR.LOG"),
            failure.fault == Fault::kFillsDisk ? "" : error_block(scenario.program, error_number, last));
      }

      for (const auto& [name, content] : files) {
        EXPECT_FALSE(is_temporary_name(name)) << name << " left behind";
        if (!is_bucket(name)) continue;
        EXPECT_TRUE(testing::whole_records(content)) << name;
        ASSERT_TRUE(allowed.count(name)) << name << " was never written by the clean run";
        std::set<std::string> keys;
        for (const std::string& line : testing::record_lines(content)) {
          const std::string key = testing::key_of_line(line);
          EXPECT_TRUE(keys.insert(key).second) << key << " twice in " << name;
          EXPECT_TRUE(allowed.at(name).count(key) && allowed.at(name).at(key).count(line))
              << name << " holds a line of no run: " << line;
        }
      }
      for (const auto& [name, content] : scenario.files) {
        if (!is_bucket(name)) continue;
        ASSERT_TRUE(files.count(name)) << name << " is gone";
        const std::set<std::string> keys = testing::record_keys(files.at(name));
        for (const std::string& key : testing::record_keys(content)) {
          EXPECT_TRUE(keys.count(key)) << key << " lost from " << name;
        }
      }
      // A stopped keldor kept its input in KELDOR.SAV, or where it was when
      // the disk was full.
      const bool disk_stays_full = failure.fault == Fault::kFillsDisk;
      if (scenario.program == Program::kKeldor) {
        const std::string& input = scenario.files.at("KELDOR.IN");
        const bool stopped = !ignored;
        EXPECT_EQ(files.count("KELDOR.IN") ? files.at("KELDOR.IN") : "", disk_stays_full ? input : "");
        EXPECT_EQ(files.count("KELDOR.SAV") ? files.at("KELDOR.SAV") : "",
                  stopped && !disk_stays_full ? input : "");
      }
      // The queue file holds whole messages of record lines that the clean
      // run queued too: every one it held, no call twice, and every change
      // that reached a bucket, also when the run stopped, unless writing the
      // queue was what failed or the disk stayed full.
      ASSERT_EQ(files.count("SOLVEN.OUT"), 1u);
      const std::string& queue_file = files.at("SOLVEN.OUT");
      EXPECT_TRUE(queue_file.ends_with("/EX\r\n")) << queue_file;
      const std::vector<std::string> clean_queued = queued_records(clean.files.at("SOLVEN.OUT"));
      std::set<std::string> queued;
      for (const std::string& line : queued_records(queue_file)) {
        EXPECT_NE(std::find(clean_queued.begin(), clean_queued.end(), line), clean_queued.end())
            << line << " queued by no clean run";
        EXPECT_TRUE(queued.insert(testing::key_of_line(line)).second) << line << " queued twice";
        queued.insert(line);
      }
      for (const std::string& line : queued_records(scenario.files.at("SOLVEN.OUT")))
        EXPECT_TRUE(queued.count(line)) << line << " lost from the queue";
      if (op.file != kQueueFile && op.file != kQueueWorkFile && !disk_stays_full) {
        for (const auto& [name, content] : files) {
          if (!is_bucket(name)) continue;
          const std::vector<std::string> old_lines = scenario.files.count(name)
                                                         ? testing::record_lines(scenario.files.at(name))
                                                         : std::vector<std::string>{};
          for (const std::string& line : testing::record_lines(content))
            if (std::find(old_lines.begin(), old_lines.end(), line) == old_lines.end()) {
              EXPECT_TRUE(queued.count(line)) << line << " stored but not queued";
            }
        }
      }
      // The files the run appends to end with a whole line.
      for (const std::string& name : {std::string(traits_of(scenario.program).report_file),
                                      std::string("ERROR.LOG"),
                                      std::string("KELDOR.SAV")}) {
        if (!files.count(name)) continue;
        const std::string& content = files.at(name);
        EXPECT_TRUE(content.empty() || content.ends_with("\r\n")) << name << " ends in part of a line:\n"
                                                                  << content;
      }
      if (scenario.files.count("WP\\LAST.WPH") && !ignored) {
        const std::string& kept = files.at("WP\\LAST.WPH");
        EXPECT_TRUE(kept == scenario.files.at("WP\\LAST.WPH") || kept == clean.files.at("WP\\LAST.WPH"))
            << kept;
      }

      // The next run on the same input leaves the database as the clean run
      // did (after a passed-over failure the run has already gone its own way).
      if (ignored) continue;
      const Files again =
          run_once(scenario, with_input_restored(scenario, files), 0, {0, Fault::kAtOnce}).files;
      EXPECT_EQ(again.count("ERROR.LOG"), 0u);
      for (const auto& [name, content] : clean.files) {
        if (is_bucket(name)) {
          EXPECT_EQ(again.count(name) ? again.at(name) : "<missing>", content) << name;
        }
      }
    }
  }
}

// Buckets of file type L with a size limit of 400: 5L.WP holds two records,
// 1W.WP is over the limit.
Files database() {
  std::string full;
  for (const char* call : {"K0AAW", "K0BAW", "K0CAW", "K0DAW", "K0EAW", "K0FAW", "K0GAW"})
    full += "C~" + std::string(call) + " Q~K0BBS.#NCA.CA.USA.NA O~930101 N~Sam Z~94000 L~Anytown\r\n";
  return {
      {"WP\\5L.WP",
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 E~931231 N~Jane Z~94000 L~Anytown CA\r\n"
       "C~K1ALL Q~K1BBS O~930101\r\n"},
      {"WP\\1W.WP", full},
      {"WP\\UPDATE.NOT", "K9BAD\r\n"},
      {"WP\\WP.LCK", ""},
      {"SOLVEN.OUT",
       "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\nC~K5OLD Q~K5BBS.#STX.TX.USA.NA O~930101\r\n/EX\r\n"},
  };
}

TEST(FaultInjection, KeldorSurvivesEveryFailingFileOperation) {
  Scenario scenario{Program::kKeldor, "M", database(), {"PARMS.BB", "WP\\WP.LCK"}};
  scenario.files["PARMS.BB"] =
      ";DARVIK_DIR=WP\\\r\n;WP_FILE_TYPE=L\r\n;WP_FILE_SIZE=400\r\nBB_SIGN=N0SYS\r\n"
      "H_LOOKUP_FILE=ROUTES.TXT\r\nMSG_FILE=MSGS.DAT\r\nMSG_DIR=MSGS\\\r\n";
  scenario.files["ROUTES.TXT"] = "N0BBS .#NCA.CA.USA.NA\r\nW1BBS.#EMA.MA.USA.NA\r\n";
  scenario.files["KELDOR.IN"] =
      "SP WP @ WW < N0BBS\r\nWP update from N0BBS\r\n"
      "On 940101 N0CALL/U @ N0BBS zip 94000 Jane Anytown\r\n"
      "W1ALL UPDATE Expires 941231 QTH W1BBS Name Bob Zip 02100 On 940101\r\n"
      "On 940101 K2NEW/U @ K2BBS.#WNY.NY.USA.NA zip 14000 Ann Buffalo NY\r\n"
      "On 940101 N0CAAW @ N0BBS zip ? ? ?\r\n"
      "On 940101 K9BAD @ N0BBS zip 1 X Y\r\n"
      "On 940102 K1ALL @ K1BBS zip 11000 Al Town\r\n";
  check_every_failure(scenario);
}

TEST(FaultInjection, MirtasSurvivesEveryFailingFileOperation) {
  using testing::TestMessage;
  Scenario scenario{Program::kMirtas,
                    "M DV",
                    database(),
                    {"PARMS.BB", "WP\\WP.LCK", "MIRTAS.TMP", "WP\\LAST.WPH"},
                    // A failed copy of the message file goes unreported.
                    {"WP\\", "MSGS\\MSGS.DAT", temporary_name_for("MIRTAS.TMP")}};
  scenario.files["PARMS.BB"] =
      ";DARVIK_DIR=WP\\\r\n;WP_FILE_TYPE=L\r\n;WP_FILE_SIZE=400\r\nBB_SIGN=N0SYS\r\nMSG_FILE=MSGS\\MSGS."
      "DAT\r\n";
  scenario.files["WP\\LAST.WPH"] = " 1000\r\n 0\r\n";
  scenario.files["MIRTAS.OUT"] = "an old report\r\n";
  constexpr int32_t k940315 = 208267200;
  scenario.files["MSGS\\MSGS.DAT"] = testing::message_file({
      {999, "K7OLD", "K7BBS", "#WWA.WA.USA.NA", k940315},  // seen before: ends the scan
      {1001, "N0CALL", "N0XBBS", "#EMA.MA.USA.NA", k940315},
      {1002, "W1ALL", "W1BBS", "#EMA.MA.USA.NA", k940315},
      {1003, "K2NW-3", "K2BBS", "#WNY.NY.USA.NA", k940315},
      {1004, "N0CAAW", "N0BBS", "#NCA.CA.USA.NA", k940315},  // its bucket is over the limit
      {1005, "K9BAD", "N0BBS", "#NCA.CA.USA.NA", k940315},   // excluded
      {1006, "N0SYS", "N0BBS", "#NCA.CA.USA.NA", k940315},   // the sysop
      {1007, "K3PART", "K3BBS", "", k940315},                // partial
      {1008, "K1ALL", "K1BBS", "#NEN.ME.USA.NA", k940315},
      {400, "K4LOW", "K4BBS", "#SFL.FL.USA.NA", k940315},  // numbered too low to count
  });
  check_every_failure(scenario);
}

}  // namespace
}  // namespace wp
