// Listing a directory: the real disk and the one in memory give the files
// that a name put behind the directory text opens.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/file_ops.h"
#include "testsupport/memory_disk.h"
#include "platform/real_disk.h"
#include "platform/run_error.h"
#include "testsupport/host_dir.h"

namespace wp {
namespace {

// A directory gives its entries in no promised order, so lists are compared sorted.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DiskList, RealDiskListsFilesOfAHostDirectoryText) {
  testing::HostDir host;
  host.write("wp/5L.WP", "a");
  host.write("wp/LAST.WPH", "b");
  host.write("wp/sub/inner.WP", "c");  // in a directory below: not listed
  // Three kinds of link: one to a file is listed under its own name, while a broken one and one to
  // a directory are left out, since neither opens as a file.
  std::filesystem::create_symlink("5L.WP", host.file("wp/link.WP"));
  std::filesystem::create_symlink("missing", host.file("wp/broken.WP"));
  std::filesystem::create_directory_symlink("sub", host.file("wp/dirlink"));
  RealDisk disk;
  // The directory as PARMS.BB writes it: upper case, backslashes.
  const std::string directory = host.path() + "/WP\\";
  const std::vector<std::string> names = sorted(disk.list(directory));
  EXPECT_EQ(names, (std::vector<std::string>{"5L.WP", "LAST.WPH", "link.WP"}));
  // What callers rely on: a listed name put behind the same directory text, in the same spelling,
  // names an existing file.
  for (const std::string& name : names) EXPECT_TRUE(disk.exists(directory + name)) << name;
  // Reads through the link, so the text is that of 5L.WP.
  EXPECT_EQ(read_whole_file(disk, directory + "link.WP"), "a");
}

TEST(DiskList, RealDiskListsTheCurrentDirectoryForAnEmptyText) {
  testing::HostDir host;
  host.write("PARMS.BB", "");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(host.path());
  RealDisk disk;
  const std::vector<std::string> names = disk.list("");
  // Put back before the check, since the current directory belongs to the whole process and later
  // tests share it.
  std::filesystem::current_path(old);
  EXPECT_EQ(names, std::vector<std::string>{"PARMS.BB"});
}

TEST(DiskList, RealDiskFailsOnAMissingDirectory) {
  testing::HostDir host;
  RealDisk disk;
  try {
    disk.list(host.path() + "/NOWHERE\\");
    ADD_FAILURE() << "listed a missing directory";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), err::kPathNotFound);
  }
}

TEST(DiskList, RealDiskFailsOnAnUnreadableDirectory) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  testing::HostDir host;
  RealDisk disk;
  // Written while the directory is still open to this user; with mode 0 no file could be made in
  // it.
  host.write("closed/x", "");
  ::chmod(host.file("closed").c_str(), 0);
  try {
    disk.list(host.path() + "/closed/");
    ADD_FAILURE() << "listed an unreadable directory";
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), err::kPermissionDenied);
  }
  ::chmod(host.file("closed").c_str(), 0755);
}

// The names are put with either separator and in either case, and "WP\" and "wp/" must come out as
// one directory. SUB\X.WP adds nothing to the list of WP, neither itself nor SUB.
TEST(DiskList, MemoryDiskListsTheNamesDirectlyInADirectory) {
  MemoryDisk disk;
  disk.put("WP\\5L.WP", "");
  disk.put("wp/0a.wp", "");
  disk.put("WP\\SUB\\X.WP", "");
  disk.put("PARMS.BB", "");
  EXPECT_EQ(sorted(disk.list("WP\\")), (std::vector<std::string>{"0a.wp", "5L.WP"}));
  // The directory text also works without a separator at its end.
  EXPECT_EQ(sorted(disk.list("wp")), (std::vector<std::string>{"0a.wp", "5L.WP"}));
  EXPECT_EQ(disk.list(""), std::vector<std::string>{"PARMS.BB"});
  // Unlike the real disk, which throws for a missing directory, the one in memory gives an empty
  // list.
  EXPECT_TRUE(disk.list("ELSEWHERE\\").empty());
}

TEST(TemporaryNames, EveryNamingOfTheProgramsGivesTheReplacedFile) {
  struct Case {
    const char* name;
    const char* replaced;  // nullptr: no temporary file
  } cases[] = {
      {"0A.WP.new", "0A.WP"},
      {"0A.WP.NEW", "0A.WP"},
      {"0A.WP.1234.new", "0A.WP"},
      {"LAST.WPH.new", "LAST.WPH"},
      {"LAST.WPH.77.new", "LAST.WPH"},
      {"0A.WP.x1.new", "0A.WP.x1"},  // not a process id: part of the name
      {".new", nullptr},
      {"0A.WP", nullptr},
      {"0A.WP.newer", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> replaced = replaced_file_of_temporary(c.name);
    // The two outcomes are checked apart because a null `replaced` cannot be compared as text.
    if (c.replaced == nullptr)
      EXPECT_FALSE(replaced.has_value()) << c.name;
    else
      EXPECT_EQ(replaced.value_or("(none)"), c.replaced) << c.name;
  }
  // The way there and back: whatever name the programs make for a temporary file must lead to the
  // file it replaces, with its directory kept.
  EXPECT_EQ(replaced_file_of_temporary(temporary_name_for("WP\\5L.WP")), "WP\\5L.WP");
}

}  // namespace
}  // namespace wp
