// Runs the built programs on scratch host directories where a run stops on
// an error, and checks what the stop leaves: the run stops at the record
// that meets a bucket it cannot use, the changes stored before it are
// written and queued, nothing after it is, and keldor keeps its input in
// KELDOR.SAV.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/host_dir.h"
#include "testsupport/message_records.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::HostDir;
using testing::run_program_in;

std::string error_block(const char* program, int number, const std::string& last_file) {
  return "*** " + std::string(program) + " *** Execution error # " + std::to_string(number) +
         "\r\n\r\n\r\nLast file opened " + last_file + "\r\n" + std::string(66, '-') + "\r\n";
}

// How often `text` holds `part`.
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

const std::string kN0call = "N0CALL Expires 1 QTH N0BBS On 930601\r\n";
const std::string kW1aw = "W1AW Expires 1 QTH N0BBS On 930601\r\n";
const std::string kK6abc = "K6ABC Expires 1 QTH N0BBS On 930601\r\n";

TEST(StoppedRuns, KeldorStopsAtTheRecordWhoseBucketCannotBeUsed) {
  struct Case {
    const char* what;
    const char* wp_dir;     // as PARMS.BB names it
    bool directory_for_0l;  // WP/0L.WP is a directory
    std::string input;
    int error;
    const char* last_file;
    std::vector<std::string> buckets;  // the bucket files of WP/ afterwards
    std::string queued;                // the record lines SOLVEN.OUT holds
  } cases[] = {
      {"a directory in place of the first bucket", "WP\\", true, kN0call + kW1aw, 75, "WP\\0L.WP", {}, ""},
      {"the WP directory is missing", "NOWP\\", false, kN0call + kK6abc, 76, "NOWP\\0L.WP", {}, ""},
      {"records stored before stay and are queued",
       "WP\\",
       true,
       kW1aw + kN0call + kK6abc,
       75,
       "WP\\0L.WP",
       {"0W.WP"},
       "C~W1AW Q~N0BBS O~930601 E~1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDir host;
    host.write("PARMS.BB", ";DARVIK_DIR=" + std::string(c.wp_dir) + "\r\nBB_SIGN=N0SYS\r\n");
    if (c.wp_dir == std::string("WP\\")) fs::create_directories(host.file("WP"));
    if (c.directory_for_0l) fs::create_directory(host.file("WP/0L.WP"));
    host.write("KELDOR.IN", c.input);

    auto result = run_program_in(KELDOR_PATH, host.path(), {"M"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(host.read("ERROR.LOG"), error_block("Keldor", c.error, c.last_file));
    if (host.exists("WP")) {
      std::vector<std::string> files = c.buckets;
      files.push_back("WP.LCK");
      EXPECT_EQ(host.files("WP"), files);
      for (const std::string& bucket : c.buckets) EXPECT_EQ(host.read("WP/" + bucket), c.queued);
    }
    EXPECT_FALSE(host.exists("NOWP"));
    if (c.queued.empty()) {
      EXPECT_FALSE(host.exists("SOLVEN.OUT"));
    } else {
      EXPECT_EQ(occurrences(host.read("SOLVEN.OUT"), c.queued), 1u);
    }
    EXPECT_FALSE(host.exists("KELDOR.IN"));
    EXPECT_EQ(host.read("KELDOR.SAV"), c.input);
  }
}

TEST(StoppedRuns, MirtasStopsTheScanAtTheHeaderWhoseBucketIsADirectory) {
  constexpr int32_t k940315 = 208267200;
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\nMSG_FILE=MAIL.DAT\r\n");
  host.write("WP/LAST.WPH", " 1000\r\n 0\r\n");
  fs::create_directory(host.file("WP/0L.WP"));
  // The scan goes from the newest message back: K6ABC, then N0CALL, whose
  // bucket is a directory, then W1AW.
  host.write("MAIL.DAT",
             testing::message_file({
                 {1001, "W1AW", "W1BBS", "#EMA.MA.USA.NA", k940315},
                 {1002, "N0CALL", "N0BBS", "#NCA.CA.USA.NA", k940315},
                 {1003, "K6ABC", "K6BBS", "#SCA.CA.USA.NA", k940315},
             }));
  auto result = run_program_in(MIRTAS_PATH, host.path(), {"M"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, "Execution Error # 75  Path/File access error\n");
  EXPECT_EQ(host.read("ERROR.LOG"), error_block("Mirtas", 75, "WP\\0L.WP"));
  const std::string k6abc = "C~K6ABC Q~K6BBS.#SCA.CA.USA.NA O~940315\r\n";
  EXPECT_EQ(host.files("WP"), (std::vector<std::string>{"0C.WP", "LAST.WPH", "WP.LCK"}));
  EXPECT_EQ(host.read("WP/0C.WP"), k6abc);
  EXPECT_EQ(host.read("WP/LAST.WPH"), " 1000\r\n 0\r\n");  // the next run reads the same messages
  EXPECT_EQ(occurrences(host.read("SOLVEN.OUT"), k6abc), 1u);
  EXPECT_FALSE(host.exists("KELDOR.SAV"));
}

TEST(StoppedRuns, KeldorSavKeepsWhatEveryStoppedRunReadsOfItsInput) {
  HostDir host;
  host.write("KELDOR.SAV", "kept before\r\n");
  // No PARMS.BB: each run stops at once. The bytes a run reads are kept as
  // they are; what follows the end mark is no input, and a batch whose last
  // line has no line end gets one before the next, so that fed back, no
  // batch ends the file early or runs into the next.
  const struct {
    std::string input;
    std::string kept;
  } inputs[] = {
      {"On 930601 N0CALL @ N0BBS zip 94000 Jane\r\n", "On 930601 N0CALL @ N0BBS zip 94000 Jane\r\n"},
      {"LF alone\nNUL\0byte \xfb\x1a after the end mark"s, "LF alone\nNUL\0byte \xfb"s},
      {"W1AW Expires 1 QTH N0BBS On 930601\x1a", "\r\nW1AW Expires 1 QTH N0BBS On 930601"},
      {"\x1aonly after the mark", ""},
      {"K6ABC Expires 1 QTH N0BBS On 930601\n", "\r\nK6ABC Expires 1 QTH N0BBS On 930601\n"},
  };
  std::string kept = "kept before\r\n";
  for (const auto& input : inputs) {
    host.write("KELDOR.IN", input.input);
    run_program_in(KELDOR_PATH, host.path());
    kept += input.kept;
    EXPECT_FALSE(host.exists("KELDOR.IN"));
    EXPECT_EQ(host.read("KELDOR.SAV"), kept);
  }
}

TEST(StoppedRuns, KeldorKeepsItsInputWhenKeldorSavCannotTakeIt) {
  HostDir host;
  fs::create_directory(host.file("KELDOR.SAV"));
  host.write("KELDOR.IN", kN0call);
  run_program_in(KELDOR_PATH, host.path());
  EXPECT_EQ(host.read("ERROR.LOG"), error_block("Keldor", 53, "PARMS.BB"));
  EXPECT_EQ(host.read("KELDOR.IN"), kN0call);
}

TEST(StoppedRuns, KeldorSavFedBackStoresWhatTheStoppedRunsMissed) {
  // Two batches stopped by a wrong WP directory, fed back as README says,
  // store what one run of both batches on a right PARMS.BB stores.
  HostDir stopped;
  HostDir straight;
  const std::string parms = ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\n";
  fs::create_directories(stopped.file("WP"));
  stopped.write("PARMS.BB", ";DARVIK_DIR=WRONG\\\r\nBB_SIGN=N0SYS\r\n");
  // The first batch as a DOS host may write it: its last line without a line
  // end, then the end mark.
  for (const std::string& batch : {kN0call + "W1AW Expires 1 QTH N0BBS On 930601\x1a", kK6abc}) {
    stopped.write("KELDOR.IN", batch);
    run_program_in(KELDOR_PATH, stopped.path(), {"M"});
  }
  EXPECT_FALSE(stopped.exists("KELDOR.IN"));
  stopped.write("PARMS.BB", parms);
  stopped.write("KELDOR.IN", stopped.read("KELDOR.SAV"));  // cat KELDOR.SAV >> KELDOR.IN
  fs::remove(stopped.file("KELDOR.SAV"));
  run_program_in(KELDOR_PATH, stopped.path(), {"M"});

  fs::create_directories(straight.file("WP"));
  straight.write("PARMS.BB", parms);
  straight.write("KELDOR.IN", kN0call + kW1aw + kK6abc);
  run_program_in(KELDOR_PATH, straight.path(), {"M"});

  EXPECT_EQ(stopped.files("WP"), (std::vector<std::string>{"0C.WP", "0L.WP", "0W.WP", "WP.LCK"}));
  for (const std::string& bucket : straight.files("WP"))
    EXPECT_EQ(stopped.read("WP/" + bucket), straight.read("WP/" + bucket)) << bucket;
  EXPECT_EQ(stopped.files("WP"), straight.files("WP"));
  EXPECT_EQ(stopped.read("SOLVEN.OUT"), straight.read("SOLVEN.OUT"));
  EXPECT_FALSE(stopped.exists("KELDOR.SAV"));  // a run that ends normally keeps nothing
}

TEST(StoppedRuns, AStopWhileSolvenOutIsWrittenQueuesNothingTwice) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\n");
  host.write("SOLVEN.OUT", "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\nC~K5OLD Q~K5BBS O~930101\r\n/EX\r\n");
  fs::create_directories(host.file("WP"));
  fs::create_directory(host.file("SOLVEN.TMP"));  // the queue file cannot be written anew
  host.write("KELDOR.IN", kN0call);
  auto result = run_program_in(KELDOR_PATH, host.path(), {"M"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(host.exists("ERROR.LOG"));
  EXPECT_EQ(host.read("WP/0L.WP"), "C~N0CALL Q~N0BBS O~930601 E~1\r\n");
  const std::string queued = host.read("SOLVEN.OUT");
  EXPECT_EQ(occurrences(queued, "C~K5OLD Q~K5BBS O~930101\r\n"), 1u);
  EXPECT_LE(occurrences(queued, "C~N0CALL Q~N0BBS O~930601 E~1\r\n"), 1u);
}

}  // namespace
}  // namespace wp
