#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wp {

/// Code page 437 bytes as UTF-8. Control bytes (below 32, and 127) become
/// their code page glyphs, NUL a space, so that no text from outside can
/// reach a terminal as a control sequence.
std::string cp437_to_utf8(std::string_view text);

/// The most bytes that one byte of code page 437 takes in UTF-8.
inline constexpr size_t kMostUtf8BytesOfCp437 = 3;

/// Writes cp437_to_utf8(text) at `out`, which has room for
/// kMostUtf8BytesOfCp437 bytes for each byte of `text`; gives the end of
/// what it wrote.
char* write_cp437_as_utf8(char* out, std::string_view text);

}  // namespace wp
