#include "hdrupdate/scan_end.h"

namespace wp {

namespace {

// Messages numbered up to this are read and counted but otherwise ignored.
constexpr HostNumber kHighestIgnoredNumber = 500;

}  // namespace

ScanStep ScanEnd::step_at(HostNumber number) {
  if (number <= kHighestIgnoredNumber) return ScanStep::kPass;
  if (newest_ == 0) {
    newest_ = number;
    wrapped_ = from_last_seen_ && number < start_;
  }
  const bool seen = wrapped_ ? number == start_ : number <= start_;
  return seen ? ScanStep::kEnd : ScanStep::kExamine;
}

}  // namespace wp
