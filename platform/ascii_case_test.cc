/*
 * Checks case folding, comparison and search with tables of ASCII letters, their neighbouring
 * bytes and bytes above 127, where a locale-aware or bit-masking fold would give other results.
 */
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
      {"0l.wp", "0L.WP", true},
      {"", "", true},
      {"ab", "abc", false},
      {"@", "`", false},
      {"[", "{", false},
      {"\x84", "\x8e", false},
      {"\xe4", "\xc4", false},
      {"Wp2", "wP2", true},
  };
  // "ab" against "abc" differs by length alone, so it fails before a byte is compared.
  for (const Case& c : cases) EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(AsciiCase, FindsAWordInAnyCaseWhereTheUpperCasedTextWould) {
  struct Case {
    std::string_view text, word;
    bool contained;
  } cases[] = {
      {"N0QRP UPDATE Expires", "UPDATE", true},
      {"wp updates", "UPDATE", true},
      {"UpDaTe", "update", true},
      {"UPDAT", "UPDATE", false},
      {"U P D A T E", "UPDATE", false},
      {"", "UPDATE", false},
      {"x", "", true},
      {"\xe4pdate", "UPDATE", false},
      {"uupdate", "UPDATE", true},
      {"On 930601 N0CALL @ N0BBS Zip 94000", "ZIP", true},
      {"zip zIp", "ZIP", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contains_ignoring_case(c.text, c.word), c.contained) << c.text;
    // The expected position comes from searching upper-cased copies, so absent words must give
    // npos and the empty word 0. In "uupdate" the first "u" matches but "uupdat" does not, and the
    // search must go on to 1.
    EXPECT_EQ(find_ignoring_case(c.text, c.word), upper(c.text).find(upper(c.word))) << c.text;
  }
}

}  // namespace
}  // namespace wp
