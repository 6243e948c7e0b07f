/*
 * Puts counts and call lists straight into a run's results and compares both summaries character
 * for character, without a scan. The fixture's fixed clock makes the expected times constant.
 */
#include "hdrupdate/mirtas_report.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

class MirtasReportTest : public ::testing::Test {
 protected:
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"04:15:00", "06-01-1994"};
  // Members are built in the order declared, so the disk, screen and clock must stand before the
  // platform, and the platform before the run.
  Platform platform{disk, screen, clock};
  // Qualified because the test base class has a member function named Run that hides the type.
  wp::Run run{Program::kMirtas, platform, ""};
};

TEST_F(MirtasReportTest, NothingWhenNothingChanged) {
  run.results.read_count = 40;
  run.results.partial = 0;
  EXPECT_EQ(mirtas_report_summary(run, 1234), "");
}

TEST_F(MirtasReportTest, AllLinesInOrder) {
  run.start_message = 1200;
  run.results.updated = 2;
  run.results.updated_calls = {" :N0AAA :N0BBB", 2};
  run.results.added = 3;
  run.results.partial = 3;
  run.results.added_calls = {" *K0A *K0B *K0C", 3};
  EXPECT_EQ(mirtas_report_summary(run, 1234),
            "Mirtas checked from msg.# 1200  to   1234  on 06-01-1994 at 04:15:00\r\n"
            "Mirtas Updated 2  files\r\n"
            " :N0AAA :N0BBB\r\n"
            "Mirtas added  3  files total\r\n"
            "There were    3  * partial files from msg. headers\r\n"
            " *K0A *K0B *K0C\r\n");
}

TEST_F(MirtasReportTest, OnlyTheLinesWithACount) {
  run.start_message = 2;
  run.results.added = 1;
  run.results.added_calls = {" :N0CALL", 1};
  EXPECT_EQ(mirtas_report_summary(run, 601),
            "Mirtas checked from msg.# 2  to   601  on 06-01-1994 at 04:15:00\r\n"
            "Mirtas added  1  files total\r\n"
            " :N0CALL\r\n");
  // Clears the added count and calls of the first half; the start message is kept in the run
  // itself and stays 2.
  run.results = {};
  run.results.updated = 10;
  // This list already ends in a line break and call_list_lines adds its own, hence the blank line
  // expected below.
  run.results.updated_calls = {" :A1 :A2 :A3 :A4 :A5 :A6 :A7 :A8 :A9 :A0\r\n", 10};
  EXPECT_EQ(mirtas_report_summary(run, 601),
            "Mirtas checked from msg.# 2  to   601  on 06-01-1994 at 04:15:00\r\n"
            "Mirtas Updated 10  files\r\n"
            " :A1 :A2 :A3 :A4 :A5 :A6 :A7 :A8 :A9 :A0\r\n"
            "\r\n");
}

TEST_F(MirtasReportTest, ScreenSummaryHasItsFixedWidth) {
  // A string, since adding a bare character to a literal would be pointer arithmetic.
  const std::string mark(1, kMark);
  run.results.read_count = 12;
  run.results.partial = 1;
  std::string text = "SRV>:Mirtas at (04:15:00) " + mark + " 12 msgs. 0 updates 0 added  1 using headers.";
  EXPECT_EQ(mirtas_screen_summary(run), text + std::string(78 - text.size(), ' '));
  // Large counts are cut at the width.
  run.results.read_count = 9999999;
  run.results.updated = 9999999;
  run.results.added = 9999999;
  run.results.partial = 9999999;
  // The text before the last count takes 72 characters, which leaves room for a space and five of
  // its seven digits.
  EXPECT_EQ(mirtas_screen_summary(run),
            "SRV>:Mirtas at (04:15:00) " + mark + " 9999999 msgs. 9999999 updates 9999999 added  99999");
}

}  // namespace
}  // namespace wp
