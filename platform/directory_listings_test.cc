/*
 * Checks on real directories when a kept listing answers a search and when the directory is read
 * again. The listings read through `reads_`, so its count tells the two apart, and switching
 * `failing` on makes the next read throw. Changes are made on disk first and then either noted, as
 * the process's own, or left unnoted, as another program's.
 */
#include "platform/directory_listings.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "testsupport/directory_reads.h"
#include "testsupport/in_host_dir.h"

namespace wp {
namespace {

// Listings whose directory reads are counted, and fail while `reads_.failing`.
class Listings : public testing::InHostDir {
 protected:
  // Gives 0 when the search does not throw, whether or not it found the name.
  int error_of_find(const std::string& directory, std::string_view name) {
    try {
      listings_.find(directory, name);
    } catch (const RunError& error) {
      return error.number();
    }
    return 0;
  }

  // Must stand before `listings_`, whose initializer uses it: members are initialized in the order
  // of their declaration.
  testing::DirectoryReads reads_;
  DirectoryListings listings_{reads_.reader()};
};

TEST_F(Listings, FindTheFirstNameInByteOrderThatEqualsIgnoringCase) {
  host_.write("wp/Ab", "");
  host_.write("wp/aB", "");
  host_.write("wp/c.wp", "");
  EXPECT_EQ(listings_.find("wp/", "AB"), "Ab");
  EXPECT_EQ(listings_.find("wp/", "C.WP"), "c.wp");
  EXPECT_EQ(listings_.find("wp/", "MISSING"), std::nullopt);
  EXPECT_EQ(listings_.find("", "WP"), "wp");
  EXPECT_EQ(reads_.count, 2);  // each directory once
  // No directory there holds no entry; nothing to read.
  EXPECT_EQ(listings_.find("nodir/", "X"), std::nullopt);
  // The path leads through a file, so stat fails with ENOTDIR, which counts as no directory.
  EXPECT_EQ(listings_.find("wp/c.wp/", "X"), std::nullopt);
  EXPECT_EQ(reads_.count, 2);

  const DirectoryListings::Listing* listing = listings_.current("wp/");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->entry_for("aB"), "aB");    // the exact name first
  EXPECT_EQ(listing->entry_for("AB"), "Ab");    // then the first in byte order
  EXPECT_EQ(listing->entry_for("New"), "New");  // a new name as given
}

TEST_F(Listings, AListingIsKeptForTheRunAndFollowsThisProcesssOwnChanges) {
  host_.write("wp/0l.wp", "");  // the directory changed a moment ago
  host_.write("other/x", "");
  EXPECT_EQ(listings_.find("wp/", "0L.WP"), "0l.wp");
  EXPECT_EQ(listings_.find("other/", "X"), "x");
  ASSERT_NE(listings_.current("wp/"), nullptr);

  // Each note follows its change on disk, because it takes the time the directory has at that
  // moment. Noted earlier, the listing would carry the old time and be read again, and the count
  // at the end would be above 2.
  host_.write("wp/0l.wp.new", "");
  listings_.added("wp/0l.wp.new");
  std::filesystem::rename(host_.file("wp/0l.wp.new"), host_.file("wp/1a.wp"));
  listings_.renamed("wp/0l.wp.new", "wp/1a.wp");
  std::filesystem::remove(host_.file("wp/0l.wp"));
  listings_.removed("wp/0l.wp");
  // A move between directories: the name has to leave one kept listing and enter the other.
  std::filesystem::rename(host_.file("other/x"), host_.file("wp/X2"));
  listings_.renamed("other/x", "wp/X2");

  EXPECT_EQ(listings_.find("wp/", "1A.WP"), "1a.wp");
  EXPECT_EQ(listings_.find("wp/", "x2"), "X2");
  EXPECT_EQ(listings_.find("wp/", "0L.WP"), std::nullopt);
  EXPECT_EQ(listings_.find("wp/", "0L.WP.NEW"), std::nullopt);
  EXPECT_EQ(listings_.find("other/", "X"), std::nullopt);
  ASSERT_NE(listings_.current("wp/"), nullptr);
  // The first searches of wp/ and other/ made these two reads; every later answer came from the
  // updated listings.
  EXPECT_EQ(reads_.count, 2);
}

TEST_F(Listings, AListingIsReadAgainWhenTheDirectorysTimeIsNotTheOneItSaw) {
  host_.write("wp/0l.wp", "");
  EXPECT_EQ(listings_.find("wp/", "2B.WP"), std::nullopt);
  host_.write("wp/2b.wp", "");  // another program's file
  // Sets a time that surely differs from the one seen; the write alone might fall within the same
  // clock tick and leave the time equal.
  set_modified_hours_ago("wp", 1);
  EXPECT_EQ(listings_.current("wp/"), nullptr);
  EXPECT_EQ(listings_.find("wp/", "2B.WP"), "2b.wp");
  EXPECT_NE(listings_.current("wp/"), nullptr);
  // One read for the first search and one after the time changed; the current() calls add none.
  EXPECT_EQ(reads_.count, 2);
}

TEST_F(Listings, AListingThatCannotBeReadIsAFailureNotAnEmptyListing) {
  host_.write("wp/0w.wp", "");
  reads_.failing = true;
  EXPECT_EQ(error_of_find("wp/", "0W.WP"), err::kDeviceIoError);
  // The reader threw before an entry was made in the map, so nothing is kept.
  EXPECT_EQ(listings_.current("wp/"), nullptr);
  // A stale listing is not used in place of one that cannot be read either.
  reads_.failing = false;
  EXPECT_EQ(listings_.find("wp/", "0W.WP"), "0w.wp");
  // Makes the kept listing stale, so that the next search has to read and meets the failure
  // although 0w.wp is still in the old names.
  set_modified_hours_ago("wp", 1);
  reads_.failing = true;
  EXPECT_EQ(error_of_find("wp/", "0W.WP"), err::kDeviceIoError);
  reads_.failing = false;
  // The failed read left the old stamp in place, so this search reads again and succeeds.
  EXPECT_EQ(listings_.find("wp/", "0W.WP"), "0w.wp");
}

TEST_F(Listings, ReadingADirectoryThatIsNotThereFailsWithItsNumber) {
  host_.write("file", "");
  EXPECT_EQ(read_directory_names("").size(), 3u);  // ".", ".." and the file
  // A missing directory and a file in its place fail with different errno values, yet both must
  // give the same number.
  for (const char* directory : {"nodir/", "file/"}) {
    try {
      read_directory_names(directory);
      ADD_FAILURE() << directory;
    } catch (const RunError& error) {
      EXPECT_EQ(error.number(), err::kPathNotFound) << directory;
    }
  }
}

}  // namespace
}  // namespace wp
