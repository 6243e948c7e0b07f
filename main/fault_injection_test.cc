// Runs a whole keldor and a whole mirtas scenario in memory once cleanly,
// then once for every file operation N with operation N failing (disk full,
// I/O error, permission denied), and checks what must hold after any
// failure: the run ends through the trap with the right error number and
// last file name, every bucket holds whole records (each one its line from
// before the run or the one the clean run wrote), no stored record is lost,
// no temporary file is left, and a second run on the same input finishes
// the work.

#include <gtest/gtest.h>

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
  // Files whose failures the run passes over and goes on.
  std::set<std::string> ignored_files = {};
};

bool is_bucket(const std::string& name) {
  return name.size() > 3 && name.compare(name.size() - 3, 3, ".WP") == 0;
}

bool is_temporary(const std::string& name) {
  const std::string suffix = temporary_name_for("");
  return name.size() > suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file a temporary stands in for, or the name itself.
std::string target_of(const std::string& name) {
  return is_temporary(name) ? name.substr(0, name.size() - temporary_name_for("").size()) : name;
}

// What one run left behind.
struct Outcome {
  Files files;
  Cursor cursor;
};

Outcome run_once(const Scenario& scenario, const Files& start, long fail_at, int error_number,
                 std::vector<Operation>* log = nullptr) {
  MemoryDisk memory;
  for (const auto& [name, content] : start) memory.put(name, content);
  FaultyDisk faulty(memory);
  faulty.fail_at(fail_at, error_number);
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

// The input a stopped run consumed, put back for the second run.
Files with_input_restored(const Scenario& scenario, Files files) {
  if (scenario.program == Program::kKeldor) files["KELDOR.IN"] = scenario.files.at("KELDOR.IN");
  files.erase("ERROR.LOG");
  return files;
}

void check_every_failure(const Scenario& scenario) {
  std::vector<Operation> clean_log;
  const Outcome clean = run_once(scenario, scenario.files, 0, 0, &clean_log);
  ASSERT_EQ(clean.files.count("ERROR.LOG"), 0u) << clean.files.at("ERROR.LOG");
  ASSERT_GT(clean_log.size(), 10u);
  const RecordLines allowed = allowed_lines(scenario.files, clean.files);
  // The scenario adds, replaces and meets a full bucket.
  EXPECT_NE(clean.files.at("WP\\5L.WP"), scenario.files.at("WP\\5L.WP"));
  EXPECT_GT(allowed.size(), 2u);  // one bucket is new
  EXPECT_NE(clean.files.at(std::string(traits_of(scenario.program).report_file)).find("Your filesize has been exceeded"),
            std::string::npos);

  for (int error_number : {61, 57, 70}) {
    for (size_t i = 0; i < clean_log.size(); ++i) {
      const Operation& op = clean_log[i];
      const long n = static_cast<long>(i + 1);
      SCOPED_TRACE("operation " + std::to_string(n) + " (" + op.kind + " " + op.file + ") fails with " +
                   std::to_string(error_number));
      const Outcome outcome = run_once(scenario, scenario.files, n, error_number);
      const Files& files = outcome.files;

      EXPECT_EQ(outcome.cursor, (Cursor{7, 3}));
      const bool ignored = scenario.ignored_files.count(op.file) > 0;
      if (ignored) {
        EXPECT_EQ(files.count("ERROR.LOG"), 0u);
      } else {
        ASSERT_EQ(files.count("ERROR.LOG"), 1u) << "the run went on as if nothing had failed";
        // The operation failed on this file: the block names it. Elsewhere
        // it names the file that the run last set out to open.
        const std::string& last = op.last_file_name;
        if (scenario.named_files.count(target_of(op.file)) || is_bucket(target_of(op.file))) {
          EXPECT_EQ(last, target_of(op.file));
        }
        EXPECT_EQ(files.at("ERROR.LOG"), error_block(scenario.program, error_number, last));
      }

      for (const auto& [name, content] : files) {
        EXPECT_FALSE(is_temporary(name)) << name << " left behind";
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
      if (scenario.program == Program::kKeldor) {
        EXPECT_EQ(files.count("KELDOR.IN"), 0u);
      }
      // The queue file keeps what earlier runs queued and ends with a whole line.
      ASSERT_EQ(files.count("SOLVEN.OUT"), 1u);
      const std::string& queue_file = files.at("SOLVEN.OUT");
      EXPECT_EQ(queue_file.substr(queue_file.size() - 2), "\r\n");
      EXPECT_NE(queue_file.find("C~K5OLD "), std::string::npos);
      if (scenario.files.count("WP\\LAST.WPH") && !ignored) {
        const std::string& kept = files.at("WP\\LAST.WPH");
        EXPECT_TRUE(kept == scenario.files.at("WP\\LAST.WPH") || kept == clean.files.at("WP\\LAST.WPH")) << kept;
      }

      // The next run on the same input leaves the database as the clean run
      // did (after a passed-over failure the run has already gone its own way).
      if (ignored) continue;
      const Files again = run_once(scenario, with_input_restored(scenario, files), 0, 0).files;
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
      {"SOLVEN.OUT", "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\nC~K5OLD Q~K5BBS.#STX.TX.USA.NA O~930101\r\n/EX\r\n"},
  };
}

TEST(FaultInjection, KeldorSurvivesEveryFailingFileOperation) {
  Scenario scenario{Program::kKeldor, "M", database(), {"PARMS.BB"}};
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
  Scenario scenario{Program::kMirtas, "M DV", database(),
                    {"PARMS.BB", "MIRTAS.TMP", "WP\\LAST.WPH"},
                    // A failed copy of the message file goes unreported.
                    {"MSGS\\MSGS.DAT", temporary_name_for("MIRTAS.TMP")}};
  scenario.files["PARMS.BB"] =
      ";DARVIK_DIR=WP\\\r\n;WP_FILE_TYPE=L\r\n;WP_FILE_SIZE=400\r\nBB_SIGN=N0SYS\r\nMSG_FILE=MSGS\\MSGS.DAT\r\n";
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
