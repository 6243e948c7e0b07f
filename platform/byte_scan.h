#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace wp {

// Tests over every byte of a text, eight bytes at a time: the tools run
// them over every line of the database.

namespace byte_scan {
inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kHighBits = 0x8080808080808080u;

// Each gives the high bit of exactly the bytes of `word` it picks: no carry
// crosses from one byte into the next.

// The bytes that are 0.
inline uint64_t zero_bytes(uint64_t word) {
  return ~(((word & ~kHighBits) + (kOnes * 0x7F)) | word) & kHighBits;
}
// The bytes equal to `byte`.
inline uint64_t equal_to(uint64_t word, char byte) {
  return zero_bytes(word ^ (kOnes * static_cast<unsigned char>(byte)));
}
// The bytes below 32.
inline uint64_t below_32(uint64_t word) {
  return ~(((word & ~kHighBits) + (kOnes * 0x60)) | word) & kHighBits;
}
// The bytes that are 127 or above.
inline uint64_t from_127(uint64_t word) { return (((word & ~kHighBits) + kOnes) | word) & kHighBits; }
// The bytes below 32 but for CR and LF.
inline uint64_t below_32_but_line_ends(uint64_t word) {
  return below_32(word) & ~(equal_to(word, '\r') | equal_to(word, '\n'));
}

/// True when `test` picks a byte of `text`. Its last bytes are read as the
/// last word whole, so that a byte may be tested twice (which does not
/// change the answer) rather than copied alone; a text shorter than a word
/// is padded with spaces, which no test may pick.
template <typename Test>
bool any_word(std::string_view text, Test test) {
  uint64_t word;
  if (text.size() < 8) {
    word = kOnes * ' ';
    if (!text.empty()) std::memcpy(&word, text.data(), text.size());
    return test(word) != 0;
  }
  uint64_t found = 0;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    found |= test(word);
  }
  if (at < text.size()) {
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    found |= test(word);
  }
  return found != 0;
}
}  // namespace byte_scan

/// Calls `visit` with the position of each byte `byte` of `text`, in order.
template <typename Visit>
void for_each_byte(std::string_view text, char byte, Visit visit) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  auto visit_word = [&](size_t at, uint64_t found) {
    for (; found != 0; found &= found - 1) visit(at + static_cast<size_t>(std::countr_zero(found)) / 8);
  };
  uint64_t word;
  if (text.size() < 8) {
    word = ~(byte_scan::kOnes * static_cast<unsigned char>(byte));  // the bytes past the end match nothing
    if (!text.empty()) std::memcpy(&word, text.data(), text.size());
    visit_word(0, byte_scan::equal_to(word, byte));
    return;
  }
  size_t at = 0;
  // Whole words first: a copy of a fixed length is one load.
  for (; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    visit_word(at, byte_scan::equal_to(word, byte));
  }
  if (at < text.size()) {
    // The last word whole, less the bytes already visited.
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    const unsigned seen = static_cast<unsigned>(8 - (text.size() - at)) * 8;
    visit_word(text.size() - 8, byte_scan::equal_to(word, byte) >> seen << seen);
  }
}

/// True when `text` holds a byte below 32.
inline bool holds_byte_below_32(std::string_view text) {
  return byte_scan::any_word(text, byte_scan::below_32);
}

/// True when `text` holds a byte below 32 other than CR and LF: no line of
/// a bucket text without one holds a byte below 32.
inline bool holds_byte_below_32_but_line_ends(std::string_view text) {
  return byte_scan::any_word(text, byte_scan::below_32_but_line_ends);
}

/// True when every byte of `text` is printable ASCII (32 to 126).
inline bool printable_ascii(std::string_view text) {
  return !byte_scan::any_word(
      text, [](uint64_t word) { return byte_scan::below_32(word) | byte_scan::from_127(word); });
}

/// True when every byte of `text` is printable ASCII and neither `a` nor
/// `b` (printable bytes other than the space).
inline bool printable_ascii_without(std::string_view text, char a, char b) {
  return !byte_scan::any_word(text, [&](uint64_t word) {
    return byte_scan::below_32(word) | byte_scan::from_127(word) | byte_scan::equal_to(word, a) |
           byte_scan::equal_to(word, b);
  });
}

/// True when every byte of `text` is printable ASCII, a CR or an LF: each
/// line of such a bucket text is printable ASCII.
inline bool printable_lines(std::string_view text) {
  return !byte_scan::any_word(text, [](uint64_t word) {
    return byte_scan::below_32_but_line_ends(word) | byte_scan::from_127(word);
  });
}

/// The same, and no byte is `a` or `b` (printable bytes other than the
/// space).
inline bool printable_lines_without(std::string_view text, char a, char b) {
  return !byte_scan::any_word(text, [&](uint64_t word) {
    return byte_scan::below_32_but_line_ends(word) | byte_scan::from_127(word) |
           byte_scan::equal_to(word, a) | byte_scan::equal_to(word, b);
  });
}

}  // namespace wp
