#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

// Each test against a plain loop, for every byte at every place of texts
// of 1 to 17 bytes.
TEST(ByteScan, AgreesWithAPlainLoop) {
  for (size_t length = 1; length <= 17; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(byte);
        EXPECT_EQ(holds_byte_below_32(text), byte < 32) << length << " " << at << " " << byte;
        EXPECT_EQ(printable_ascii(text), byte >= 32 && byte < 127) << length << " " << at << " " << byte;
        EXPECT_EQ(printable_ascii_without(text, ',', '"'), byte >= 32 && byte < 127 && byte != ',' && byte != '"')
            << length << " " << at << " " << byte;
        std::string seen;
        for_each_byte(text, static_cast<char>(byte), [&](size_t position) { seen += std::to_string(position) + ","; });
        std::string expected;
        for (size_t i = 0; i < length; ++i)
          if (text[i] == static_cast<char>(byte)) expected += std::to_string(i) + ",";
        EXPECT_EQ(seen, expected) << length << " " << at << " " << byte;
      }
    }
  }
  EXPECT_FALSE(holds_byte_below_32(""));
  EXPECT_TRUE(printable_ascii(""));
  // A byte just above one that matches ("!" after a space) is no match.
  std::string seen;
  for_each_byte("a !  !!", ' ', [&](size_t position) { seen += std::to_string(position); });
  EXPECT_EQ(seen, "134");
}

}  // namespace
}  // namespace wp
