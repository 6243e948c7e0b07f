/*
 * Checks the report functions against a disk kept in memory, comparing contents byte for byte
 * where the text matters. A small fixture bundles the disk, screen, fixed clock and run; the test
 * of a failing write builds its own set, because it needs a disk that fails on demand in front of
 * the memory one. Besides the file, the size notice tests watch the last file name, which a batch
 * write changes for a while and then puts back.
 */
#include "frame/report.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

struct Report {
  explicit Report(Program program, std::string sysop = "N0SYS") : run(program, platform, "") {
    // The tests call the report functions without the frame's earlier steps, so the sysop call and
    // the report name are set by hand.
    run.config.bb_sign = std::move(sysop);
    run.report_name = run.traits.report_file;
  }
  MemoryDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "01-01-1993"};
  Platform platform{disk, screen, clock};
  // Must stay the last member: members are initialized in the order declared, and Run's
  // constructor reads platform, which is itself built from the three above it.
  Run run;
};

// Empty names leave the blanks around them in place, hence the two spaces in "SP  < ".
TEST(MessageHeader, Table) {
  struct Case {
    const char* to;
    const char* from;
    bool held;
    const char* line;
  } cases[] = {
      {"N0SYS", "N0SYS", false, "SP N0SYS < N0SYS"},
      {"SOLVEN", "N0SYSOP", true, "SP SOLVEN $ < N0SYSOP"},
      {"SOLVEN", "N0SYSOP", false, "SP SOLVEN < N0SYSOP"},
      {"", "", false, "SP  < "},
      {"SOLVEN", "", true, "SP SOLVEN $ < "},
  };
  for (const Case& c : cases) EXPECT_EQ(message_header(c.to, c.from, c.held), c.line);
}

TEST(StartReport, Table) {
  struct Case {
    Program program;
    const char* sysop;
    bool keep;
    const char* old;  // nullptr: no report yet
    const char* content;
  } cases[] = {
      {Program::kKeldor, "N0SYS", false, nullptr, "SP N0SYS < N0SYS\r\nKeldor update report >\r\n\r\n"},
      {Program::kMirtas, "N0SYS", false, nullptr, "SP N0SYS < N0SYS\r\nMirtas update report >\r\n\r\n"},
      {Program::kKeldor, "", false, nullptr, "SP  < \r\nKeldor update report >\r\n\r\n"},
      {Program::kKeldor,
       "N0SYS",
       false,
       "old lines\r\n",
       "SP N0SYS < N0SYS\r\nKeldor update report >\r\n\r\n"},
      {Program::kKeldor, "N0SYS", true, "old lines\r\n", "old lines\r\n"},
      {Program::kMirtas, "N0SYS", true, "old lines\r\n", "old lines\r\n"},
  };
  for (const Case& c : cases) {
    Report r(c.program, c.sysop);
    if (c.old) r.disk.put(r.run.report_name, c.old);
    r.run.switches.keep_report = c.keep;
    start_report(r.run);
    EXPECT_EQ(r.disk.get(r.run.report_name), c.content) << c.sysop << " " << c.keep;
  }
}

// The 34 bytes are 6 for "SP " and " < ", 22 for the title line and 6 for three line breaks.
TEST(StartReport, HeaderIs34BytesAndTwiceTheCall) {
  for (const char* sysop : {"", "N", "N0", "N0S", "N0SYSOP"}) {
    Report r(Program::kKeldor, sysop);
    start_report(r.run);
    EXPECT_EQ(r.disk.get("KELDOR.OUT").size(), 34 + 2 * std::string(sysop).size()) << sysop;
  }
}

TEST(SizeNotice, TwoLinesTheRecordAndAnEmptyLine) {
  struct Case {
    Program program;
    const char* path;
    const char* record;
    const char* notice;
  } cases[] = {
      {Program::kKeldor,
       "C:\\WP\\5L.WP",
       "C~N0CALL Q~N0BBS O~930601\r\n",
       "Your filesize has been exceeded in file C:\\WP\\5L.WP\r\n"
       "Keldor was unable to add the following file to your database\r\n"
       "C~N0CALL Q~N0BBS O~930601\r\n\r\n"},
      {Program::kMirtas,
       "0L.WP",
       "C~N0CALL Q~N0BBS\r\n",
       "Your filesize has been exceeded in file 0L.WP\r\n"
       "Mirtas was unable to add the following file to your database\r\n"
       "C~N0CALL Q~N0BBS\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Report r(c.program);
    r.disk.put(r.run.report_name, "head\r\n");
    // A marker that neither holding a notice nor a successful write may leave changed.
    r.run.last_file_name = "before";
    hold_size_notice(r.run, c.path, c.record);
    EXPECT_EQ(r.disk.get(r.run.report_name), "head\r\n");  // held
    EXPECT_EQ(r.run.last_file_name, "before");
    write_held_notices(r.run);
    EXPECT_EQ(r.disk.get(r.run.report_name), std::string("head\r\n") + c.notice);
    EXPECT_EQ(r.run.last_file_name, "before");
    write_held_notices(r.run);  // nothing is held any more
    EXPECT_EQ(r.disk.get(r.run.report_name), std::string("head\r\n") + c.notice);
  }
}

TEST(SizeNotice, HeldNoticesGoOutInBatches) {
  Report r(Program::kKeldor);
  // With this record a notice comes to 316 bytes, so the 208th takes the held text from 65412 to
  // 65728 bytes and sets off the first write.
  const std::string record = std::string(200, 'x') + "\r\n";
  r.run.last_file_name = "MSGS";
  long held = 0;
  // Notices of two buckets until the first batch is written.
  while (!r.disk.exists("KELDOR.OUT"))
    hold_size_notice(r.run, ++held % 2 ? "WP\\1L.WP" : "WP\\2L.WP", record);
  EXPECT_EQ(r.run.last_file_name, "MSGS");  // put back after the batch
  const std::string first_batch = r.disk.get("KELDOR.OUT");
  EXPECT_GE(first_batch.size(), 65536u);
  // One more notice would add 316 bytes and break this bound, so it shows that the batch went out
  // as soon as it passed the threshold.
  EXPECT_LT(first_batch.size(), 65536u + 400);
  hold_size_notice(r.run, "WP\\2L.WP", record);
  hold_size_notice(r.run, "WP\\1L.WP", record);
  write_held_notices(r.run);
  EXPECT_EQ(r.run.last_file_name, "MSGS");
  const std::string all = r.disk.get("KELDOR.OUT");
  // Position 0 means the second batch starts right where the first ended, with its own first
  // notice and nothing left over from before.
  EXPECT_EQ(all.substr(first_batch.size()).find("Your filesize has been exceeded in file WP\\2L.WP\r\n"), 0u);
  size_t notices = 0;
  for (size_t at = all.find("Your filesize"); at != std::string::npos; at = all.find("Your filesize", at + 1))
    ++notices;
  // The two added are those held after the loop. A notice lost or written twice would change the
  // count.
  EXPECT_EQ(notices, static_cast<size_t>(held + 2));
}

TEST(SizeNotice, AFailedWriteKeepsTheNoticesHeld) {
  MemoryDisk memory;
  FaultyDisk disk(memory);
  // Only the first attempt fails; the second call below goes through, which lets the test show
  // that nothing was lost in between.
  disk.fail_at(1, err::kDiskFull);
  MemoryScreen screen;
  FixedClock clock{"12:00:00", "01-01-1993"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kMirtas, platform, "");
  run.report_name = "MIRTAS.OUT";
  hold_size_notice(run, "0L.WP", "C~N0CALL Q~N0BBS\r\n");
  EXPECT_THROW(write_held_notices(run), RunError);
  // After a failure the name is not put back, so an error log written next would name this bucket.
  EXPECT_EQ(run.last_file_name, "0L.WP");
  write_held_notices(run);
  // Read from the memory disk behind the faulty one; a single copy shows that the failed attempt
  // left no text there.
  EXPECT_EQ(memory.get("MIRTAS.OUT"),
            "Your filesize has been exceeded in file 0L.WP\r\n"
            "Mirtas was unable to add the following file to your database\r\n"
            "C~N0CALL Q~N0BBS\r\n\r\n");
}

TEST(AppendToReport, CreatesAMissingReportAndAppends) {
  Report r(Program::kMirtas);
  append_to_report(r.run, "one\r\n");
  append_to_report(r.run, "two\r\n");
  EXPECT_EQ(r.disk.get("MIRTAS.OUT"), "one\r\ntwo\r\n");
}

// Both sides of the limit are covered: 119 bytes go, 120 stay. In the -1 row there is no file
// beforehand, and the call must neither throw nor leave behind the empty file that measuring
// creates.
TEST(RemoveShortReport, Table) {
  struct Case {
    long size;  // -1: no report
    bool stays;
  } cases[] = {{-1, false}, {0, false}, {34, false}, {119, false}, {120, true}, {121, true}, {5000, true}};
  for (const Case& c : cases) {
    Report r(Program::kKeldor);
    if (c.size >= 0) r.disk.put("KELDOR.OUT", std::string(static_cast<size_t>(c.size), 'x'));
    remove_short_report(r.run);
    EXPECT_EQ(r.disk.exists("KELDOR.OUT"), c.stays) << c.size;
    // Measuring opens the report for writing, so its length is checked as well: a mode that
    // truncates would leave the file in place but empty.
    if (c.stays) {
      EXPECT_EQ(r.disk.get("KELDOR.OUT").size(), static_cast<size_t>(c.size));
    }
  }
}

}  // namespace
}  // namespace wp
