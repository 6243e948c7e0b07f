// Runs keldor on scratch host directories, and in memory where the screen
// or the file accesses are to be watched.

#include "msgupdate/keldor_steps.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "frame/summary.h"
#include "testsupport/host_dir.h"
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"

namespace wp {
namespace {

using testing::HostDir;
using testing::run_program_in;

// The program keys first: reading stops after the four counted host keys.
std::string parms(const std::string& extra = "") {
  return ";DARVIK_DIR=WP\\\r\n" + extra +
         "BB_SIGN=N0SYS\r\nH_LOOKUP_FILE=ROUTES.TXT\r\nMSG_FILE=M\r\nMSG_DIR=D\r\n";
}

const std::string kHeader = "SP N0SYS < N0SYS\r\nKeldor update report >\r\n\r\n";

// Times differ from run to run, so a time such as "(12:34:56)" becomes "(time)", four characters
// shorter. Padding worked out for the real time is left as it was.
std::string without_time(const std::string& text) {
  return std::regex_replace(text, std::regex("\\(\\d\\d:\\d\\d:\\d\\d\\)"), "(time)");
}

// The first report summary line with the time left out.
std::string first_summary_line(const std::string& counts) {
  std::string line = "Keldor at (time) " + std::string(1, kMark) + counts;
  // The real line is 79 wide with a ten-character time. "(time)" has six, so this text is padded
  // to 75: with " 0 msg(s). 0 updates 1 added " it is 47 long and gets 28 spaces.
  return line + std::string(79 - 6 - line.size() + 2, ' ') + "\r\n";
}

// A host directory with PARMS.BB and an empty WP directory.
struct KeldorHost {
  // UPDATE.NOT lists the calls to leave out, so an empty one excludes none. A test may overwrite
  // either file before it calls run().
  explicit KeldorHost(const std::string& extra_parms = "") {
    host.write("PARMS.BB", parms(extra_parms));
    host.write("WP/UPDATE.NOT", "");
  }
  testing::ProgramResult run(const std::vector<std::string>& letters = {}) {
    testing::ProgramResult result = run_program_in(KELDOR_PATH, host.path(), letters);
    // These checks apply to every test that goes through run(), so a run expected to fail cannot
    // use it.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_FALSE(host.exists("ERROR.LOG")) << host.read("ERROR.LOG");
    // The input is gone after a run; a test that ran twice would have to write it again.
    EXPECT_FALSE(host.exists("KELDOR.IN"));
    return result;
  }
  HostDir host;
};

TEST(KeldorProgram, TheRoadOfOneUpdateLine) {
  struct {
    const char* type_line;
    // The last character of the bucket name is that of the call, L for N0CALL. The first is 5 with
    // the type line L and 0 without a type line.
    const char* bucket;
  } cases[] = {{";WP_FILE_TYPE=L\r\n", "5L.WP"}, {"", "0L.WP"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bucket);
    KeldorHost k(c.type_line);
    // "N0CALL/U" does not contain the word UPDATE, so this line adds a record but leaves the
    // message count at 0.
    k.host.write("KELDOR.IN", "On 930601 N0CALL/U @ N0BBS zip 94000 Jane Anytown\r\n");
    k.host.write("ROUTES.TXT", "N0BBS .#NCA.CA.USA.NA\r\n");
    testing::ProgramResult result = k.run({"M"});

    // N0BBS is short enough to be looked up. The space before the route is dropped, which joins
    // the two into N0BBS.#NCA.CA.USA.NA.
    const std::string record = "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 N~Jane Z~94000 L~Anytown\r\n";
    EXPECT_EQ(k.host.files("WP"), (std::vector<std::string>{c.bucket, "UPDATE.NOT", "WP.LCK"}));
    EXPECT_EQ(k.host.read(std::string("WP/") + c.bucket), record);
    EXPECT_EQ(without_time(k.host.read("KELDOR.OUT")),
              kHeader + first_summary_line(" 0 msg(s). 0 updates 1 added ") +
                  "Keldor added  1 files from Wpage msgs.\r\n :N0CALL\r\n");
    // The letter M makes the run write SOLVEN.OUT, which repeats the stored record between its
    // header and /EX.
    EXPECT_EQ(k.host.read("SOLVEN.OUT"), "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\n" + record + "/EX\r\n");
    EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 0 msgs. 0 updates 1 added\n");
    // Without a TEMP_DIR the lookup file is searched where it stands, so no copy of it is left
    // behind.
    EXPECT_EQ(k.host.files(),
              (std::vector<std::string>{"KELDOR.OUT", "PARMS.BB", "ROUTES.TXT", "SOLVEN.OUT"}));
  }
}

TEST(KeldorProgram, CountsMessagesAndDropsExcludedCalls) {
  KeldorHost k;
  k.host.write("WP/UPDATE.NOT", "N0CALL\r\n");
  // Messages are counted before a line is parsed or its call checked for exclusion. The subject
  // line and the excluded N0CALL both count, and lower case does too, which gives 3; the "/U" line
  // does not.
  k.host.write("KELDOR.IN",
               "Subject: WP update from N0BBS\r\n"
               "N0CALL UPDATE Expires 931231 QTH N0BBS.#NCA Name Jane\r\n"
               "N1CALL update Expires 931231 QTH N0BBS.#NCA Name John\r\n"
               "On 930601 N2CALL/U @ N0BBS.#NCA zip 94000 Anne Town\r\n");
  testing::ProgramResult result = k.run();
  EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 3 msgs. 0 updates 2 added\n");
  EXPECT_EQ(k.host.files("WP"), (std::vector<std::string>{"0L.WP", "UPDATE.NOT", "WP.LCK"}));
  // These home BBS values are longer than six characters, so they are stored without a lookup.
  EXPECT_EQ(k.host.read("WP/0L.WP"),
            "C~N1CALL Q~N0BBS.#NCA E~931231 N~John\r\n"
            "C~N2CALL Q~N0BBS.#NCA O~930601 N~Anne Z~94000 L~Town\r\n");
  EXPECT_FALSE(k.host.exists("SOLVEN.OUT"));  // no M
}

TEST(KeldorProgram, ReadsInputWithLineFeedsAlone) {
  KeldorHost k;
  k.host.write("KELDOR.IN",
               "N1CALL Expires 931231 QTH N0BBS.#NCA\n"
               "N2CALL Expires 931231 QTH N0BBS.#NCA\n");
  k.run();
  EXPECT_EQ(k.host.read("WP/0L.WP"),
            "C~N1CALL Q~N0BBS.#NCA E~931231\r\n"
            "C~N2CALL Q~N0BBS.#NCA E~931231\r\n");
}

TEST(KeldorProgram, StoresEveryRecordBeyondAFullTable) {
  KeldorHost k;
  std::string input;
  // The table holds 1998 records. K10000 to K11997 are stored when K11998 arrives, and the last
  // three when the input ends. Starting at 10000 keeps every call at six characters.
  for (int i = 0; i < 2001; ++i)
    input += "On 930601 K" + std::to_string(10000 + i) + "/U @ N0BBS zip 94000 Jane Town\r\n";
  k.host.write("KELDOR.IN", input);
  k.host.write("ROUTES.TXT", "N0BBS .#NCA\r\n");
  testing::ProgramResult result = k.run();
  EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 0 msgs. 0 updates 2001 added\n");
  // The last bucket gets the records ending in 9, the 2001st among them.
  std::string bucket = k.host.read("WP/09.WP");
  EXPECT_EQ(bucket.substr(0, bucket.find('\n') + 1),
            "C~K10009 Q~N0BBS.#NCA O~930601 N~Jane Z~94000 L~Town\r\n");
  // K11999 and K12000 come from the second batch. Their full routes show that the lookup file
  // serves that batch as well.
  EXPECT_NE(bucket.find("C~K11999 Q~N0BBS.#NCA O~930601"), std::string::npos);
  EXPECT_NE(k.host.read("WP/00.WP").find("C~K12000 Q~N0BBS.#NCA O~930601"), std::string::npos);
}

TEST(KeldorProgram, CopiesTheLookupFileWithoutAShell) {
  // Shell syntax in the configured names stays part of the names.
  const std::string source = "n0bbs .#nca.ca\r\nN1BBS .#SCA\r\x1A";
  KeldorHost k;
  // Replaces the PARMS.BB from the constructor, which has no TEMP_DIR. Only a TEMP_DIR with a
  // backslash makes the run copy the lookup file.
  k.host.write("PARMS.BB",
               ";DARVIK_DIR=WP\\\r\nTEMP_DIR=TMP\\\r\nBB_SIGN=N0SYS\r\n"
               "H_LOOKUP_FILE=BBS\\MY ROUTES;&$(X).TXT\r\nMSG_FILE=M\r\nMSG_DIR=D\r\n");
  k.host.write("BBS/MY ROUTES;&$(X).TXT", source);
  k.host.write("TMP/OTHER", "");
  // Preparing the lookup file deletes a stray KELDOR.CPY, so the listing below must not show it.
  k.host.write("KELDOR.CPY", "left by a run of old");
  k.host.write("KELDOR.IN", "N0CALL Expires 931231 QTH N0BBS\r\n");
  k.run();
  EXPECT_EQ(k.host.read("TMP/MY ROUTES;&$(X).TXT"), source);
  EXPECT_EQ(k.host.files("TMP"), (std::vector<std::string>{"MY ROUTES;&$(X).TXT", "OTHER"}));
  EXPECT_EQ(k.host.files(), (std::vector<std::string>{"KELDOR.OUT", "PARMS.BB"}));
  // The route is stored in upper case although the lookup file has it in lower case.
  EXPECT_EQ(k.host.read("WP/0L.WP"), "C~N0CALL Q~N0BBS.#NCA.CA E~931231\r\n");
}

// BBS\ROUTES.TXT is never written here, so the copy fails in both cases, and the run must still
// end normally.
TEST(KeldorProgram, SearchesWhateverStandsAtTheCopyPathWhenTheCopyFails) {
  const std::string parms_with_temp =
      ";DARVIK_DIR=WP\\\r\nTEMP_DIR=TMP\\\r\nBB_SIGN=N0SYS\r\n"
      "H_LOOKUP_FILE=BBS\\ROUTES.TXT\r\nMSG_FILE=M\r\nMSG_DIR=D\r\n";
  struct {
    const char* old_copy;  // nullptr: none
    const char* stored;
  } cases[] = {
      {"N0BBS .#FROM.OLD.COPY\r\n", "C~N0CALL Q~N0BBS.#FROM.OLD.COPY E~931231\r\n"},
      {nullptr, "C~N0CALL Q~N0BBS E~931231\r\n"},
  };
  for (const auto& c : cases) {
    KeldorHost k;
    k.host.write("PARMS.BB", parms_with_temp);
    k.host.write("TMP/OTHER", "");
    if (c.old_copy) k.host.write("TMP/ROUTES.TXT", c.old_copy);
    k.host.write("KELDOR.IN", "N0CALL Expires 931231 QTH N0BBS\r\n");
    k.run();
    EXPECT_EQ(k.host.read("WP/0L.WP"), c.stored);
    // With no old copy, opening the lookup creates an empty file at the copy path, where nothing
    // is found and the home BBS stays N0BBS. An old copy must come through the failed copy
    // unchanged.
    EXPECT_TRUE(k.host.exists("TMP/ROUTES.TXT"));
    EXPECT_EQ(k.host.read("TMP/ROUTES.TXT"), c.old_copy ? c.old_copy : "");
  }
}

TEST(KeldorProgram, CompletesRoutesFromTheLookupFile) {
  // The filler grows to 1429 lines of 21 bytes, so the N0BBS line starts at offset 30009. A chunk
  // is searched through its last line feed and the next one starts right after it, so a line cut
  // by one read is read whole by the next.
  std::string filler;
  while (filler.size() < 29990) filler += "W0XYZ .#FILLER.LINE\r\n";
  // In the whole call case, KN0BBS is another call and the second line has N0BBS only in its
  // middle. A value counts only at the start of a line and up to a space, dot or line end, so the
  // third line gives the route.
  struct {
    const char* what;
    std::string routes;
    const char* stored;
  } cases[] = {
      {"a line across the chunk boundary",
       filler + "N0BBS .#NCA.CA.USA.NA\r\n",
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA E~931231\r\n"},
      {"the whole call only",
       "KN0BBS .#WRONG\r\nW1AW .#N0BBS.X\r\nN0BBS .#NCA\r\n",
       "C~N0CALL Q~N0BBS.#NCA E~931231\r\n"},
      {"line feeds alone", "N0BBS .#NCA\nN1BBS .#SCA\n", "C~N0CALL Q~N0BBS.#NCA E~931231\r\n"},
      {"no line for the call", "N1BBS .#SCA\r\n", "C~N0CALL Q~N0BBS E~931231\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeldorHost k;
    k.host.write("ROUTES.TXT", c.routes);
    k.host.write("KELDOR.IN", "N0CALL Expires 931231 QTH N0BBS\r\n");
    k.run();
    EXPECT_EQ(k.host.read("WP/0L.WP"), c.stored);
    EXPECT_EQ(k.host.read("ROUTES.TXT"), c.routes);
  }
}

// An empty H_LOOKUP_FILE skips the lookup altogether, even with a TEMP_DIR set: nothing is copied
// and no empty lookup file is created.
TEST(KeldorProgram, StoresHomeBbsValuesAsTheyAreWithoutALookupFile) {
  KeldorHost k;
  k.host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nTEMP_DIR=TMP\\\r\nBB_SIGN=N0SYS\r\nH_LOOKUP_FILE=\r\n");
  k.host.write("KELDOR.IN", "N0CALL Expires 931231 QTH N0BBS\r\n");
  k.run();
  EXPECT_EQ(k.host.read("WP/0L.WP"), "C~N0CALL Q~N0BBS E~931231\r\n");
  EXPECT_EQ(k.host.files(), (std::vector<std::string>{"KELDOR.OUT", "PARMS.BB"}));
}

TEST(KeldorProgram, ReportsTenUpdatedCallsWithAnEmptyLineAfterThem) {
  KeldorHost k;
  std::string input, list;
  for (int i = 0; i < 10; ++i) {
    std::string call = "K100" + std::to_string(i);
    // The calls K1000 to K1009 end in different digits, so each has a bucket of its own, 00.WP to
    // 09.WP. The stored date 900101 is older than 930601, so each record is updated.
    k.host.write("WP/0" + std::to_string(i) + ".WP", "C~" + call + " Q~N0BBS.#NCA O~900101 N~Old\r\n");
    input += "On 930601 " + call + "/U @ N0BBS.#NCA zip 94000 Jane Town\r\n";
    list += " :" + call;
  }
  // K2001 shares 01.WP with K1001 but has no record there, so it is added. The report then has a
  // section to print after the empty line.
  input += "On 930601 K2001/U @ N0BBS.#NCA zip 94000 Jane Town\r\n";
  k.host.write("KELDOR.IN", input);
  testing::ProgramResult result = k.run();
  EXPECT_EQ(without_time(k.host.read("KELDOR.OUT")),
            kHeader + first_summary_line(" 0 msg(s). 10 updates 1 added ") +
                "Keldor Updated 10  files from Wpage msgs.\r\n" + list + "\r\n\r\n" +
                "Keldor added  1 files from Wpage msgs.\r\n :K2001\r\n");
  EXPECT_EQ(k.host.read("WP/03.WP"), "C~K1003 Q~N0BBS.#NCA O~930601 N~Jane Z~94000 L~Town\r\n");
  EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 0 msgs. 10 updates 1 added\n");
}

TEST(KeldorProgram, ADateAbove999999IsNoDate) {
  KeldorHost k;
  // All the calls here end in L and share one bucket, so a single read shows every outcome and the
  // order of the records.
  k.host.write("WP/0L.WP",
               "C~N0CALL Q~N0BBS.#NCA O~9E0601 N~Jane\r\n"  // stored with no real date
               "C~W1ALL Q~W1BBS.#EMA O~930601 N~Al\r\n");
  // A dated update replaces a record without a real date. An undated one leaves the dated W1ALL
  // alone and is not counted. With nothing stored for K2ABL, its record is added and keeps 9E0601
  // as written.
  k.host.write("KELDOR.IN",
               "On 930602 N0CALL/U @ N0XBBS.#NCA zip 94000 Jane Town\r\n"
               "On 9E0601 W1ALL/U @ W1XBBS.#EMA zip 01000 Al Town\r\n"
               "On 9E0601 K2ABL/U @ K2BBS.#WNY zip 14000 Bo Town\r\n");
  testing::ProgramResult result = k.run({"M"});
  EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 0 msgs. 1 updates 1 added\n");
  EXPECT_EQ(k.host.read("WP/0L.WP"),
            "C~N0CALL Q~N0XBBS.#NCA O~930602 N~Jane Z~94000 L~Town\r\n"
            "C~W1ALL Q~W1BBS.#EMA O~930601 N~Al\r\n"
            "C~K2ABL Q~K2BBS.#WNY O~9E0601 N~Bo Z~14000 L~Town\r\n");
}

TEST(KeldorProgram, AnUpdateTooLongToBeARecordIsPassedOver) {
  KeldorHost k;
  const std::string location(220, 'y');
  k.host.write("WP/0L.WP", "C~W1ALL Q~W1BBS.#EMA O~930601 L~" + location + "\r\n");
  // The first line is too long by itself, the second only after merging. The second is dated later
  // than the stored record, so its age is not what stops it. The third shows that the run goes on.
  k.host.write("KELDOR.IN",
               "On 930601 N0CALL/U @ N0BBS.#NCA zip 94000 Jane " + std::string(300, 'x') +
                   "\r\n"
                   "W1ALL Expires 931231 QTH W1XBBS.#EMA.MA.USA.NA On 930602\r\n"  // merged: 272 bytes
                   "On 930601 K1ABL/U @ N0BBS.#NCA zip 94000 Bo Town\r\n");
  testing::ProgramResult result = k.run({"M"});
  EXPECT_EQ(without_time(result.output), "SRV>:Keldor at (time) \u221a 0 msgs. 0 updates 1 added\n");
  const std::string added = "C~K1ABL Q~N0BBS.#NCA O~930601 N~Bo Z~94000 L~Town\r\n";
  // The stored W1ALL record stays as it was, and the updates passed over appear neither in the
  // counts nor in SOLVEN.OUT.
  EXPECT_EQ(k.host.read("WP/0L.WP"), "C~W1ALL Q~W1BBS.#EMA O~930601 L~" + location + "\r\n" + added);
  EXPECT_EQ(k.host.read("SOLVEN.OUT"), "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\n" + added + "/EX\r\n");
  EXPECT_EQ(without_time(k.host.read("KELDOR.OUT")),
            kHeader + first_summary_line(" 0 msg(s). 0 updates 1 added ") +
                "Keldor added  1 files from Wpage msgs.\r\n :K1ABL\r\n");
}

// A memory disk that counts the opens for reading, by name.
class CountingDisk : public MemoryDisk {
 public:
  std::unique_ptr<ReadFile> open_read(std::string_view name) override {
    // Counted before the open, so an attempt that fails counts too. The key is the name exactly as
    // the caller wrote it.
    ++reads[std::string(name)];
    return MemoryDisk::open_read(name);
  }
  std::map<std::string, int> reads;
};

// A screen that keeps every text printed at the progress field.
class ProgressScreen : public MemoryScreen {
 public:
  void print(std::string_view text) override {
    // The cursor has to be looked at before the base class prints, since printing moves it away
    // from the field.
    if (cursor() == Cursor{24, 70}) progress.emplace_back(text);
    MemoryScreen::print(text);
  }
  std::vector<std::string> progress;
};

// Disk and screen are members so that a test can fill them before the run and inspect them
// afterwards. The clock, platform and run last only as long as the call.
struct InMemoryRun {
  void run() {
    FixedClock clock("12:34:56", "12-23-2026");
    Platform platform{disk, screen, clock};
    Run run(Program::kKeldor, platform, "");
    KeldorSteps steps;
    run_program(run, steps);
  }
  CountingDisk disk;
  ProgressScreen screen;
};

TEST(KeldorSteps, ProgressShowsTheCallOfThePreviousLine) {
  InMemoryRun r;
  r.disk.put("PARMS.BB", ";WP_FILE_TYPE=L\r\n" + parms());
  r.disk.put("ROUTES.TXT", "");
  // The first line leaves no call, so the start-up text stays for two lines. The second is not
  // stored, but its call is still shown, without the "-1". One record is stored, which gives the
  // sixth and last text.
  r.disk.put("KELDOR.IN",
             "WP update from N0BBS\r\n"
             "N1CALL-1 Expires 1 QTH UNKNOWN\r\n"
             "On 930601 N2CALL/U @ N0BBS zip 1 Jane\r\n"
             "the end\r\n");
  r.run();
  // The start-up text, one field per line read, then one per record stored.
  EXPECT_EQ(r.screen.progress,
            (std::vector<std::string>{
                "Get cfg.", " L Get cfg.", " L Get cfg.", " L N1CALL  ", " L N2CALL  ", " L N2CALL  "}));
}

TEST(KeldorSteps, CopiesAndReadsTheLookupFileOnceForAllBatches) {
  InMemoryRun r;
  r.disk.put("PARMS.BB",
             ";DARVIK_DIR=WP\\\r\nTEMP_DIR=C:\\TEMP\\\r\nBB_SIGN=N0SYS\r\n"
             "H_LOOKUP_FILE=C:\\BBS\\ROUTES.TXT\r\nMSG_FILE=M\r\nMSG_DIR=D\r\n");
  r.disk.put("C:\\BBS\\ROUTES.TXT", "N0BBS .#NCA\r\n");
  std::string input;
  // One line more than the table holds: N10000 to N11997 fill the first batch, and N11998 alone
  // makes the second.
  for (int i = 0; i < 1999; ++i) input += "N" + std::to_string(10000 + i) + " Expires 1 QTH N0BBS\r\n";
  r.disk.put("KELDOR.IN", input);
  r.run();
  // The host's file is opened once to copy it, and the copy once to search it. Preparing the
  // lookup again for the second batch would make both counts 2.
  EXPECT_EQ(r.disk.reads["C:\\BBS\\ROUTES.TXT"], 1);
  EXPECT_EQ(r.disk.reads["C:\\TEMP\\ROUTES.TXT"], 1);
  EXPECT_EQ(std::count(r.screen.progress.begin(), r.screen.progress.end(), " S H-routes"), 1);
  EXPECT_EQ(r.disk.get("WP\\00.WP").substr(0, 27), "C~N10000 Q~N0BBS.#NCA E~1\r\n");
  // N11998 belongs to the second batch, so its route comes from the lookup kept since the first.
  EXPECT_NE(r.disk.get("WP\\08.WP").find("C~N11998 Q~N0BBS.#NCA E~1\r\n"), std::string::npos);
  EXPECT_NE(r.screen.status_line().find(" 0 msgs. 0 updates 1999 added "), std::string::npos);
}

}  // namespace
}  // namespace wp
