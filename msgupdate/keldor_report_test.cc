/*
 * Checks the exact text of keldor's two closing summaries, one for the report and one for the
 * screen. Each test puts counts and call lists straight into the results of a fresh run, with no
 * input read, and compares what the summary functions return. The fixed clock makes the time in
 * the text predictable.
 */
#include "msgupdate/keldor_report.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

// A keldor run whose clock says 12:34:56, for the summary texts.
struct SummaryRun {
  // Declaration order matters: platform is built from the three members before it, and run from
  // platform.
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:34:56", "12-23-2026"};
  Platform platform{disk, screen, clock};
  Run run{Program::kKeldor, platform, ""};
};

const std::string kMarkText(1, kMark);

TEST(KeldorReport, WithNothingDoneIsOneLineOf79) {
  SummaryRun s;
  std::string line = "Keldor at (12:34:56) " + kMarkText + " 0 msg(s). 0 updates 0 added ";
  // The text is 51 characters: 21 before the mark, the mark itself and 29 after it. So 28 spaces
  // fill it to 79.
  EXPECT_EQ(keldor_report_summary(s.run), line + std::string(79 - line.size(), ' ') + "\r\n");
}

TEST(KeldorReport, ListsUpdatedAndAddedCalls) {
  SummaryRun s;
  Results& r = s.run.results;
  r.message_count = 3;
  r.updated = 2;
  r.updated_calls.text = " :N0CALL :N1CALL";
  r.added = 1;
  r.added_calls.text = " :N2CALL";
  std::string first = "Keldor at (12:34:56) " + kMarkText + " 3 msg(s). 2 updates 1 added ";
  EXPECT_EQ(keldor_report_summary(s.run),
            first + std::string(79 - first.size(), ' ') +
                "\r\n"
                "Keldor Updated 2  files from Wpage msgs.\r\n"
                " :N0CALL :N1CALL\r\n"
                "Keldor added  1 files from Wpage msgs.\r\n"
                " :N2CALL\r\n");
}

TEST(KeldorReport, TenUpdatedCallsAreFollowedByAnEmptyLine) {
  SummaryRun s;
  Results& r = s.run.results;
  r.updated = 10;
  for (int i = 0; i < 10; ++i) r.updated_calls.text += " :N" + std::to_string(i) + "CALL";
  // The list of ten brings its own CR LF, and the summary adds another after it, which makes the
  // empty line.
  r.updated_calls.text += "\r\n";
  std::string summary = keldor_report_summary(s.run);
  std::string tail = "Keldor Updated 10  files from Wpage msgs.\r\n" + r.updated_calls.text + "\r\n";
  ASSERT_GE(summary.size(), tail.size());
  // The summary ends with the updated calls: with no call added, the section for added calls is
  // left out.
  EXPECT_EQ(summary.substr(summary.size() - tail.size()), tail);
  EXPECT_EQ(summary.find("added "), summary.find(" added ") + 1);  // only the first line's
}

TEST(KeldorScreenSummary, HasItsFixedWidth) {
  SummaryRun keldor;
  std::string text = "SRV>:Keldor at (12:34:56) " + kMarkText + " 0 msgs. 0 updates 0 added ";
  EXPECT_EQ(keldor_screen_summary(keldor.run), text + std::string(80 - text.size(), ' '));
}

TEST(KeldorSummaries, LargeCountsAreCutAtTheWidth) {
  SummaryRun keldor;
  Results& r = keldor.run.results;
  r.message_count = 1234567;
  r.updated = 2.5e9f;
  r.added = 9999999;
  std::string counts = " 1234567 msg(s). 2.5E+09 updates 9999999 added";
  std::string report = keldor_report_summary(keldor.run);
  // Only the first line is compared. The 22 covers the text through the mark; the counts take 46
  // characters, which leaves 11 spaces.
  EXPECT_EQ(
      report.substr(0, report.find('\n') + 1),
      "Keldor at (12:34:56) " + kMarkText + counts + std::string(79 - 22 - counts.size(), ' ') + "\r\n");
  std::string screen = keldor_screen_summary(keldor.run);
  EXPECT_EQ(screen.size(), 80u);
  std::string shown =
      "SRV>:Keldor at (12:34:56) " + kMarkText + " 1234567 msgs. 2.5E+09 updates 9999999 added";
  EXPECT_EQ(screen, shown + std::string(80 - shown.size(), ' '));
}

}  // namespace
}  // namespace wp
