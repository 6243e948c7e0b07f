#pragma once

#include <string>
#include <string_view>

namespace wp {

/// Code page 437 bytes as UTF-8. Control bytes (below 32, and 127) become
/// their code page glyphs, NUL a space, so that no text from outside can
/// reach a terminal as a control sequence.
std::string cp437_to_utf8(std::string_view text);

/// Appends cp437_to_utf8(text) to `out`.
void append_cp437_as_utf8(std::string& out, std::string_view text);

}  // namespace wp
