// Runs mirtas on scratch host directories: the built program for whole
// behaviours, and the same steps in this process where the screen or the
// disk has to be watched.

#include "hdrupdate/mirtas_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "testsupport/host_dir.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
#include "testsupport/message_records.h"
#include "testsupport/read_only_disk.h"

namespace wp {
namespace {

using testing::HostDir;
using testing::message_file;
using testing::ProgramResult;
using testing::run_program_in;
using testing::TestMessage;

constexpr int32_t k940315 = 208267200;
constexpr int32_t k940316 = k940315 + 43200;
const std::string kReportHeader = "SP N0SYS < N0SYS\r\nMirtas update report >\r\n\r\n";

// Messages of a first run, records 2 to 10; newest number 1006.
const std::vector<TestMessage> kMessages = {
    {1001, "N0AAA", "N0BBS", "#NCA.CA.USA.NA", k940315},
    {1002, "K0BB-5", "K0BBS", "", k940315},      // partial, suffix dropped
    {400, "N0LOW", "N0BBS", "#NCA", k940315},    // numbered too low: ignored
    {1003, "N0SYS", "N0BBS", "#NCA", k940315},   // the sysop's own
    {1004, "NOCALL", "N0BBS", "#NCA", k940315},  // no digit
    {1005, "n0eee", "N0BBS", "#NCA", k940315},   // on UPDATE.NOT
    {1006, "N0CCC", "N0BBS", ".#NCA", 63071999},
    {12, "N0END", "N0BBS", "#NCA", k940315},  // low numbers at the end are passed
    {0, "", "", "", 0},
};

// Replaces the clock's date and time in a report by fixed words.
std::string without_clock(const std::string& text) {
  static const std::regex clock(R"(\d\d-\d\d-\d{4} at \d\d:\d\d:\d\d)");
  return std::regex_replace(text, clock, "DATE at TIME");
}

// The status line after its time: ") ", the mark, and the counts.
std::string counts_of(const ProgramResult& result) {
  return result.output.size() > 24 ? result.output.substr(24) : result.output;
}

// ") ", the mark as the one-line screen shows it, and the read count.
std::string read_count_text(int read) { return ") \u221a " + std::to_string(read) + " msgs."; }

std::string counts_line(int read, int updated, int added, int partial) {
  return read_count_text(read) + " " + std::to_string(updated) + " updates " + std::to_string(added) +
         " added  " + std::to_string(partial) + " using headers.\n";
}

class MirtasProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.write("PARMS.BB", ";DARVIK_DIR=wp\\\r\nBB_SIGN=n0sys\r\nMSG_FILE=bbs\\msgs.dat\r\n");
    host.write("wp/UPDATE.NOT", "N0EEE\r\n");
  }
  void write_messages(const std::vector<TestMessage>& messages) const {
    host.write("BBS/MSGS.DAT", message_file(messages));
  }
  ProgramResult mirtas(const std::vector<std::string>& letters = {}) const {
    ProgramResult result = run_program_in(MIRTAS_PATH, host.path(), letters);
    EXPECT_EQ(result.exit_status, 0);
    return result;
  }
  std::vector<std::string> buckets() const { return host.files("wp"); }

  HostDir host;
};

TEST_F(MirtasProgramTest, FirstRunStoresWhatTheHeadersTell) {
  write_messages(kMessages);
  ProgramResult result = mirtas();
  EXPECT_EQ(counts_of(result), counts_line(9, 0, 3, 0));
  EXPECT_EQ(buckets(),
            (std::vector<std::string>{"0A.WP", "0B.WP", "0C.WP", "LAST.WPH", "UPDATE.NOT", "WP.LCK"}));
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0BBS.#NCA.CA.USA.NA O~940315\r\n");
  EXPECT_EQ(host.read("wp/0B.WP"), "C~K0BB Q~K0BBS\r\n");
  EXPECT_EQ(host.read("wp/0C.WP"), "C~N0CCC Q~N0BBS.#NCA O~841230\r\n");
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 1006\r\n 0\r\n");
  EXPECT_EQ(without_clock(host.read("MIRTAS.OUT")),
            kReportHeader +
                "Mirtas checked from msg.# 2  to   1006  on DATE at TIME\r\n"
                "Mirtas added  3  files total\r\n"
                " :N0CCC :K0BB :N0AAA\r\n");
  EXPECT_EQ(host.files(), (std::vector<std::string>{"MIRTAS.OUT", "PARMS.BB"}));
}

TEST_F(MirtasProgramTest, LaterRunsReadOnlyTheNewMessages) {
  write_messages(kMessages);
  mirtas();

  ProgramResult again = mirtas();
  EXPECT_EQ(counts_of(again), counts_line(3, 0, 0, 0));  // the two low ones at the end, then 1006
  EXPECT_FALSE(host.exists("MIRTAS.OUT"));               // header only: removed
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 1006\r\n 0\r\n");
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0BBS.#NCA.CA.USA.NA O~940315\r\n");

  std::vector<TestMessage> more = kMessages;
  more.push_back({1007, "N0AAA", "N0XYZ", "#NEW.CA.USA.NA", k940316});
  more.push_back({1008, "K0BB", "K0BBS", "#SEC", k940316});
  write_messages(more);
  ProgramResult third = mirtas();
  EXPECT_EQ(counts_of(third), counts_line(5, 2, 0, 0));
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0XYZ.#NEW.CA.USA.NA O~940316\r\n");
  EXPECT_EQ(host.read("wp/0B.WP"), "C~K0BB Q~K0BBS.#SEC O~940316\r\n");
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 1008\r\n 0\r\n");
  EXPECT_EQ(without_clock(host.read("MIRTAS.OUT")),
            kReportHeader +
                "Mirtas checked from msg.# 1006  to   1008  on DATE at TIME\r\n"
                "Mirtas Updated 2  files\r\n"
                " :K0BB :N0AAA\r\n");
}

TEST_F(MirtasProgramTest, LetterRSetsWhereTheScanStops) {
  struct Case {
    std::vector<std::string> letters;
    int read;
    std::vector<std::string> buckets;  // besides LAST.WPH and UPDATE.NOT
  };
  const std::vector<Case> cases = {
      {{}, 3, {}},  // LAST.WPH says 1006
      {{"R"}, 9, {"0A.WP", "0B.WP", "0C.WP"}},
      {{"R1"}, 9, {"0A.WP", "0B.WP", "0C.WP"}},
      {{"r1002"}, 8, {"0C.WP"}},  // 1006 stored; 1005 excluded, ..., 1002 ends the scan
      {{"R", "1001", "A"}, 9, {"0B.WP", "0C.WP"}},
      {{"R9999"}, 3, {}},
  };
  write_messages(kMessages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters.empty() ? "none" : c.letters[0]);
    for (const std::string& name : buckets())
      if (name.ends_with(".WP")) std::remove(host.file("wp/" + name).c_str());
    host.write("wp/LAST.WPH", " 1006\r\n 0\r\n");
    ProgramResult result = mirtas(c.letters);
    EXPECT_TRUE(counts_of(result).starts_with(read_count_text(c.read))) << result.output;
    std::vector<std::string> expected = c.buckets;
    expected.insert(expected.end(), {"LAST.WPH", "UPDATE.NOT", "WP.LCK"});
    EXPECT_EQ(buckets(), expected);
    EXPECT_EQ(host.read("wp/LAST.WPH"), " 1006\r\n 0\r\n");  // the newest met, never the number given
  }
}

TEST_F(MirtasProgramTest, NumbersThatWrappedAreScannedBackToTheLastSeen) {
  const std::vector<TestMessage> wrapped = {
      {65534, "N0AAA", "N0BBS", "#NCA", k940315},
      {65535, "N0BBB", "N0BBS", "#NCA", k940315},
      {501, "N0CCC", "N0BBS", "#NCA", k940316},
      {12, "N0LOW", "N0BBS", "#NCA", k940316},  // low numbers are still passed
      {502, "N0DDD", "N0BBS", "#NCA", k940316},
  };
  write_messages(wrapped);
  host.write("wp/LAST.WPH", " 65535\r\n 0\r\n");
  ProgramResult result = mirtas();
  EXPECT_EQ(counts_of(result), counts_line(4, 0, 2, 0));  // 502, 12, 501, then 65535 ends
  EXPECT_EQ(buckets(), (std::vector<std::string>{"0C.WP", "0D.WP", "LAST.WPH", "UPDATE.NOT", "WP.LCK"}));
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 502\r\n 0\r\n");
  EXPECT_EQ(without_clock(host.read("MIRTAS.OUT")),
            kReportHeader +
                "Mirtas checked from msg.# 65535  to   502  on DATE at TIME\r\n"
                "Mirtas added  2  files total\r\n"
                " :N0DDD :N0CCC\r\n");

  // The next run goes on from 502 as usual.
  std::vector<TestMessage> more = wrapped;
  more.push_back({503, "N0EEA", "N0BBS", "#NCA", k940316});
  write_messages(more);
  EXPECT_EQ(counts_of(mirtas()), counts_line(2, 0, 1, 0));
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 503\r\n 0\r\n");

  // A start number given with R never wraps: at or above every number, it
  // examines nothing.
  host.write("wp/LAST.WPH", " 2\r\n 0\r\n");
  EXPECT_EQ(counts_of(mirtas({"R65535"})), counts_line(1, 0, 0, 0));
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 503\r\n 0\r\n");

  // Renumbered below the number in LAST.WPH, which no message carries any
  // more: the whole file is scanned, and what is stored already stays.
  host.write("wp/LAST.WPH", " 40000\r\n 0\r\n");
  EXPECT_EQ(counts_of(mirtas()), counts_line(6, 0, 2, 0));  // N0AAA and N0BBB are new
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 503\r\n 0\r\n");
}

TEST_F(MirtasProgramTest, AddOnlyKeepsStoredRecordsAndMarksAdditions) {
  write_messages({{1001, "N0AAA", "N0NEW", "#NEW", k940316},
                  {1002, "N0DDD", "N0BBS", "", k940315},
                  {1003, "K0ZZA", "N0BBS", "#NCA", k940315}});
  const std::string stored = "C~K0XXA Q~K0BBS O~930101\r\nC~N0AAA Q~N0OLD.#OLD O~930101 N~Jane\r\n";
  host.write("wp/0A.WP", stored);
  ProgramResult result = mirtas({"A"});
  EXPECT_EQ(counts_of(result), counts_line(3, 0, 2, 2));
  EXPECT_EQ(host.read("wp/0A.WP"), stored + "C~K0ZZA Q~N0BBS.#NCA O~940315\r\n");
  EXPECT_EQ(host.read("wp/0D.WP"), "C~N0DDD Q~N0BBS\r\n");
  EXPECT_EQ(without_clock(host.read("MIRTAS.OUT")),
            kReportHeader +
                "Mirtas checked from msg.# 2  to   1003  on DATE at TIME\r\n"
                "Mirtas added  2  files total\r\n"
                "There were    2  * partial files from msg. headers\r\n"
                " *K0ZZA *N0DDD\r\n");
}

TEST_F(MirtasProgramTest, QueueLengthIsCarriedInLastWph) {
  write_messages({{1001, "N0AAA", "N0BBS", "#NCA", k940315}});
  host.write("wp/LAST.WPH", " 0\r\n 40\r\n");
  mirtas({"M"});
  const std::string record = "C~N0AAA Q~N0BBS.#NCA O~940315\r\n";
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 1001\r\n " + std::to_string(40 + record.size()) + "\r\n");
  EXPECT_NE(host.read("SOLVEN.OUT").find(record), std::string::npos);
}

TEST_F(MirtasProgramTest, FilesWithNothingToScan) {
  struct Case {
    const char* what;
    std::string content;  // of BBS/MSGS.DAT; "missing" leaves it out
    int read;
  };
  const std::vector<Case> cases = {
      {"missing", "missing", 0},
      {"empty", "", 0},
      {"one record", message_file({}), 0},
      {"one record and a part", message_file({}) + std::string(271, '\x05'), 0},
      {"a part after the last record", message_file({{600, "N0AAA", "N0BBS", "#NCA", 0}}) + "\x02\x03", 1},
      {"only low numbers",
       message_file({{500, "N0AAA", "N0BBS", "#NCA", 0}, {7, "N0BBB", "N0BBS", "", 0}}),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(host.file("BBS/MSGS.DAT").c_str());
    std::remove(host.file("wp/0A.WP").c_str());
    if (c.content != "missing") host.write("BBS/MSGS.DAT", c.content);
    std::filesystem::create_directories(host.file("BBS"));
    ProgramResult result = mirtas();
    EXPECT_TRUE(counts_of(result).starts_with(read_count_text(c.read))) << result.output;
    EXPECT_EQ(host.read("wp/LAST.WPH"), c.read == 1 ? " 600\r\n 0\r\n" : " 0\r\n 0\r\n");
    EXPECT_TRUE(host.exists("BBS/MSGS.DAT"));  // a missing one is created empty
    if (c.content != "missing") {
      EXPECT_EQ(host.read("BBS/MSGS.DAT"), c.content);
    }
  }
}

TEST_F(MirtasProgramTest, EmptyMessageFileNameStopsTheRun) {
  host.write("PARMS.BB", ";DARVIK_DIR=wp\\\r\nBB_SIGN=n0sys\r\nMSG_FILE=\r\n");
  host.write("wp/LAST.WPH", " 1234\r\n 5\r\n");
  ProgramResult result = mirtas();
  EXPECT_EQ(result.output, "Execution Error # 64  Bad file name\n");
  EXPECT_EQ(host.read("ERROR.LOG"),
            "*** Mirtas *** Execution error # 64\r\n\r\n\r\n" + std::string(66, '-') + "\r\n");
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 1234\r\n 5\r\n");
}

// The host may keep its message file read-only. (A run as root is not held
// back by file modes; the in-process test below covers that case.)
TEST_F(MirtasProgramTest, ReadOnlyMessageFileIsScanned) {
  write_messages({{1001, "N0AAA", "N0BBS", "#NCA", k940315}});
  std::filesystem::permissions(host.file("BBS/MSGS.DAT"), std::filesystem::perms::owner_read);
  ProgramResult result = mirtas();
  EXPECT_EQ(counts_of(result), counts_line(1, 0, 1, 0));
  EXPECT_FALSE(host.exists("ERROR.LOG"));
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0BBS.#NCA O~940315\r\n");
}

// The working copy is made without a command interpreter, so a name that
// would be shell syntax is just a name.
TEST_F(MirtasProgramTest, CopySwitchReadsAByteCopy) {
  const std::string name = "my msgs;& x.dat";
  host.write("PARMS.BB", ";DARVIK_DIR=wp\\\r\nBB_SIGN=n0sys\r\nMSG_FILE=" + name + "\r\n");
  const std::string content = message_file({{1001, "N0AAA", "N0BBS", "#NCA", k940315}}) + "tail";
  host.write(name, content);
  ProgramResult result = mirtas({"DV"});
  EXPECT_EQ(counts_of(result), counts_line(1, 0, 1, 0));
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0BBS.#NCA O~940315\r\n");
  EXPECT_EQ(host.read(name), content);
  EXPECT_EQ(host.files(), (std::vector<std::string>{"MIRTAS.OUT", "PARMS.BB", name}));
}

TEST_F(MirtasProgramTest, FailedCopyReadsWhateverCopyIsThere) {
  // No message file: the copy fails unseen, and an old working copy is read.
  host.write("MIRTAS.TMP", message_file({{1001, "N0AAA", "N0BBS", "#NCA", k940315}}));
  ProgramResult result = mirtas({"D", "DV"});
  EXPECT_EQ(counts_of(result), counts_line(1, 0, 1, 0));
  EXPECT_EQ(host.read("wp/0A.WP"), "C~N0AAA Q~N0BBS.#NCA O~940315\r\n");
  EXPECT_FALSE(host.exists("MIRTAS.TMP"));
  EXPECT_FALSE(host.exists("BBS/MSGS.DAT"));

  // No copy at all: an empty one is opened and removed again.
  ProgramResult none = mirtas({"DV"});
  EXPECT_EQ(counts_of(none), counts_line(0, 0, 0, 0));
  EXPECT_EQ(host.read("wp/LAST.WPH"), " 0\r\n 0\r\n");
  EXPECT_EQ(host.files(), (std::vector<std::string>{"PARMS.BB"}));
}

// The same steps in this process, on a disk and screen in memory.
class MirtasInProcessTest : public ::testing::Test {
 protected:
  // A screen that keeps every text printed at the progress field.
  class ProgressScreen : public MemoryScreen {
   public:
    void move(int row, int column) override {
      MemoryScreen::move(row, column);
      at_progress_ = row == 24 && column == 70;
    }
    void print(std::string_view text) override {
      if (at_progress_) progress.emplace_back(text);
      at_progress_ = false;
      MemoryScreen::print(text);
    }
    std::vector<std::string> progress;

   private:
    bool at_progress_ = false;
  };

  void SetUp() override {
    disk.put("PARMS.BB", "BB_SIGN=N0SYS\r\nMSG_FILE=C:\\BBS\\MSGS.DAT\r\n");
    disk.put("C:\\BBS\\MSGS.DAT", message_file(kMessages));
  }
  void mirtas(Disk& on, const std::string& letters = "") {
    Platform platform{on, screen, clock};
    wp::Run run(Program::kMirtas, platform, letters);
    MirtasSteps steps;
    run_program(run, steps);
  }

  MemoryDisk disk;
  ProgressScreen screen;
  FixedClock clock{"04:15:00", "06-01-1994"};
};

TEST_F(MirtasInProcessTest, ShowsEachExaminedMessageAndReportsByteForByte) {
  mirtas(disk);
  // 1003 to 1006 are examined; 400 and 12 are not shown.
  EXPECT_EQ(screen.progress,
            (std::vector<std::string>{"1006 S", "1005 S", "1004 S", "1003 S", "1002 S", "1001 S"}));
  EXPECT_EQ(disk.get("MIRTAS.OUT"),
            kReportHeader +
                "Mirtas checked from msg.# 2  to   1006  on 06-01-1994 at 04:15:00\r\n"
                "Mirtas added  4  files total\r\n"
                " :N0CCC :n0eee :K0BB :N0AAA\r\n");
}

TEST_F(MirtasInProcessTest, LongFileTypeShowsL) {
  disk.put("PARMS.BB", ";WP_FILE_TYPE=L\r\nBB_SIGN=N0SYS\r\nMSG_FILE=C:\\BBS\\MSGS.DAT\r\n");
  disk.put("LAST.WPH", " 1005\r\n");
  mirtas(disk);
  EXPECT_EQ(screen.progress, std::vector<std::string>{"1006 L"});
  EXPECT_EQ(disk.get("LAST.WPH"), " 1006\r\n 0\r\n");
}

// The host may keep its message file read-only: mirtas never opens it for
// writing.
TEST_F(MirtasInProcessTest, ReadOnlyMessageFileIsScanned) {
  testing::ReadOnlyFileDisk read_only("C:\\BBS\\MSGS.DAT");
  for (const auto& [name, content] : disk.files()) read_only.put(name, content);
  mirtas(read_only);
  EXPECT_FALSE(read_only.exists("ERROR.LOG"));
  EXPECT_EQ(read_only.get("LAST.WPH"), " 1006\r\n 0\r\n");
  EXPECT_EQ(read_only.get("0A.WP"), "C~N0AAA Q~N0BBS.#NCA.CA.USA.NA O~940315\r\n");
}

}  // namespace
}  // namespace wp
