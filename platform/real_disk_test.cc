#include "platform/real_disk.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

// While it lives, no write may take a file of this process past `bytes`: a
// write writes what fits and fails with "file too large", as on a disk that
// fills up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST_F(InHostDir, WhatAFileGainsIsAllOrNothing) {
  struct Case {
    const char* what;
    WriteMode mode;
    size_t piece;  // bytes of each write
    bool close;    // false: the file is dropped after the failed write
  } cases[] = {
      {"buffered pieces, failing at the close", WriteMode::kAppend, 100, true},
      {"a piece written out at once", WriteMode::kAppend, 5000, false},
      {"created, failing at the close", WriteMode::kCreate, 100, true},
      {"created, a piece written out at once", WriteMode::kCreate, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = "an old line\r\n";
    host_.write("LOG", old);
    RealDisk disk;
    int error = 0;
    {
      FileSizeLimit limit(4000);
      auto file = disk.open_write("LOG", c.mode);
      error = error_of([&] {
        for (int i = 0; i < 60; ++i) file->write(std::string(c.piece - 2, 'x') + "\r\n");
        if (c.close) file->close();
      });
    }
    EXPECT_EQ(error, err::kDiskFull);
    EXPECT_EQ(host_.read("LOG"), c.mode == WriteMode::kAppend ? old : "");
  }
  // A file dropped without close() keeps nothing of what it was given.
  host_.write("LOG", "old\r\n");
  RealDisk disk;
  disk.open_write("LOG", WriteMode::kAppend)->write("new\r\n");
  EXPECT_EQ(host_.read("LOG"), "old\r\n");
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
  put("wp\\aB", "exact");  // the exact name first
  put("wp\\AB", "first");  // then the first in byte order
  put("wp\\new", "new");   // a new name as given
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

TEST_F(InHostDir, ALockIsHeldByOneHolderAtATime) {
  // flock locks of two opens exclude each other as two processes' locks do.
  host_.write("wp/x", "");
  RealDisk first;
  RealDisk second;
  std::unique_ptr<FileLock> held = first.try_lock("WP\\WP.LCK");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(host_.read("wp/WP.LCK"), "");  // made, empty
  EXPECT_EQ(second.try_lock("wp\\wp.lck"), nullptr);
  EXPECT_EQ(first.try_lock("WP\\WP.LCK"), nullptr);
  held.reset();
  std::unique_ptr<FileLock> again = second.try_lock("wp\\wp.lck");
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(host_.files("wp"), (std::vector<std::string>{"WP.LCK", "x"}));  // left in place, one name
  EXPECT_EQ(error_of([&] { first.try_lock("NODIR\\WP.LCK"); }), err::kPathNotFound);
  host_.write("wp/dir.lck/x", "");
  EXPECT_EQ(error_of([&] { first.try_lock("WP\\DIR.LCK"); }), err::kPathFileAccessError);
}

TEST_F(InHostDir, ALockFileThisUserMayOnlyReadStillLocks) {
  namespace fs = std::filesystem;
  host_.write("wp/WP.LCK", "");
  fs::permissions(host_.file("wp/WP.LCK"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(
      host_.file("wp"),
      fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
  fs::permissions(host_.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  // Root may write every file: the checks run in a child as another user.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    try {
      RealDisk first;
      RealDisk second;
      std::unique_ptr<FileLock> held = first.try_lock("WP\\WP.LCK");
      const bool locks = held != nullptr && second.try_lock("WP\\WP.LCK") == nullptr;
      const bool refused = error_of([&] { first.try_lock("WP\\OTHER.LCK"); }) == err::kPermissionDenied;
      _exit(locks && refused ? 0 : 1);
    } catch (const RunError& error) {
      _exit(100 + error.number() % 100);
    }
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << WEXITSTATUS(status);
  fs::permissions(host_.file("wp"), fs::perms::owner_all);
}

TEST_F(InHostDir, EntryNamesComeFromTheKeptListing) {
  DirectoryReads reads;
  RealDisk disk(reads.reader());
  host_.write("Wp/0l.wp", "");
  host_.write("Wp/0l.wp.12.new", "");
  std::vector<std::string> names = disk.entry_names("WP\\");
  const int reads_of_the_listings = reads.count;  // of the working directory too: "Wp" is searched
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "0l.wp", "0l.wp.12.new"}));
  disk.remove("WP\\0l.wp.12.new");
  disk.try_lock("WP\\WP.LCK");
  names = disk.entry_names("wp/");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "0l.wp", "WP.LCK"}));
  EXPECT_EQ(reads.count, reads_of_the_listings);
  EXPECT_FALSE(disk.entry_names("").empty());
  EXPECT_EQ(error_of([&] { disk.entry_names("NODIR\\"); }), err::kPathNotFound);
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
