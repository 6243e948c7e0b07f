#pragma once

#include <cstddef>
#include <string_view>

namespace wp {

/// The position of the first CR or LF in `text` at or after `from`; npos
/// when there is none. Costs about one byte search over the bytes it passes.
size_t find_line_end(std::string_view text, size_t from);

}  // namespace wp
