#include "platform/real_disk.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "testsupport/directory_reads.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/host_dir.h"
#include "testsupport/in_host_dir.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

using testing::DirectoryReads;
using testing::InHostDir;

int error_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST_F(InHostDir, FailuresCarryTheHostNumbers) {
  RealDisk disk;
  host_.write("dir/file", "x");
  EXPECT_EQ(error_of([&] { disk.open_read("MISSING"); }), 53);
  EXPECT_EQ(error_of([&] { disk.open_read("NODIR\\FILE"); }), 76);
  EXPECT_EQ(error_of([&] { disk.open_read("DIR\\FILE\\X"); }), 76);
  EXPECT_EQ(error_of([&] { disk.open_write("NODIR\\FILE", WriteMode::kCreate); }), 76);
  EXPECT_EQ(error_of([&] { disk.open_read("DIR"); }), 75);
  EXPECT_EQ(error_of([&] { disk.remove("MISSING"); }), 53);
  EXPECT_TRUE(disk.exists("DIR\\FILE"));
  EXPECT_FALSE(disk.exists("DIR"));
  EXPECT_FALSE(disk.exists("DIR\\FILE\\X"));
  if (geteuid() != 0) {
    std::filesystem::permissions(host_.file("dir/file"), std::filesystem::perms::owner_read);
    EXPECT_EQ(error_of([&] { disk.open_write("DIR\\FILE", WriteMode::kAppend); }), 70);
  }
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
  set_modified_hours_ago("wp", 2);
  EXPECT_TRUE(disk.exists("WP\\2B.WP"));
  EXPECT_EQ(host_.files("wp"), std::vector<std::string>{"2b.wp"});
}

TEST_F(InHostDir, AKeptListingNamesTheEntryAsAFreshSearchWould) {
  DirectoryReads reads;
  RealDisk disk(reads.reader());
  host_.write("wp/Ab", "");
  host_.write("wp/aB", "");
  EXPECT_FALSE(disk.exists("wp\\MISSING"));  // the listing is read and kept
  ASSERT_EQ(reads.count, 1);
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
  EXPECT_EQ(reads.count, 1);
}

TEST_F(InHostDir, ADirectoryThisDiskKeepsChangingIsReadOnce) {
  // Changed by another program a moment ago, as a copy just made is. Every
  // replacement below makes a new name in the directory and looks names up
  // in it ignoring case.
  host_.write("WP/0l.wp", "x");
  DirectoryReads reads;
  RealDisk disk(reads.reader());
  for (int i = 0; i < 200; ++i) replace_file(disk, "WP\\0L.WP", "content " + std::to_string(i));
  EXPECT_EQ(host_.read("WP/0l.wp"), "content 199");
  EXPECT_EQ(reads.count, 1);
  // A file made by another program still shows once the directory's time changed.
  host_.write("WP/2b.wp", "y");
  set_modified_hours_ago("WP", 1);
  EXPECT_TRUE(disk.exists("WP\\2B.WP"));
}

TEST_F(InHostDir, ANameIsNotFoundWhereTheListingItNeedsCannotBeRead) {
  // A bucket stored in another letter case than the one asked for.
  host_.write("WP/0w.wp", "stored");
  DirectoryReads reads;
  reads.failing = true;
  RealDisk disk(reads.reader());
  EXPECT_EQ(error_of([&] { disk.exists("WP\\0W.WP"); }), err::kDeviceIoError);
  EXPECT_EQ(error_of([&] { disk.open_read("WP\\0W.WP"); }), err::kDeviceIoError);
  EXPECT_EQ(error_of([&] { replace_file(disk, "WP\\0W.WP", "new"); }), err::kDeviceIoError);
  EXPECT_EQ(error_of([&] { disk.open_read("C:\\BBS\\PARMS.BB"); }), err::kDeviceIoError);
  EXPECT_EQ(host_.files("WP"), std::vector<std::string>{"0w.wp"});  // never a second name
  // A name that stands as written needs no listing.
  EXPECT_EQ(read_whole_file(disk, "WP\\0w.wp"), "stored");
  reads.failing = false;
  replace_file(disk, "WP\\0W.WP", "new");
  EXPECT_EQ(host_.read("WP/0w.wp"), "new");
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
