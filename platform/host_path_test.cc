/*
 * Checks how host names are mapped onto real files and how a name is split as written. The
 * resolving tests create files through the fixture and use names relative to its directory, while
 * the splitting test works on text alone and needs no files.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include "platform/directory_listings.h"
#include "testsupport/in_host_dir.h"

namespace wp {
namespace {

using HostPath = testing::InHostDir;

TEST_F(HostPath, ResolvesNamesIgnoringCase) {
  host_.write("bbs/wp/0l.wp", "x");
  // These two directories differ only in case, and "WP2" equals neither; 'W' sorts before 'w' in
  // byte order, so "Wp2" must win.
  host_.write("bbs/Wp2/a", "x");
  host_.write("bbs/wP2/a", "x");
  host_.write("bbs/file", "x");
  struct Case {
    const char* name;
    const char* resolved;
  } cases[] = {
      {"BBS\\WP\\0L.WP", "bbs/wp/0l.wp"},
      {"bbs/wp/0l.wp", "bbs/wp/0l.wp"},
      {"BBS\\\\WP\\.\\0L.WP", "bbs/wp/./0l.wp"},
      {"BBS\\WP\\NEW.WP", "bbs/wp/NEW.WP"},  // new files keep the name as given
      {"BBS\\NONE\\X", "bbs/NONE/X"},
      {"BBS\\WP2\\A", "bbs/Wp2/a"},    // the first match in byte order
      {"BBS\\FILE\\X", "bbs/file/X"},  // no directory to search is no match
  };
  DirectoryListings listings;
  for (const Case& c : cases) EXPECT_EQ(resolve_host_path(c.name, listings), c.resolved) << c.name;
  std::string absolute = host_.path() + "/bbs/wp/0l.wp";
  std::string upper_dir = host_.path() + "/BBS/WP/0L.WP";
  // The leading directories match exactly, so the search ignoring case starts only at "BBS".
  EXPECT_EQ(resolve_host_path(upper_dir, listings), absolute);
}

TEST_F(HostPath, DrivePrefix) {
  DirectoryListings listings;
  // With no directory "C:" or "c:" here, the prefix becomes "/", and "TMP" is then matched against
  // the machine's root.
  EXPECT_EQ(resolve_host_path("C:\\TMP", listings), "/tmp");
  host_.write("c:/bbs/parms", "x");
  // The same listings object has already looked for the drive in vain, so this also shows that a
  // directory made since then is found.
  EXPECT_EQ(resolve_host_path("C:\\BBS\\PARMS", listings), "c:/bbs/parms");
}

TEST(WrittenParts, SplitTheNameAsWrittenWhenItsLastComponentCanBeAnEntry) {
  struct Case {
    const char* name;
    bool split;
    const char* directory;
    const char* last;
  } cases[] = {
      {"WP\\0L.WP", true, "WP/", "0L.WP"},
      {"\\\\BBS\\\\WP\\0L.WP", true, "/BBS/WP/", "0L.WP"},
      {"KELDOR.IN", true, "", "KELDOR.IN"},
      {"C:\\BBS\\KELDOR.IN", false, "", ""},
      {"WP\\", false, "", ""},
      {"WP\\..", false, "", ""},
  };
  for (const Case& c : cases) {
    std::optional<WrittenParts> parts = written_parts(c.name);
    ASSERT_EQ(parts.has_value(), c.split) << c.name;
    if (!parts) continue;
    EXPECT_EQ(parts->directory, c.directory) << c.name;
    EXPECT_EQ(parts->last, c.last) << c.name;
  }
}

}  // namespace
}  // namespace wp
