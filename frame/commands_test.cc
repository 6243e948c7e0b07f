/*
 * Runs read_command_letters on tables of command tails and compares the switches, start message
 * and report names that it leaves in the Run. Each case builds its own in-memory disk and screen,
 * so a report put on disk for one case is not there for the next. The start message is set before
 * the call, because the function may keep it, raise it or replace it.
 */
#include "frame/commands.h"

#include <gtest/gtest.h>

#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

// The fields down to start_before are the input of a row, the rest what is expected. Rows are
// filled by position, so a field moved or added here, above all among the four bools, must be
// matched in each row.
struct Case {
  Program program;
  const char* tail;
  bool report_exists;
  HostNumber start_before;  // mirtas: from LAST.WPH
  bool queue, keep_report, add_only, copy;
  HostNumber start_after;
};

void check(const Case& c) {
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock("12:00:00", "01-01-1993");
  Platform platform{disk, screen, clock};
  Run run(c.program, platform, c.tail);
  const std::string report = c.program == Program::kKeldor ? "KELDOR.OUT" : "MIRTAS.OUT";
  // Has to be on disk before the call, as the keep-report decision is taken there and not looked
  // at again.
  if (c.report_exists) disk.put(report, "old");
  run.start_message = c.start_before;
  read_command_letters(run);
  // The expectations below are shared by all rows; the trace tells which program and tail failed.
  SCOPED_TRACE(std::string(c.program == Program::kKeldor ? "keldor " : "mirtas ") + "'" + c.tail + "'");
  EXPECT_EQ(run.switches.queue, c.queue);
  EXPECT_EQ(run.switches.keep_report, c.keep_report);
  EXPECT_EQ(run.switches.add_only, c.add_only);
  EXPECT_EQ(run.switches.copy, c.copy);
  EXPECT_EQ(run.start_message, c.start_after);
  // Both names are expected whether or not the report exists.
  EXPECT_EQ(run.report_name, report);
  EXPECT_EQ(run.last_file_name, report);
}

constexpr Program K = Program::kKeldor;
constexpr Program M = Program::kMirtas;

TEST(CommandLetters, Table) {
  // In "FOR 77" the O keeps the report, and the text after the first R, " 77", reads as 77 because
  // blanks are passed over. A bare "R" reads as 0, which replaces 500 and is then raised to 2. In
  // "R12M" the number ends at the M, which still sets the queue switch.
  const Case cases[] = {
      // program, tail, report exists, start before: queue, keep, add-only, copy, start after
      {K, "", false, 0, false, false, false, false, 0},
      {K, "M", false, 0, true, false, false, false, 0},
      {K, "m", false, 0, true, false, false, false, 0},   // upper-cased first
      {K, "O", false, 0, false, false, false, false, 0},  // no report: started afresh
      {K, "O", true, 0, false, true, false, false, 0},
      {K, "o", true, 0, false, true, false, false, 0},
      {K, "MO", true, 0, true, true, false, false, 0},
      {K, "xmxox", true, 0, true, true, false, false, 0},           // no word splitting
      {K, "c:\\bbs\\temp", true, 0, true, false, false, false, 0},  // a path holding an M
      {K, "A R5 DV", false, 0, false, false, false, false, 0},      // letters of mirtas only
      {M, "", false, 0, false, false, false, false, 2},             // raised to 2
      {M, "", false, 500, false, false, false, false, 500},         // from LAST.WPH
      {M, "", false, 2.5, false, false, false, false, 2.5},
      {M, "R1500 A", false, 500, false, false, true, false, 1500},
      {M, "r1500a", false, 500, false, false, true, false, 1500},
      {M, "R 1500", false, 0, false, false, false, false, 1500},
      {M, "R", false, 500, false, false, false, false, 2},
      {M, "R0", false, 500, false, false, false, false, 2},
      {M, "R1", false, 500, false, false, false, false, 2},
      {M, "R2", false, 500, false, false, false, false, 2},
      {M, "R3", false, 500, false, false, false, false, 3},
      {M, "R12M", false, 0, true, false, false, false, 12},
      {M, "FOR 77", true, 0, false, true, false, false, 77},  // the first R, inside a word
      {M, "DV", false, 0, false, false, false, true, 2},
      {M, "dv", false, 0, false, false, false, true, 2},
      {M, "D V", false, 0, false, false, false, false, 2},  // not adjacent
      {M, "VD", false, 0, false, false, false, false, 2},
      {M, "ADV", false, 0, false, false, true, true, 2},
      {M, "MOADV", true, 0, true, true, true, true, 2},
      {M, "A", false, 0, false, false, true, false, 2},
  };
  for (const Case& c : cases) check(c);
}

// The switch records that an R was present, not that a number followed it, so a bare "R" sets it
// too.
TEST(CommandLetters, AnRAnywhereSetsTheStartFromTheLetters) {
  struct StartCase {
    Program program;
    const char* tail;
    bool from_letters;
  } cases[] = {
      {M, "", false},
      {M, "MADV", false},
      {M, "R", true},
      {M, "r1500", true},
      {M, "FOR 77", true},
      {K, "R5", false},  // a letter of mirtas only
  };
  for (const StartCase& c : cases) {
    MemoryDisk disk;
    MemoryScreen screen;
    FixedClock clock("12:00:00", "01-01-1993");
    Platform platform{disk, screen, clock};
    // Qualified because the body of a TEST is a member of a class derived from testing::Test,
    // where plain Run would find that class's own member function.
    wp::Run run(c.program, platform, c.tail);
    read_command_letters(run);
    EXPECT_EQ(run.switches.start_from_letters, c.from_letters) << c.tail;
  }
}

}  // namespace
}  // namespace wp
