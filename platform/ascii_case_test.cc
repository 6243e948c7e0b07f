#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZHaveACase) {
  // The bytes beside the letters ('@' '[' '`' '{') and the code page's
  // accented letters differ from letters by one bit but have no case.
  EXPECT_EQ(upper("az@[`{\x84\xe4"), "AZ@[`{\x84\xe4");
  EXPECT_EQ(lower("AZ@[`{\x8e\xc4"), "az@[`{\x8e\xc4");
  struct Case {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"0l.wp", "0L.WP", true}, {"", "", true},        {"ab", "abc", false},
      {"@", "`", false},         {"[", "{", false},     {"\x84", "\x8e", false},
      {"\xe4", "\xc4", false},   {"Wp2", "wP2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(AsciiCase, ContainsIgnoringCase) {
  struct Case {
    std::string_view text, part;
    bool contained;
  } cases[] = {
      {"Pine Hollow MN", "hollow", true}, {"Pine Hollow MN", "mn", true}, {"Pine Hollow MN", "", true},
      {"", "", true},                      {"MN", "MNX", false},          {"K\x94ln", "K\x99LN", false},
      {"Lakeside", "kes", true},           {"La@e", "la`e", false},
  };
  for (const Case& c : cases) EXPECT_EQ(contains_ignoring_case(c.text, c.part), c.contained) << c.text << " " << c.part;
}

}  // namespace
}  // namespace wp
