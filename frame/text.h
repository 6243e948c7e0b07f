#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace wp {

// Text rules of the host language, with 1-based character positions. A
// position below 1 or a negative length throws RunError 5; a start beyond
// the end gives the empty text and a length beyond the end is cut.

/// `length` characters of `text` from position `start`.
std::string mid(std::string_view text, long start, long length);
/// All of `text` from position `start`.
std::string mid(std::string_view text, long start);
/// The first `count` characters.
std::string left(std::string_view text, long count);
/// The last `count` characters.
std::string right(std::string_view text, long count);

/// Position of the first exact occurrence of `pattern` in `text` at or after
/// `start`, or 0. A start beyond the end, or an empty text, gives 0; an
/// empty pattern is found at `start`. Throws RunError 5 for a start below 1.
long find_text(std::string_view text, std::string_view pattern, long start = 1);

// Upper-casing, of the letters a to z only, is upper() of platform/ascii_case.h.

/// Removes leading, trailing or both kinds of spaces (never tabs).
std::string trim_left(std::string_view text);
std::string trim_right(std::string_view text);
std::string trim(std::string_view text);

/// `count` spaces.
inline std::string spaces(size_t count) { return std::string(count, ' '); }

/// The parts one after the other, in a string sized once.
std::string concatenated(std::span<const std::string_view> parts);

/// The host's line break.
inline constexpr std::string_view kLineBreak = "\r\n";

}  // namespace wp
