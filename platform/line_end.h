#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace wp {

/// The position of the first CR or LF in `text` at or after `from`; npos
/// when there is none. Costs about one byte search over the bytes it passes.
size_t find_line_end(std::string_view text, size_t from);

/// The line ends of a text for a walk through it that only moves forward:
/// it keeps the next CR and the next LF, so that every byte is searched about
/// once for each, however the lines end.
class LineEndWalk {
 public:
  explicit LineEndWalk(std::string_view text)
      : text_(text), next_cr_(text.find('\r')), next_lf_(text.find('\n')) {}

  /// What find_line_end(text, from) gives; `from` may not be smaller than
  /// in the call before.
  size_t next(size_t from) {
    if (next_cr_ < from) next_cr_ = text_.find('\r', from);
    if (next_lf_ < from) next_lf_ = text_.find('\n', from);
    return std::min(next_cr_, next_lf_);
  }

 private:
  std::string_view text_;
  size_t next_cr_;  // npos once there is no further one
  size_t next_lf_;
};

}  // namespace wp
