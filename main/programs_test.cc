// Runs the built programs on scratch host directories.

#include <gtest/gtest.h>

#include <map>

#include "testsupport/host_dir.h"
#include "testsupport/message_records.h"

namespace wp {
namespace {

using testing::host_content;
using testing::HostDir;
using testing::run_program_in;

// The last line of an ERROR.LOG block is 66 dashes. The tests compare whole blocks, so the count
// must match exactly.
const std::string kDashes(66, '-');

TEST(Programs, KeldorWithoutInputDoesNothing) {
  HostDir host;
  host.write("PARMS.BB", "BB_SIGN=N0SYS\r\n");
  auto result = run_program_in(KELDOR_PATH, host.path(), {"M"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, "");
  // The exact listing also rules out a log, a report or a lock file created by the run.
  EXPECT_EQ(host.files(), (std::vector<std::string>{"PARMS.BB"}));
}

TEST(Programs, MissingParmsStopsEveryRunWithALogBlock) {
  HostDir host;
  std::string block =
      "*** Keldor *** Execution error # 53\r\n\r\n\r\nLast file opened PARMS.BB\r\n" + kDashes + "\r\n";
  // The second pass shows that the log grows by one block per run instead of being replaced.
  // KELDOR.IN is written inside the loop because each stopped run takes it away.
  for (int run = 1; run <= 2; ++run) {
    host.write("KELDOR.IN", "On 930601 N0CALL/U @ N0BBS zip 94000 Jane Anytown\r\n");
    auto result = run_program_in(KELDOR_PATH, host.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output, "Execution Error # 53  File NOT found   { PARMS.BB }\n");
    EXPECT_FALSE(host.exists("KELDOR.IN"));
    std::string expected;
    for (int i = 0; i < run; ++i) expected += block;
    EXPECT_EQ(host.read("ERROR.LOG"), expected);
  }
  auto result = run_program_in(MIRTAS_PATH, host.path());
  EXPECT_EQ(result.exit_status, 0);
  // Skips the two Keldor blocks, so what remains must be exactly one Mirtas block appended to the
  // same log.
  EXPECT_EQ(
      host.read("ERROR.LOG").substr(2 * block.size()),
      "*** Mirtas *** Execution error # 53\r\n\r\n\r\nLast file opened PARMS.BB\r\n" + kDashes + "\r\n");
}

TEST(Programs, KeldorWithEmptyInputReportsZeroCounts) {
  HostDir host;
  // The sign is in lower case here, while the report header below expects N0SYS: the run turns it
  // into capitals.
  host.write("PARMS.BB", "BB_SIGN=n0sys\r\n;DARVIK_DIR=wp\\\r\n");
  host.write("KELDOR.IN", "");
  auto result = run_program_in(KELDOR_PATH, host.path());
  EXPECT_EQ(result.exit_status, 0);
  // The status line, with the mark byte shown as its UTF-8 glyph.
  ASSERT_EQ(result.output.size(),
            std::string("SRV>:Keldor at (hh:mm:ss) \u221a 0 msgs. 0 updates 0 added\n").size());
  EXPECT_EQ(result.output.substr(0, 16), "SRV>:Keldor at (");
  // The eight characters from 16 to 23 are the time of day, which differs from run to run. They
  // are covered by the size check alone.
  EXPECT_EQ(result.output.substr(24), ") \u221a 0 msgs. 0 updates 0 added\n");
  EXPECT_FALSE(host.exists("KELDOR.IN"));
  // Header (44 bytes) and the 81-byte first summary line: the report stays.
  std::string report = host.read("KELDOR.OUT");
  std::string header = "SP N0SYS < N0SYS\r\nKeldor update report >\r\n\r\n";
  ASSERT_EQ(report.size(), header.size() + 81);
  EXPECT_EQ(report.substr(0, header.size()), header);
  std::string line = report.substr(header.size());
  // The text before the time takes 11 characters and the time 8, so the rest of the line starts at
  // 19.
  EXPECT_EQ(line.substr(0, 11), "Keldor at (");
  // The counts take 31 characters and the padding 40, more than the line can hold. The cut to 60
  // leaves 29 spaces, and 19 + 60 + 2 for the line end gives the 81 bytes checked above.
  std::string counts = ") \xfb 0 msg(s). 0 updates 0 added" + std::string(40, ' ');
  EXPECT_EQ(line.substr(19), counts.substr(0, 79 - 19) + "\r\n");  // cut to 79 characters
}

TEST(Programs, ShortReportIsRemoved) {
  HostDir host;
  // A sign of two letters makes the header 6 bytes shorter than N0SYS does, 38 instead of 44. The
  // report then has 119 bytes and goes, where the one of 125 bytes in the test before stays.
  host.write("PARMS.BB", "BB_SIGN=ab\r\n");
  host.write("KELDOR.IN", "nothing to see\r\n");
  run_program_in(KELDOR_PATH, host.path());
  EXPECT_FALSE(host.exists("KELDOR.OUT"));  // 38 + 81 bytes
}

TEST(Programs, HelpAndVersionTouchNothing) {
  HostDir host;
  host.write("KELDOR.IN", "x\r\n");
  for (const char* program : {KELDOR_PATH, MIRTAS_PATH}) {
    for (const char* flag : {"--help", "-h", "/?", "--version"}) {
      auto result = run_program_in(program, host.path(), {flag});
      EXPECT_EQ(result.exit_status, 0);
      EXPECT_FALSE(result.output.empty()) << flag;
    }
  }
  // There is no PARMS.BB, so a run that really started would leave an ERROR.LOG, and keldor would
  // also remove KELDOR.IN.
  EXPECT_EQ(host.files(), (std::vector<std::string>{"KELDOR.IN"}));
}

TEST(Programs, AnOptionOtherThanHelpOrVersionIsRefusedAndTouchesNothing) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    const char* usage;
  };
  const Case cases[] = {
      {KELDOR_PATH, {"--dry-run"}, "usage: keldor"},
      {MIRTAS_PATH, {"--dry-run"}, "usage: mirtas"},
      {KELDOR_PATH, {"--verbose", "M"}, "usage: keldor"},
      {MIRTAS_PATH, {"--help", "M"}, "usage: mirtas"},  // --help only alone
      {MIRTAS_PATH, {"--"}, "usage: mirtas"},
      {KELDOR_PATH, {"", "--dry-run"}, "usage: keldor"},  // the first word after spaces
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments.front());
    // A host where either program, once started, would change files: keldor
    // stores and deletes KELDOR.IN, mirtas stores the new message and moves
    // LAST.WPH on, and both write reports.
    HostDir host;
    host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\nMSG_FILE=MAIL.DAT\r\n");
    host.write("KELDOR.IN", "On 940101 N0CALL/U @ N0BBS zip 94000 Jane Anytown\r\n");
    // The stored number 1000 lies just below message 1001 in MAIL.DAT, which makes that message
    // new to mirtas.
    host.write("WP/LAST.WPH", " 1000\r\n 0\r\n");
    host.write("MAIL.DAT", testing::message_file({{1001, "W1ALL", "W1BBS", "#EMA.MA.USA.NA", 208267200}}));
    const auto before = host_content(host);

    auto result = run_program_in(c.program, host.path(), c.arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.output.find(c.usage), std::string::npos) << result.output;
    // With standard error thrown away nothing is left: the usage went there.
    std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" 2>/dev/null", c.program};
    // After -c and its command, sh takes the next word as $0 and the others as "$@". The quotes
    // keep an empty argument as a word of its own, which the last case depends on.
    shell.insert(shell.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(run_program_in("/bin/sh", host.path(), shell).output, "");
    EXPECT_EQ(host_content(host), before);
  }
}

TEST(Programs, AnOptionLaterInTheTailIsReadAsLetters) {
  // Only the first word decides: "A --x" starts an ordinary run.
  HostDir host;
  host.write("PARMS.BB", "BB_SIGN=N0SYS\r\n");
  host.write("KELDOR.IN", "");
  auto result = run_program_in(KELDOR_PATH, host.path(), {"A", "--x"});
  EXPECT_EQ(result.exit_status, 0);
  // A refused start would leave the input in place, so its absence shows that the run took place.
  EXPECT_FALSE(host.exists("KELDOR.IN"));
}

TEST(Programs, ARunRemovesWhatKilledRunsLeftInTheWpDirectory) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\n");
  host.write("KELDOR.IN", "On 940101 N0CALL/U @ N0BBS.#NCA zip 94000 Jane Anytown\r\n");
  host.write("WP/0l.wp", "C~K0ALL Q~K0BBS O~930101\r\n");  // stored in another letter case
  // The leftovers cover a name without a number, one with a number in the other letter case, and
  // one of LAST.WPH instead of a bucket.
  for (const char* name : {"0l.wp.new", "0L.WP.31337.new", "LAST.WPH.12.new"})
    host.write(std::string("WP/") + name, "C~K0");
  host.write("WP/notes.txt", "the sysop's");
  auto result = run_program_in(KELDOR_PATH, host.path());
  EXPECT_NE(result.output.find("1 added"), std::string::npos) << result.output;
  // The foreign file stays, WP.LCK comes from the run itself, and no second bucket 0L.WP appears
  // beside 0l.wp.
  EXPECT_EQ(host.files("WP"), (std::vector<std::string>{"0l.wp", "WP.LCK", "notes.txt"}));
  EXPECT_EQ(host.read("WP/0l.wp"),
            "C~K0ALL Q~K0BBS O~930101\r\nC~N0CALL Q~N0BBS.#NCA O~940101 N~Jane Z~94000 L~Anytown\r\n");
}

}  // namespace
}  // namespace wp
