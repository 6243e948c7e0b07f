// Runs keldor and mirtas in process on a small host whose WP directory and
// bucket files are stored in lower case, once cleanly and then once for
// every directory listing the run reads, with that read failing (an I/O
// error): the run stops with 57, and a name is never taken for missing
// because its directory could not be read, so no file ever comes to stand
// beside another of the same name in another letter case.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/run_frame.h"
#include "hdrupdate/mirtas_steps.h"
#include "msgupdate/keldor_steps.h"
#include "platform/ascii_case.h"
#include "platform/real_disk.h"
#include "testsupport/directory_reads.h"
#include "testsupport/in_host_dir.h"
#include "testsupport/memory_screen.h"
#include "testsupport/message_records.h"

namespace wp {
namespace {

using testing::DirectoryReads;

class UnreadableDirectory : public testing::InHostDir {
 protected:
  // Lays the host out anew: the WP directory as "wp", its files in lower case.
  void lay_out() {
    for (const auto& entry : std::filesystem::directory_iterator(host_.path()))
      std::filesystem::remove_all(entry);
    host_.write("PARMS.BB",
                ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\nH_LOOKUP_FILE=ROUTES.TXT\r\nMSG_FILE=MAIL.DAT\r\n");
    host_.write("wp/0w.wp", "C~W1AW Q~W1BBS O~930101\r\nC~K2ABW Q~K2BBS O~930101\r\n");
    host_.write("wp/update.not", "K9BAD\r\n");
    host_.write("wp/last.wph", " 1000\r\n 0\r\n");
    host_.write("routes.txt", "N0BBS .#NCA.CA.USA.NA\r\n");
    host_.write("KELDOR.IN",
                "On 940101 W1AW @ N0BBS zip 02100 Hiram Newington\r\n"
                "On 940101 N0CALL @ N0BBS zip 94000 Jane Anytown\r\n");
    host_.write("MAIL.DAT",
                testing::message_file({
                    {999, "K7OLD", "K7BBS", "#WWA.WA.USA.NA", 208267200},
                    {1001, "K2ABW", "K2XBBS", "#WNY.NY.USA.NA", 208267200},
                    {1002, "N0CALL", "N0XBBS", "#EMA.MA.USA.NA", 208267200},
                }));
  }

  // Runs `program` with `reads` reading the listings; the number of reads.
  int run_with(Program program, DirectoryReads& reads) {
    RealDisk disk(reads.reader());
    MemoryScreen screen;
    FixedClock clock("04:15:00", "06-01-1994");
    Platform platform{disk, screen, clock};
    wp::Run run(program, platform, "M");
    KeldorSteps keldor;
    MirtasSteps mirtas;
    run_program(run, program == Program::kKeldor ? static_cast<ProgramSteps&>(keldor) : mirtas);
    return reads.count;
  }

  // The names in `directory` that another name there equals ignoring case.
  std::vector<std::string> names_twice(const std::string& directory) const {
    std::set<std::string> seen;
    std::vector<std::string> twice;
    for (const std::string& name : host_.files(directory))
      if (!seen.insert(lower(name)).second) twice.push_back(name);
    return twice;
  }

  // Runs `program` with each of its listing reads failing in turn, in the
  // way `reads_as` says; the number of runs after which a name stood twice.
  int runs_with_a_name_twice(Program program, const DirectoryReads& reads_as) {
    lay_out();
    DirectoryReads clean;
    const int reads = run_with(program, clean);
    EXPECT_FALSE(host_.exists("ERROR.LOG")) << host_.read("ERROR.LOG");
    EXPECT_GT(reads, 1);
    int with_a_name_twice = 0;
    for (int fail_at = 1; fail_at <= reads; ++fail_at) {
      SCOPED_TRACE("listing read " + std::to_string(fail_at) + " of " + std::to_string(reads) + " fails");
      lay_out();
      DirectoryReads failing = reads_as;
      failing.fail_at = fail_at;
      run_with(program, failing);
      const std::vector<std::string> twice = names_twice("wp");
      if (!twice.empty()) ++with_a_name_twice;
      if (reads_as.empty_when_failing) continue;
      EXPECT_EQ(twice, std::vector<std::string>{});
      // The failed read stopped the run with its own number.
      const std::string log = host_.read("ERROR.LOG");
      EXPECT_NE(log.find("Execution error # 57"), std::string::npos) << log;
    }
    return with_a_name_twice;
  }
};

TEST_F(UnreadableDirectory, KeldorNeverMakesASecondNameForABucket) {
  EXPECT_EQ(runs_with_a_name_twice(Program::kKeldor, {}), 0);
  // Taken for an empty directory, as an unreadable listing once was, the
  // failed read makes a second name.
  EXPECT_GT(runs_with_a_name_twice(Program::kKeldor, {.empty_when_failing = true}), 0);
}

TEST_F(UnreadableDirectory, MirtasNeverMakesASecondNameForABucket) {
  EXPECT_EQ(runs_with_a_name_twice(Program::kMirtas, {}), 0);
  EXPECT_GT(runs_with_a_name_twice(Program::kMirtas, {.empty_when_failing = true}), 0);
}

}  // namespace
}  // namespace wp
