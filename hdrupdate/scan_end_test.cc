#include "hdrupdate/scan_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

TEST(ScanEnd, StepsFromTheNewestMessageBack) {
  struct Case {
    const char* what;
    HostNumber start;
    bool from_last_seen;
    std::vector<HostNumber> numbers;  // from the last record back
    const char* steps;                // p pass, x examine, e end; up to the end
    HostNumber newest;
  } cases[] = {
      {"new messages", 1006, true, {1008, 1007, 1006, 1005}, "xxe", 1008},
      {"none new", 1006, true, {1006, 1005}, "e", 1006},
      {"low numbers passed", 1006, true, {12, 1007, 400, 1006}, "pxpe", 1007},
      {"records out of order", 1006, true, {1008, 1003, 1009}, "xe", 1008},
      {"all above the start", 1006, true, {1010, 1009, 1008}, "xxx", 1010},
      // Wrapped: the newest is below the start; lower numbers are passed over
      // up to the start number itself.
      {"wrapped", 65535, true, {502, 501, 65535, 65534}, "xxe", 502},
      {"wrapped, low first", 65535, true, {7, 502, 3, 501, 65535}, "pxpxe", 502},
      {"wrapped, above the start too", 60000, true, {502, 501, 61000, 60000, 59000}, "xxxe", 502},
      {"wrapped, start gone", 65535, true, {502, 501, 65534, 65000}, "xxxx", 502},
      {"only low numbers since", 65535, true, {7, 3, 65535, 65534}, "ppe", 65535},
      {"fractional start", 1006.5, true, {1006, 1005}, "xx", 1006},
      // A start number from the letters never wraps.
      {"R below", 1006, false, {1008, 1006}, "xe", 1008},
      {"R above all", 9999, false, {1008, 1007}, "e", 1008},
      {"R equal to the newest", 1008, false, {1008, 1007}, "e", 1008},
      {"R of 2", 2, false, {1008, 7, 1007}, "xpx", 1008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScanEnd scan(c.start, c.from_last_seen);
    EXPECT_EQ(scan.newest(), 0);
    std::string steps;
    for (HostNumber number : c.numbers) {
      const ScanStep step = scan.step_at(number);
      steps += step == ScanStep::kPass ? 'p' : step == ScanStep::kExamine ? 'x' : 'e';
      if (step == ScanStep::kEnd) break;
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(scan.newest(), c.newest);
  }
}

}  // namespace
}  // namespace wp
