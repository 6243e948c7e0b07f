#include "platform/real_disk.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/host_dir.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

// Runs the test body with the host directory as the current directory.
class InHostDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(host_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_); }
  testing::HostDir host_;
  std::filesystem::path old_;
};

int error_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST_F(InHostDir, ResolvesNamesIgnoringCase) {
  host_.write("bbs/wp/0l.wp", "x");
  host_.write("bbs/Wp2/a", "x");
  host_.write("bbs/wP2/a", "x");
  struct Case {
    const char* name;
    const char* resolved;
  } cases[] = {
      {"BBS\\WP\\0L.WP", "bbs/wp/0l.wp"},
      {"bbs/wp/0l.wp", "bbs/wp/0l.wp"},
      {"BBS\\WP\\NEW.WP", "bbs/wp/NEW.WP"},  // new files keep the name as given
      {"BBS\\NONE\\X", "bbs/NONE/X"},
      {"BBS\\WP2\\A", "bbs/Wp2/a"},  // the first match in byte order
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_host_path(c.name), c.resolved) << c.name;
  std::string absolute = host_.path() + "/bbs/wp/0l.wp";
  std::string upper_dir = host_.path() + "/BBS/WP/0L.WP";
  EXPECT_EQ(resolve_host_path(upper_dir), absolute);
}

TEST_F(InHostDir, DrivePrefix) {
  EXPECT_EQ(resolve_host_path("C:\\TMP"), "/tmp");
  host_.write("c:/bbs/parms", "x");
  EXPECT_EQ(resolve_host_path("C:\\BBS\\PARMS"), "c:/bbs/parms");
}

TEST_F(InHostDir, FailuresCarryTheHostNumbers) {
  RealDisk disk;
  host_.write("dir/file", "x");
  EXPECT_EQ(error_of([&] { disk.open_read("MISSING"); }), 53);
  EXPECT_EQ(error_of([&] { disk.open_read("NODIR\\FILE"); }), 76);
  EXPECT_EQ(error_of([&] { disk.open_write("NODIR\\FILE", WriteMode::kCreate); }), 76);
  EXPECT_EQ(error_of([&] { disk.open_read("DIR"); }), 75);
  EXPECT_EQ(error_of([&] { disk.remove("MISSING"); }), 53);
  EXPECT_TRUE(disk.exists("DIR\\FILE"));
  EXPECT_FALSE(disk.exists("DIR"));
  if (geteuid() != 0) {
    std::filesystem::permissions(host_.file("dir/file"), std::filesystem::perms::owner_read);
    EXPECT_EQ(error_of([&] { disk.open_write("DIR\\FILE", WriteMode::kAppend); }), 70);
  }
  EXPECT_EQ(error_number_for_errno(ENOSPC, true), 61);
  EXPECT_EQ(error_number_for_errno(EMFILE, true), 67);
  EXPECT_EQ(error_number_for_errno(EIO, true), 57);
  EXPECT_EQ(error_number_for_errno(ENAMETOOLONG, true), 64);
}

TEST_F(InHostDir, WritesAppendsAndRenames) {
  RealDisk disk;
  auto out = disk.open_write("A.TXT", WriteMode::kCreate);
  out->write("one");
  out->close();
  auto more = disk.open_write("a.txt", WriteMode::kAppend);
  EXPECT_EQ(more->size(), 3u);
  more->write("two");
  more->close();
  EXPECT_EQ(host_.read("A.TXT"), "onetwo");
  disk.rename("A.TXT", "B.TXT");
  EXPECT_EQ(host_.files(), (std::vector<std::string>{"B.TXT"}));
}

TEST_F(InHostDir, KeptListingsFollowTheDisksOwnChangesAndOthers) {
  RealDisk disk;
  host_.write("wp/0l.wp", "x");
  // A directory changed well before it is read: its listing is kept.
  auto hours_ago = [](int hours) { return std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours); };
  std::filesystem::last_write_time(host_.file("wp"), hours_ago(1));
  EXPECT_TRUE(disk.exists("WP\\0L.WP"));
  replace_file(disk, "WP\\0L.WP", "new");  // a temporary made and renamed
  EXPECT_EQ(host_.read("wp/0l.wp"), "new");
  disk.rename("WP\\0L.WP", "WP\\1A.WP");
  EXPECT_FALSE(disk.exists("WP\\0l.wp"));
  EXPECT_TRUE(disk.exists("wp\\1a.wp"));
  disk.remove("wp\\1a.wp");
  EXPECT_FALSE(disk.exists("WP\\1A.WP"));
  // A file made by another program shows once the directory's time changed.
  host_.write("wp/2b.wp", "y");
  std::filesystem::last_write_time(host_.file("wp"), hours_ago(2));
  EXPECT_TRUE(disk.exists("WP\\2B.WP"));
  EXPECT_EQ(host_.files("wp"), std::vector<std::string>{"2b.wp"});
}

TEST_F(InHostDir, AKeptListingNamesTheEntryAsAFreshSearchWould) {
  RealDisk disk;
  host_.write("wp/Ab", "");
  host_.write("wp/aB", "");
  std::filesystem::last_write_time(host_.file("wp"), std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::hours(1));
  EXPECT_FALSE(disk.exists("wp\\MISSING"));  // the listing is read and kept
  ASSERT_EQ(disk.directory_reads(), 1u);
  auto put = [&](const char* name, const char* text) {
    auto out = disk.open_write(name, WriteMode::kCreate);
    out->write(text);
    out->close();
  };
  put("wp\\aB", "exact");   // the exact name first
  put("wp\\AB", "first");   // then the first in byte order
  put("wp\\new", "new");    // a new name as given
  EXPECT_EQ(host_.read("wp/aB"), "exact");
  EXPECT_EQ(host_.read("wp/Ab"), "first");
  EXPECT_EQ(host_.read("wp/new"), "new");
  disk.rename("wp\\NEW", "wp\\ab");
  EXPECT_EQ(host_.read("wp/Ab"), "new");
  EXPECT_EQ(host_.files("wp"), (std::vector<std::string>{"Ab", "aB"}));
  EXPECT_EQ(disk.directory_reads(), 1u);
}

TEST_F(InHostDir, ADirectoryThisDiskKeepsChangingIsNotReadForEveryName) {
  // Changed by another program a moment ago, as a copy just made is: the
  // first listing cannot be trusted. Every replacement below makes a new
  // name in the directory and looks names up in it ignoring case.
  host_.write("WP/0l.wp", "x");
  RealDisk disk;
  for (int i = 0; i < 200; ++i) replace_file(disk, "WP\\0L.WP", "content " + std::to_string(i));
  EXPECT_EQ(host_.read("WP/0l.wp"), "content 199");
  EXPECT_LE(disk.directory_reads(), 3u);
  // A file made by another program still shows once the directory's time changed.
  host_.write("WP/2b.wp", "y");
  std::filesystem::last_write_time(host_.file("WP"), std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::hours(1));
  EXPECT_TRUE(disk.exists("WP\\2B.WP"));
}

TEST(ReplaceFile, AFailureAtAnyStepLeavesTheOldFileWhole) {
  for (long step = 1;; ++step) {
    MemoryDisk memory;
    memory.put("WP\\0L.WP", "old\r\n");
    FaultyDisk disk(memory);
    disk.fail_at(step, err::kDiskFull);
    int error = error_of([&] { replace_file(disk, "WP\\0L.WP", "new\r\n"); });
    if (!disk.fired()) {
      EXPECT_EQ(memory.get("WP\\0L.WP"), "new\r\n");
      break;
    }
    EXPECT_EQ(error, err::kDiskFull) << step;
    EXPECT_EQ(memory.get("WP\\0L.WP"), "old\r\n") << step;
    EXPECT_EQ(memory.files().size(), 1u) << step;  // no temporary left behind
  }
}

}  // namespace
}  // namespace wp
