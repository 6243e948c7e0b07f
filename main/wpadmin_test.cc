// Runs the built wpadmin on scratch host directories.

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/real_disk.h"
#include "testsupport/host_dir.h"

namespace wp {
namespace {

using testing::HostDir;
using testing::ProgramResult;
using testing::run_program_in;

// Runs the built program as a child process in the host directory, so that the arguments, the exit
// status and the printed text are tested as a user meets them. WPADMIN_PATH is not defined in this
// file and has to come from the build.
ProgramResult wpadmin(const HostDir& host, const std::vector<std::string>& arguments) {
  return run_program_in(WPADMIN_PATH, host.path(), arguments);
}

// Every file under the host directory with its bytes.
std::map<std::string, std::string> snapshot(const HostDir& host) {
  // Keyed by the path below the host directory, so comparing two snapshots shows a file that was
  // added, removed or changed. Directories themselves are not recorded, so an empty one makes no
  // difference.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(host.path()))
    if (entry.is_regular_file()) {
      // The name is made relative because host.read takes names below the host directory, and so
      // that the keys do not depend on where the scratch directory lies.
      const std::string name = std::filesystem::relative(entry.path(), host.path()).string();
      files[name] = host.read(name);
    }
  return files;
}

// The "FILE:LINE: kind" of each problem that check printed, in order.
std::vector<std::string> problems_of(const std::string& output) {
  std::vector<std::string> problems;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Lines that begin with two spaces quote the record at fault, and the line with " problems:"
    // is the closing count. Neither is a problem of its own.
    if (line.starts_with("  ") || line.find(" problems:") != std::string::npos) continue;
    // Finds the second ": " of the line, where the kind ends. In "WP\5L.WP:2: misplaced: it
    // belongs in ..." the colon before the 2 has no space after it and does not count, so
    // "WP\5L.WP:2: misplaced" is kept. With no ": " at all, npos + 2 wraps to 1, the second search
    // fails as well and the line is skipped.
    const size_t kind_end = line.find(": ", line.find(": ") + 2);
    if (kind_end != std::string::npos) problems.push_back(line.substr(0, kind_end));
  }
  return problems;
}

// Ends every line with CR LF, the last one too, as a well-formed bucket file has it. Text that
// must lack an ending or have a wrong one is written out by hand instead.
std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A small damaged database with each kind of problem once.
void write_damaged_host(const HostDir& host) {
  // mirtas stops reading at the second BB_SIGN, before the WP directory.
  host.write("PARMS.BB",
             "BB_SIGN = n0sys\r\nBB_SIGN = n0sys\r\n;DARVIK_DIR = wp\\\r\n;WP_FILE_SIZE = 600\r\n"
             ";WP_FILE_TYPE = L\r\nMSG_FILE = MAIL.DAT\r\n");
  host.write("WP/5L.WP",
             "C~N0CALL Q~N0BBS.#NCA O~240312 N~Jane Z~94017 L~Brookfield CA\r\n"  // 1
             "C~W0ABC Q~N0LKS O~200118\r\n"                                       // 2 misplaced
             "C~N0CALL Q~N0XBBS O~240401 L~Elsewhere\r\n"                         // 3 twice
             "garbage line\r\n"                                                   // 4
             "\r\n"                                                               // 5
             "C~K0BILL Q~W0RVR O~241399\r\n"                                      // 6 no day
             "C~KA0NL Q~W0RVR O~230101 N~A\tB\r\n"                                // 7 a tab
             "C~KB0ML Q~W0RVR O~230101\n"                                         // 8 LF alone
             "C~KC0LL Q~W0RVR O~230101");                                         // 9 no end
  host.write("WP/1C.WP", "C~W0ABC Q~N0LKS O~190101 N~Abe Z~55345\r\n");
  std::string full;
  // Adds records until the text is just past the limit of 600 set in PARMS.BB. The first ten take
  // 33 bytes each and later ones 34, because the number gains a digit: 330 + 8 * 34 = 602 bytes in
  // 18 records.
  for (int i = 0; full.size() <= 600; ++i)
    full += "C~N" + std::to_string(i) + "YZ Q~N0PBX.#KCY.MO O~210302\r\n";
  host.write("WP/9Z.WP", full);
  // Two forms of leftover temporary file, one with a number before ".new". Check reports both and
  // repair removes both.
  host.write("WP/0A.WP.new", "half");
  host.write("WP/5L.WP.4711.new", "half");
  // A file that check does not know. It is reported, but repair must leave it alone, while the
  // lock file and UPDATE.NOT written next belong in the directory and give no problem.
  host.write("WP/NOTES.TXT", "the sysop's notes");
  host.write("WP/WP.LCK", "");
  host.write("WP/UPDATE.NOT", "W0PRIV\r\n");
  host.write("WP/LAST.WPH", "none yet\r\n");
  host.write("SOLVEN.OUT",
             crlf({"SP SOLVEN $ < N0SYS",
                   "Wpage update",
                   "",
                   "C~N0CALL Q~N0BBS O~240312",
                   "SP SOLVEN $ < N0SYS",
                   "Wpage update",
                   "",
                   "C~W0ABC Q~N0LKS O~200118",
                   "/EX"}));
}

TEST(Wpadmin, CheckReportsEachProblemOfADamagedDatabase) {
  HostDir host;
  write_damaged_host(host);
  const ProgramResult result = wpadmin(host, {"check"});
  EXPECT_EQ(result.exit_status, 1) << result.output;
  // The comparison covers the order as well: the settings come first, then the files of the WP
  // directory by name with their problems by line, and SOLVEN.OUT last.
  EXPECT_EQ(problems_of(result.output),
            (std::vector<std::string>{
                "PARMS.BB: settings",
                "WP\\0A.WP.new: temporary-file",
                "WP\\5L.WP:2: misplaced",
                "WP\\5L.WP:2: duplicate",
                "WP\\5L.WP:3: duplicate",
                "WP\\5L.WP:4: not-a-record",
                "WP\\5L.WP:5: empty-line",
                "WP\\5L.WP:6: bad-date",
                "WP\\5L.WP:7: control-bytes",
                "WP\\5L.WP:8: lone-line-end",
                "WP\\5L.WP:9: no-line-end",
                "WP\\5L.WP.4711.new: temporary-file",
                "WP\\9Z.WP: over-limit",
                "WP\\LAST.WPH: last-wph",
                "WP\\NOTES.TXT: unknown-file",
                "SOLVEN.OUT:1: solven-out",
            }))
      << result.output;
  EXPECT_NE(
      result.output.find("WP\\5L.WP:2: misplaced: it belongs in WP\\1C.WP\n  | C~W0ABC Q~N0LKS O~200118\n"),
      std::string::npos);
  // The totals follow from the files written above: 7 + 1 + 18 = 26 records and 253 + 40 + 602 =
  // 895 bytes in 5L.WP, 1C.WP and 9Z.WP. The 16 problems are the entries of the list above.
  EXPECT_NE(
      result.output.find("\n3 bucket files (WP\\, file type L, size limit 600), 26 records, 895 bytes; 16 "
                         "problems: 1 settings, 1 misplaced, 2 duplicate,"),
      std::string::npos)
      << result.output;
  const ProgramResult json = wpadmin(host, {"check", "--json"});
  EXPECT_EQ(json.exit_status, 1);
  // The backslash is escaped twice, once for JSON and once for C++, so the four in this literal
  // stand for the single one in WP\5L.WP.
  EXPECT_NE(json.output.find("\"kind\": \"misplaced\", \"file\": \"WP\\\\5L.WP\", \"line\": 2, "
                             "\"text\": \"C~W0ABC Q~N0LKS O~200118\""),
            std::string::npos)
      << json.output;
  EXPECT_NE(json.output.find("\"problems_by_kind\": {\"settings\": 1, \"misplaced\": 1, \"duplicate\": 2,"),
            std::string::npos)
      << json.output;
}

TEST(Wpadmin, RepairMendsWhatItCanAndASecondRepairChangesNothing) {
  HostDir host;
  write_damaged_host(host);
  const auto before = snapshot(host);
  const ProgramResult dry = wpadmin(host, {"repair", "--dry-run"});
  // The whole host is compared, not just the buckets, so a dry run that left a temporary file or a
  // log behind would fail here.
  EXPECT_EQ(snapshot(host), before) << dry.output;
  EXPECT_NE(dry.output.find("nothing was changed"), std::string::npos) << dry.output;

  const ProgramResult repaired = wpadmin(host, {"repair"});
  EXPECT_EQ(repaired.exit_status, 1) << repaired.output;  // what it cannot mend remains
  // What stands before the words "dry run" is the account of the planned changes. The real repair
  // must begin with the same text, so that a dry run can be relied on to foretell it.
  EXPECT_EQ(repaired.output.substr(0, dry.output.find("dry run")),
            dry.output.substr(0, dry.output.find("dry run")));
  EXPECT_EQ(host.read("WP/5L.WP"),
            crlf({"C~N0CALL Q~N0XBBS O~240401 N~Jane Z~94017 L~Elsewhere",
                  "garbage line",
                  "C~K0BILL Q~W0RVR O~241399",
                  "C~KA0NL Q~W0RVR O~230101 N~A\tB",
                  "C~KB0ML Q~W0RVR O~230101",
                  "C~KC0LL Q~W0RVR O~230101"}));
  // The later copy of W0ABC wins; the older one's name and zip code stay.
  EXPECT_EQ(host.read("WP/1C.WP"), crlf({"C~W0ABC Q~N0LKS O~200118 N~Abe Z~55345"}));
  EXPECT_FALSE(host.exists("WP/0A.WP.new"));
  EXPECT_FALSE(host.exists("WP/5L.WP.4711.new"));
  EXPECT_TRUE(host.exists("WP/NOTES.TXT"));

  // After a repair, no problem that is left may be marked as mendable; otherwise repair would have
  // stopped short of what check promises.
  const ProgramResult check = wpadmin(host, {"check", "--json"});
  EXPECT_EQ(check.output.find("\"mendable\": true"), std::string::npos) << check.output;
  EXPECT_EQ(problems_of(wpadmin(host, {"check"}).output),
            (std::vector<std::string>{"PARMS.BB: settings",
                                      "WP\\5L.WP:2: not-a-record",
                                      "WP\\5L.WP:3: bad-date",
                                      "WP\\5L.WP:4: control-bytes",
                                      "WP\\9Z.WP: over-limit",
                                      "WP\\LAST.WPH: last-wph",
                                      "WP\\NOTES.TXT: unknown-file",
                                      "SOLVEN.OUT:1: solven-out"}));

  const auto after = snapshot(host);
  // Repair has to reach a stable state in one pass. The snapshot was taken after the first repair,
  // so rewriting a bucket with other bytes or in another order would show.
  const ProgramResult again = wpadmin(host, {"repair"});
  EXPECT_NE(again.output.find("nothing to repair"), std::string::npos) << again.output;
  EXPECT_EQ(snapshot(host), after);
}

TEST(Wpadmin, PruneLetsAnOverLimitBucketTakeAnUpdateAgain) {
  HostDir host;
  host.write("PARMS.BB",
             ";DARVIK_DIR = WP\\\r\n;WP_FILE_SIZE = 150\r\n;WP_FILE_TYPE = L\r\nBB_SIGN = N0SYS\r\n");
  const std::string old_records = crlf({"C~W0BILL Q~W0RVR O~900610",
                                        "C~KA0NML Q~KA0PKT O~910914 E~920101",
                                        "C~N0WALL Q~N0BBS O~950101 N~Wal"});
  // The second line is no record and so has no date to compare. Prune must carry it over
  // unchanged.
  const std::string kept = crlf({"C~N0CALL Q~N0BBS O~981105 N~Jane Z~94000 L~Anytown CA", "no record here"});
  host.write("WP/5L.WP", old_records + kept);
  const std::string update = "On 240312 N0CALL/U @ N0BBS zip 94017 Jane Brookfield CA\r\n";
  host.write("KELDOR.IN", update);
  // The first run shows the state that prune is meant to cure: keldor reports the exceeded size
  // and leaves the bucket as it was.
  run_program_in(KELDOR_PATH, host.path());
  EXPECT_NE(host.read("KELDOR.OUT").find("Your filesize has been exceeded in file WP\\5L.WP"),
            std::string::npos);
  EXPECT_EQ(host.read("WP/5L.WP"), old_records + kept);

  const ProgramResult dry = wpadmin(host, {"prune", "--before", "960101", "--dry-run"});
  EXPECT_EQ(dry.exit_status, 0) << dry.output;
  EXPECT_EQ(host.read("WP/5L.WP"), old_records + kept);
  const ProgramResult pruned = wpadmin(host, {"prune", "--before", "960101"});
  EXPECT_EQ(pruned.exit_status, 0) << pruned.output;
  // The sizes are computed from the test's own strings, here 168 -> 71, so the message stays right
  // when the records are edited.
  EXPECT_EQ(pruned.output,
            "WP\\5L.WP: 3 records, " + std::to_string((old_records + kept).size()) + " -> " +
                std::to_string(kept.size()) +
                " bytes (within the limit again)\n"
                "removed 3 records dated before 1996-01-01 from 1 bucket files\n");
  EXPECT_EQ(host.read("WP/5L.WP"), kept);

  // The input is written again so that the second run gets the same update whatever the first run
  // did with it. This time the bucket has room, and the date, zip code and location of N0CALL
  // change.
  host.write("KELDOR.IN", update);
  run_program_in(KELDOR_PATH, host.path());
  EXPECT_EQ(host.read("WP/5L.WP"),
            crlf({"C~N0CALL Q~N0BBS O~240312 N~Jane Z~94017 L~Brookfield CA", "no record here"}));
}

TEST(Wpadmin, RepairAndPruneRefuseWhileAnotherProgramHoldsTheLock) {
  HostDir host;
  write_damaged_host(host);
  const auto before = snapshot(host);
  {
    // This process holds the lock, as keldor or mirtas would while it runs.
    RealDisk disk;
    // The lock lasts as long as this pointer, so the inner block sets how long the commands are
    // refused. It must be gone before the last repair below.
    const std::unique_ptr<FileLock> held = disk.try_lock(host.file("WP/WP.LCK"));
    // Stops the test at once when the lock was not obtained, since the refusals below would then
    // have no cause.
    ASSERT_NE(held, nullptr);
    // Only commands that write are listed. The first element spells out its type so that the
    // list's element type can be deduced; the others then convert to it.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"repair"}, {"prune", "--before", "960101"}, {"prune", "--expired"}}) {
      const ProgramResult refused = wpadmin(host, command);
      EXPECT_EQ(refused.exit_status, 2) << command[0] << "\n" << refused.output;
      EXPECT_NE(refused.output.find("WP\\WP.LCK is held by another program"), std::string::npos)
          << refused.output;
    }
    EXPECT_EQ(snapshot(host), before);
    // What changes nothing goes on: a dry run, and check.
    EXPECT_EQ(wpadmin(host, {"repair", "--dry-run"}).exit_status, 1);
    EXPECT_EQ(wpadmin(host, {"check"}).exit_status, 1);
    EXPECT_EQ(snapshot(host), before);
  }
  const ProgramResult repaired = wpadmin(host, {"repair"});
  EXPECT_EQ(repaired.exit_status, 1) << repaired.output;  // what it cannot mend remains
  EXPECT_NE(snapshot(host), before);
}

TEST(Wpadmin, PruneExpiredTakesOnlyRecordsWhoseExpiryHasPassed) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\n");
  // Three records that must stay for different reasons. E~791231 is read as 2079 and has not
  // passed, the second record has no expiry, and E~9912 is not a full date. The record put before
  // them expired in 1996 and is the one removed.
  const std::string future = crlf(
      {"C~W0BILL Q~W0RVR O~900610 E~791231", "C~N0CALL Q~N0BBS O~981105", "C~KA0NML Q~X O~900101 E~9912"});
  host.write("WP/5L.WP", "C~N0WALL Q~N0BBS O~950101 E~960101\r\n" + future);
  const ProgramResult pruned = wpadmin(host, {"prune", "--expired"});
  EXPECT_EQ(pruned.exit_status, 0) << pruned.output;
  EXPECT_EQ(host.read("WP/5L.WP"), future);
  // Prune needs exactly one of --expired and --before: neither, both, or a date with month 13 is a
  // usage error with status 2.
  EXPECT_EQ(wpadmin(host, {"prune"}).exit_status, 2);
  EXPECT_EQ(wpadmin(host, {"prune", "--expired", "--before", "900101"}).exit_status, 2);
  EXPECT_EQ(wpadmin(host, {"prune", "--before", "901301"}).exit_status, 2);
}

// A copy of the example host of the demo.
void copy_example_host(const HostDir& host) {
  // Copies the contents into the existing scratch directory, so the tests never work on the
  // example host itself. A failed copy throws and ends the test.
  std::filesystem::copy(EXAMPLE_HOST_DIR, host.path(), std::filesystem::copy_options::recursive);
}

TEST(Wpadmin, FindOnTheExampleHost) {
  HostDir host;
  copy_example_host(host);
  // One call is in lower case and the other has the suffix -7. Both must still reach their
  // records, and the answers follow the order of the arguments.
  const ProgramResult found = wpadmin(host, {"find", "n0call", "KD0KIM-7"});
  EXPECT_EQ(found.exit_status, 0) << found.output;
  EXPECT_EQ(found.output,
            "N0CALL: WP\\5L.WP line 2\n"
            "  call      N0CALL\n"
            "  home BBS  N0BBS\n"
            "  route     #NCA.CA.USA.NA\n"
            "  date      981105 (1998-11-05)\n"
            "  name      Jane\n"
            "  zip       94000\n"
            "  location  Anytown CA\n"
            "\n"
            "KD0KIM: WP\\4M.WP line 2\n"
            "  call      KD0KIM\n"
            "  home BBS  N0LKS\n"
            "  route     #MSP.MN.USA.NA\n"
            "  date      231103 (2023-11-03)\n"
            "  name      Kim\n"
            "  zip       55346\n"
            "  location  Lakeside MN\n");
  const ProgramResult raw = wpadmin(host, {"find", "--raw", "AA0XYZ"});
  EXPECT_EQ(raw.output, "C~AA0XYZ Q~K0BBS.#STP.MN.USA.NA O~230115 E~240101 N~Rosa Z~55012 L~Lakeside MN\n");
  // One call that is found and one that is not: a single miss is enough for status 1, and the
  // message names the bucket where the call would stand.
  const ProgramResult missing = wpadmin(host, {"find", "W0ABC", "ZZ0ZZ"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.output.find("ZZ0ZZ: no record (its bucket is WP\\9Z.WP)\n"), std::string::npos);
  const ProgramResult json = wpadmin(host, {"find", "--json", "K0OLD"});
  EXPECT_NE(
      json.output.find("{\"call\": \"K0OLD\", \"bucket\": \"WP\\\\5D.WP\", \"found\": true, \"records\": "
                       "[{\"call\": \"K0OLD\", \"home_bbs\": \"W0RVR\", \"route\": \"#DSM.IA.USA.NA\", "
                       "\"date\": \"240301\", \"date_iso\": \"2024-03-01\""),
      std::string::npos)
      << json.output;
}

// Takes the call from each row of the list. A line without a space is kept whole, because find
// then returns npos.
std::vector<std::string> first_words(const std::string& output) {
  std::vector<std::string> words;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) words.push_back(line.substr(0, line.find(' ')));
  return words;
}

TEST(Wpadmin, ListOnTheExampleHost) {
  HostDir host;
  copy_example_host(host);
  struct Case {
    std::vector<std::string> arguments;
    // The calls in the order the list prints them, which is sorted by call.
    std::vector<std::string> calls;
  } cases[] = {
      {{"--zip", "55000-55999"}, {"AA0XYZ", "KB0LND", "KD0KIM", "W0ABC", "W0JIM"}},
      {{"--zip", "94000"}, {"N0CALL"}},
      {{"--home", "k0bbs"}, {"AA0XYZ", "KB0LND"}},
      {{"--before", "200101"}, {"KB0LND", "N0CALL", "W0JIM"}},
      {{"--after", "230601", "--location", "MN"}, {"KD0KIM"}},
      {{"--name", "LIN"}, {"KB0LND"}},
      {{"--location", "lakeside"}, {"AA0XYZ", "KD0KIM", "W0ABC"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"list"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = wpadmin(host, arguments);
    EXPECT_EQ(result.exit_status, 0) << arguments[1];
    EXPECT_EQ(first_words(result.output), c.calls) << arguments[1] << "\n" << result.output;
  }
  EXPECT_EQ(wpadmin(host, {"list", "--count"}).output, "11\n");
  EXPECT_EQ(wpadmin(host, {"list", "--home", "k0bbs"}).output,
            "AA0XYZ  K0BBS.#STP.MN.USA.NA  230115  Rosa   55012  Lakeside MN\n"
            "KB0LND  K0BBS.#STP.MN.USA.NA  190722  Linda  55101  Pine Hollow MN\n");
  const ProgramResult none = wpadmin(host, {"list", "--zip", "00000", "--count"});
  // An empty result gives status 1 even though the count is printed as usual; a date that is not
  // complete gives 2.
  EXPECT_EQ(none.exit_status, 1);
  EXPECT_EQ(none.output, "0\n");
  EXPECT_EQ(wpadmin(host, {"list", "--before", "2001"}).exit_status, 2);
}

TEST(Wpadmin, ListPadsEachColumnByCharactersInUtf8) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\n");
  // Code page 437: 0x94 is o with diaeresis, two bytes in UTF-8 but one character.
  host.write("WP/5L.WP",
             "C~N0CALL Q~N0BBS O~240312 N~J\x94rg Z~50667 L~K\x94ln\r\n"
             "C~K0ALL Q~W0XQZ.#RAP O~240101 N~Al L~Rapid City SD\r\n");
  const ProgramResult list = wpadmin(host, {"list"});
  EXPECT_EQ(list.exit_status, 0);
  // The name column is 4 characters wide although J\xc3\xb6rg takes 5 bytes. After "Al" come 2
  // spaces to fill the name, 2 for the gap, 5 for the missing zip code and 2 for the next gap, 11
  // in all. Counting bytes would push the columns out of line.
  EXPECT_EQ(list.output,
            "K0ALL   W0XQZ.#RAP  240101  Al           Rapid City SD\n"
            "N0CALL  N0BBS       240312  J\xc3\xb6rg  50667  K\xc3\xb6ln\n");
}

TEST(Wpadmin, ListSortsByTheWholeCallAndPadsWideColumns) {
  // Two bucket files and the exact table that list must print for them. The files are read as they
  // stand, so the calls need not belong in the buckets they are put in.
  struct Case {
    std::string first_bucket;
    std::string second_bucket;
    std::string table;
  } cases[] = {
      // Calls that begin alike for more than eight bytes, calls that are the
      // beginning of others, a key in two files (in file order), an empty
      // call, a field longer than most, lines without their end at the end.
      {"C~KA1LONGCALLB Q~N0BBS O~240312\r\nC~KA1LONGCALLA Q~N0BBS O~240313\r\n"
       "C~K0A Q~W0X O~230101 L~A location of more than thirty-two bytes\r\nC~K0ABC Q~W0X O~230102 Z~1",
       "C~K0AB Q~W0Y O~220101\r\nC~KA1LONGCALLA Q~N1BBS O~200101 N~Second\r\nC~ Q~W0Z O~210101\r\n"
       "C~KA1LONGCALL Q~W0Q",
       "              W0Z    210101\n"
       "K0A           W0X    230101             A location of more than thirty-two bytes\n"
       "K0AB          W0Y    220101\n"
       "K0ABC         W0X    230102          1\n"
       "KA1LONGCALL   W0Q\n"
       "KA1LONGCALLA  N0BBS  240313\n"
       "KA1LONGCALLA  N1BBS  200101  Second\n"
       "KA1LONGCALLB  N0BBS  240312\n"},
      // A location too long for a row of fields, without a name.
      {"C~K0AB Q~W0Y O~220101 L~Far",
       "C~K0A Q~W0Z O~220102 L~" + std::string(300, 'x'),
       "K0A   W0Z  220102      " + std::string(300, 'x') + "\nK0AB  W0Y  220101      Far\n"},
      // A column wider than most rows' gaps.
      {"C~K0AB Q~W0Y O~220101\r\n",
       "C~K0AB Q~N0BBS.#A.VERY.LONG.ROUTE.THAT.GOES.ON.AND.ON.PAST.SIXTY.FOUR.BYTES.NA O~240101 N~Al\r\n",
       "K0AB  W0Y                                                                    220101\n"
       "K0AB  N0BBS.#A.VERY.LONG.ROUTE.THAT.GOES.ON.AND.ON.PAST.SIXTY.FOUR.BYTES.NA  240101  Al\n"},
      // A record longer than the memory list holds rows in, before and after
      // others whose calls begin alike.
      {"C~K0A Q~W0Z O~220102 L~" + std::string(70000, 'x') + "\r\nC~K0AB Q~W0Y O~220101",
       "C~K0ABC Q~W0X O~220103",
       "K0A    W0Z  220102      " + std::string(70000, 'x') + "\nK0AB   W0Y  220101\nK0ABC  W0X  220103\n"},
  };
  for (const Case& c : cases) {
    // A new host for each case, so that no bucket of an earlier case is listed with it.
    HostDir host;
    host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\n");
    host.write("WP/0A.WP", c.first_bucket);
    host.write("WP/1B.WP", c.second_bucket);
    const ProgramResult list = wpadmin(host, {"list"});
    EXPECT_EQ(list.exit_status, 0);
    EXPECT_EQ(list.output, c.table);
  }
}

TEST(Wpadmin, ExportWritesCsvAndJsonInUtf8) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\n");
  // Code page 437: 0x94 is o with diaeresis.
  host.write("WP/5L.WP", "C~N0CALL Q~N0BBS.#NCA O~240312 N~Jo\"e Z~50667 L~K\x94ln, Dom\r\nnot a record\r\n");
  // The date 2403 is too short to convert. Export keeps it as it stands and leaves date_iso empty
  // rather than dropping the record.
  host.write("WP/0A.WP", "C~K0A Q~W0X O~2403\r\n");
  const ProgramResult csv = wpadmin(host, {"export"});
  EXPECT_EQ(csv.exit_status, 0);
  // A field with a quote or comma is put in quotes, and a quote inside it is doubled. The route is
  // split from the home BBS at the first dot, and "not a record" gives no row.
  EXPECT_EQ(csv.output,
            "call,home_bbs,route,date,date_iso,expires,expires_iso,name,zip,location,file,line\r\n"
            "K0A,W0X,,2403,,,,,,,WP\\0A.WP,1\r\n"
            "N0CALL,N0BBS,#NCA,240312,2024-03-12,,,\"Jo\"\"e\",50667,\"K\xc3\xb6ln, Dom\",WP\\5L.WP,1\r\n");
  const ProgramResult json = wpadmin(host, {"export", "--json"});
  EXPECT_NE(json.output.find("\"name\": \"Jo\\\"e\", \"zip\": \"50667\", \"location\": \"K\xc3\xb6ln, Dom\", "
                             "\"file\": \"WP\\\\5L.WP\", \"line\": 1}\n]\n"),
            std::string::npos)
      << json.output;
  EXPECT_NE(
      json.output.find(
          "[\n  {\"call\": \"K0A\", \"home_bbs\": \"W0X\", \"route\": \"\", \"date\": \"2403\", "
          "\"date_iso\": \"\", \"expires\": \"\", \"expires_iso\": \"\", \"name\": \"\", \"zip\": \"\", "
          "\"location\": \"\", \"file\": \"WP\\\\0A.WP\", \"line\": 1},\n"),
      std::string::npos)
      << json.output;
  EXPECT_EQ(wpadmin(host, {"export", "--csv", "--json"}).exit_status, 2);
}

TEST(Wpadmin, MapInPlainAscii) {
  HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_SIZE = 100\r\n;WP_FILE_TYPE = L\r\n");
  // The map goes by file size alone, so the contents need not be records. With the limit at 100,
  // the byte count is also the percentage.
  host.write("WP/5L.WP", std::string(55, 'x'));   // 5 tenths
  host.write("WP/0A.WP", std::string(101, 'x'));  // over
  host.write("WP/9Z.WP", std::string(100, 'x'));  // full, not over
  const ProgramResult map = wpadmin(host, {"map"});
  EXPECT_EQ(map.exit_status, 0);
  std::istringstream lines(map.output);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // Rows up to number 11 are read below, so a shorter output has to end the test here.
  ASSERT_GE(rows.size(), 12u) << map.output;
  EXPECT_EQ(rows[1], "   0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The row is the first character of the file name and the column the second: A stands at 3 + 10
  // = 13 in the heading, and so does the mark for 0A.WP. A # means over the limit; a file at
  // exactly 100 % still shows 9.
  EXPECT_EQ(rows[2], "0            #");
  EXPECT_EQ(rows[7], "5                       5");
  EXPECT_EQ(rows[11], "9                                     9");
  EXPECT_NE(map.output.find("fullest: 0A.WP 101 % (over) 9Z.WP 100 % 5L.WP 55 %"), std::string::npos)
      << map.output;
  for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
}

TEST(Wpadmin, ExitStatusesAndHelp) {
  HostDir host;
  EXPECT_EQ(wpadmin(host, {}).exit_status, 2);
  // Nothing has been written to the host yet, so this and the help calls below run without a
  // database.
  const ProgramResult no_parms = wpadmin(host, {"check"});
  EXPECT_EQ(no_parms.exit_status, 2);
  EXPECT_NE(no_parms.output.find("no PARMS.BB here"), std::string::npos) << no_parms.output;
  EXPECT_EQ(wpadmin(host, {"frobnicate"}).exit_status, 2);
  EXPECT_EQ(wpadmin(host, {"find"}).exit_status, 2);
  EXPECT_EQ(wpadmin(host, {"check", "--colour"}).exit_status, 2);
  EXPECT_EQ(wpadmin(host, {"list", "--zip"}).exit_status, 2);
  for (const char* command : {"find", "list", "check", "repair", "prune", "map", "export"}) {
    const ProgramResult help = wpadmin(host, {command, "--help"});
    EXPECT_EQ(help.exit_status, 0) << command;
    // The 15 is the length of "usage: wpadmin ", so the comparison covers that text and the
    // command's name and leaves the rest of the help free to change.
    EXPECT_EQ(help.output.substr(0, 15 + std::string(command).size()),
              "usage: wpadmin " + std::string(command));
  }
  EXPECT_EQ(wpadmin(host, {"--help"}).exit_status, 0);
  EXPECT_EQ(wpadmin(host, {"--version"}).exit_status, 0);

  host.write("PARMS.BB", ";DARVIK_DIR = C:\\NOWHERE\\WP\\\r\n");
  const ProgramResult no_directory = wpadmin(host, {"map"});
  EXPECT_EQ(no_directory.exit_status, 2);
  EXPECT_NE(no_directory.output.find("Path not found (error 76)"), std::string::npos) << no_directory.output;
  EXPECT_EQ(host.files(), std::vector<std::string>{"PARMS.BB"});  // nothing made
}

TEST(Wpadmin, ChangesToTheHostDirectoryGivenWithC) {
  HostDir host;
  copy_example_host(host);
  // The program is started in an empty directory without a PARMS.BB, so it can find the record
  // only if -C takes effect before the settings are read.
  HostDir elsewhere;
  const ProgramResult found =
      run_program_in(WPADMIN_PATH, elsewhere.path(), {"-C", host.path(), "find", "W0ABC"});
  EXPECT_EQ(found.exit_status, 0) << found.output;
  EXPECT_EQ(found.output.substr(0, 23), "W0ABC: WP\\1C.WP line 1\n");
  EXPECT_EQ(run_program_in(WPADMIN_PATH, elsewhere.path(), {"-C", host.file("none"), "check"}).exit_status,
            2);
}

}  // namespace
}  // namespace wp
