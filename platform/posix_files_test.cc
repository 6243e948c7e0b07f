/*
 * Pins the errno translation twice: as a direct mapping, then through the throwing path, where the
 * directory on disk decides what a missing entry means.
 */
#include "platform/posix_files.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/run_error.h"
#include "testsupport/host_dir.h"

namespace wp {
namespace {

TEST(PosixFiles, ErrnoToHostNumber) {
  struct Case {
    int error;
    // Only ENOENT is tried both ways; ENOTDIR gives 76 even with true.
    bool missing_means_not_found;
    int number;
  } cases[] = {
      {ENOENT, true, 53},
      {ENOENT, false, 76},
      {ENOTDIR, true, 76},
      {EACCES, true, 70},
      {EROFS, true, 70},
      {EISDIR, true, 75},
      {ENOSPC, true, 61},
      {EDQUOT, true, 61},
      {EMFILE, true, 67},
      {EIO, true, 57},
      {ENAMETOOLONG, true, 64},
      {EXDEV, true, 74},
  };
  for (const Case& c : cases)
    EXPECT_EQ(error_number_for_errno(c.error, c.missing_means_not_found), c.number) << c.error;
}

TEST(PosixFiles, AMissingEntryIsAMissingFileOnlyWhereItsDirectoryStands) {
  testing::HostDir host;
  host.write("dir/file", "x");
  auto number_for = [](int error, const std::string& path) {
    try {
      fail_on_path(error, path);
    } catch (const RunError& e) {
      return e.number();
    }
    // Matches no number expected below, so a call that threw nothing would fail the test.
    return 0;
  };
  EXPECT_EQ(number_for(ENOENT, host.file("dir/missing")), 53);
  // No nodir was made, so the same ENOENT turns from 53 into 76.
  EXPECT_EQ(number_for(ENOENT, host.file("nodir/missing")), 76);
  EXPECT_EQ(number_for(EIO, host.file("dir/file")), 57);
}

}  // namespace
}  // namespace wp
