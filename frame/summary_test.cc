#include "frame/summary.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

// A run whose clock says 12:34:56, for the summary texts.
struct SummaryRun {
  explicit SummaryRun(Program program) : run(program, platform, "") {}
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:34:56", "12-23-2026"};
  Platform platform{disk, screen, clock};
  Run run;
};

const std::string kMarkText(1, kMark);

TEST(Summary, KeldorReportWithNothingDoneIsOneLineOf79) {
  SummaryRun s(Program::kKeldor);
  std::string line = "Keldor at (12:34:56) " + kMarkText + " 0 msg(s). 0 updates 0 added ";
  EXPECT_EQ(keldor_report_summary(s.run), line + std::string(79 - line.size(), ' ') + "\r\n");
}

TEST(Summary, KeldorReportListsUpdatedAndAddedCalls) {
  SummaryRun s(Program::kKeldor);
  Results& r = s.run.results;
  r.message_count = 3;
  r.updated = 2;
  r.updated_calls.text = " :N0CALL :N1CALL";
  r.added = 1;
  r.added_calls.text = " :N2CALL";
  std::string first = "Keldor at (12:34:56) " + kMarkText + " 3 msg(s). 2 updates 1 added ";
  EXPECT_EQ(keldor_report_summary(s.run), first + std::string(79 - first.size(), ' ') +
                                              "\r\n"
                                              "Keldor Updated 2  files from Wpage msgs.\r\n"
                                              " :N0CALL :N1CALL\r\n"
                                              "Keldor added  1 files from Wpage msgs.\r\n"
                                              " :N2CALL\r\n");
}

TEST(Summary, TenUpdatedCallsAreFollowedByAnEmptyLine) {
  SummaryRun s(Program::kKeldor);
  Results& r = s.run.results;
  r.updated = 10;
  for (int i = 0; i < 10; ++i) r.updated_calls.text += " :N" + std::to_string(i) + "CALL";
  r.updated_calls.text += "\r\n";
  std::string summary = keldor_report_summary(s.run);
  std::string tail = "Keldor Updated 10  files from Wpage msgs.\r\n" + r.updated_calls.text + "\r\n";
  ASSERT_GE(summary.size(), tail.size());
  EXPECT_EQ(summary.substr(summary.size() - tail.size()), tail);
  EXPECT_EQ(summary.find("added "), summary.find(" added ") + 1);  // only the first line's
}

TEST(Summary, ScreenSummariesHaveTheirFixedWidth) {
  SummaryRun keldor(Program::kKeldor);
  std::string text = "SRV>:Keldor at (12:34:56) " + kMarkText + " 0 msgs. 0 updates 0 added ";
  EXPECT_EQ(keldor_screen_summary(keldor.run), text + std::string(80 - text.size(), ' '));

  SummaryRun mirtas(Program::kMirtas);
  mirtas.run.results.read_count = 12;
  mirtas.run.results.partial = 1;
  text = "SRV>:Mirtas at (12:34:56) " + kMarkText + " 12 msgs. 0 updates 0 added  1 using headers.";
  EXPECT_EQ(mirtas_screen_summary(mirtas.run), text + std::string(78 - text.size(), ' '));
}

TEST(Summary, LargeCountsAreCutAtTheWidth) {
  SummaryRun keldor(Program::kKeldor);
  Results& r = keldor.run.results;
  r.message_count = 1234567;
  r.updated = 2.5e9f;
  r.added = 9999999;
  std::string counts = " 1234567 msg(s). 2.5E+09 updates 9999999 added";
  std::string report = keldor_report_summary(keldor.run);
  EXPECT_EQ(report.substr(0, report.find('\n') + 1), "Keldor at (12:34:56) " + kMarkText + counts + std::string(79 - 22 - counts.size(), ' ') + "\r\n");
  std::string screen = keldor_screen_summary(keldor.run);
  EXPECT_EQ(screen.size(), 80u);
  std::string shown = "SRV>:Keldor at (12:34:56) " + kMarkText + " 1234567 msgs. 2.5E+09 updates 9999999 added";
  EXPECT_EQ(screen, shown + std::string(80 - shown.size(), ' '));

  SummaryRun mirtas(Program::kMirtas);
  mirtas.run.results.read_count = 9999999;
  mirtas.run.results.updated = 9999999;
  mirtas.run.results.added = 9999999;
  mirtas.run.results.partial = 9999999;
  EXPECT_EQ(mirtas_screen_summary(mirtas.run),
            "SRV>:Mirtas at (12:34:56) " + kMarkText + " 9999999 msgs. 9999999 updates 9999999 added  99999");
}

}  // namespace
}  // namespace wp
