#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

bool printable(unsigned char byte) { return byte >= 32 && byte < 127; }
bool line_end(unsigned char byte) { return byte == '\r' || byte == '\n'; }

// True when `pick` picks a byte of `text`, by a plain loop.
template <typename Pick>
bool any_byte(const std::string& text, Pick pick) {
  for (char c : text)
    if (pick(static_cast<unsigned char>(c))) return true;
  return false;
}

// Each test against a plain loop, for every byte at every place of texts
// of 1 to 17 bytes, among bytes that a carry from one byte into the next
// would mistake for picked ones: 32 and 126, the line ends, 0 and 255.
TEST(ByteScan, AgreesWithAPlainLoop) {
  for (char filler : {'a', ' ', '~', '\r', '\n', '\0', '\xff'}) {
    for (size_t length = 1; length <= 17; ++length) {
      for (size_t at = 0; at < length; ++at) {
        for (int byte = 0; byte < 256; ++byte) {
          std::string text(length, filler);
          text[at] = static_cast<char>(byte);
          const std::string where = std::to_string(filler) + " " + std::to_string(length) + " " +
                                    std::to_string(at) + " " + std::to_string(byte);
          EXPECT_EQ(holds_byte_below_32(text), any_byte(text, [](unsigned char b) { return b < 32; }))
              << where;
          EXPECT_EQ(holds_byte_below_32_but_line_ends(text),
                    any_byte(text, [](unsigned char b) { return b < 32 && !line_end(b); }))
              << where;
          EXPECT_EQ(printable_ascii(text), !any_byte(text, [](unsigned char b) { return !printable(b); }))
              << where;
          EXPECT_EQ(printable_ascii_without(text, ',', '"'),
                    !any_byte(text, [](unsigned char b) { return !printable(b) || b == ',' || b == '"'; }))
              << where;
          EXPECT_EQ(printable_lines(text),
                    !any_byte(text, [](unsigned char b) { return !printable(b) && !line_end(b); }))
              << where;
          EXPECT_EQ(printable_lines_without(text, '"', '\\'),
                    !any_byte(text,
                              [](unsigned char b) {
                                return (!printable(b) && !line_end(b)) || b == '"' || b == '\\';
                              }))
              << where;
          std::string seen;
          for_each_byte(text, static_cast<char>(byte), [&](size_t position) {
            seen += std::to_string(position) + ",";
          });
          std::string expected;
          for (size_t i = 0; i < length; ++i)
            if (text[i] == static_cast<char>(byte)) expected += std::to_string(i) + ",";
          EXPECT_EQ(seen, expected) << where;
        }
      }
    }
  }
  EXPECT_FALSE(holds_byte_below_32(""));
  EXPECT_TRUE(printable_ascii(""));
  EXPECT_TRUE(printable_lines(""));
}

}  // namespace
}  // namespace wp
