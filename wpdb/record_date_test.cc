/*
 * Checks the reading of six-digit dates and their way back to text, then the merging of records
 * that rests on comparing such dates: when a date field counts as later than a stored date, and
 * which fields of the stored line the merged record keeps.
 */
#include "wpdb/record_date.h"

#include <gtest/gtest.h>

#include "wpdb/record_merge.h"

namespace wp {
namespace {

TEST(CalendarDate, SixDigitsUnderTheCenturyWindow) {
  struct Case {
    const char* text;
    const char* iso;  // "" when it is no day
  } cases[] = {
      {"240312", "2024-03-12"},
      {"000101", "2000-01-01"},
      {"791231", "2079-12-31"},
      {"800101", "1980-01-01"},
      {"991231", "1999-12-31"},
      {"240229", "2024-02-29"},
      {"000229", "2000-02-29"},
      {"230229", ""},
      {"241301", ""},
      {"240100", ""},
      {"240431", ""},
      {"000000", ""},
      {"2403", ""},
      {"2403121", ""},
      {"24031a", ""},
      {" 40312", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::optional<CalendarDate> date = calendar_date(c.text);
    EXPECT_EQ(date ? iso_date_text(*date) : std::string(), c.iso) << c.text;
    if (date) {
      // The window gives each two-digit year just one full year, so an accepted text must come
      // back unchanged.
      EXPECT_EQ(yymmdd_text(*date), c.text);
    }
  }
  // The year is compared first, so 1999 comes before 2000 although 991231 is the larger number.
  EXPECT_LT(*calendar_date("991231"), *calendar_date("000101"));
}

TEST(RecordMerge, TheLaterDateWinsAndKeepsWhatItLacks) {
  // 000101 reads as 101 and compares as 1000101, above 991231; the next line is the same pair the
  // other way round.
  EXPECT_TRUE(dated_later(" O~000101", 991231));
  EXPECT_FALSE(dated_later(" O~991231", 101));
  EXPECT_FALSE(dated_later(" O~930601", 930601));
  EXPECT_FALSE(dated_later("", 0));  // no date never replaces
  EXPECT_TRUE(dated_later(" O~930601", 0));
  EXPECT_FALSE(dated_later(" O~9E0601", 930601));  // no YYMMDD date, however large
  // These fields lack expiry, name and location. The merge is expected to take name and location
  // from the stored line but not its expiry, and to keep the newer home, date and zip.
  const RecordFields later{"C~N0CALL", " Q~N0XBBS", " O~930615", "", "", " Z~1", ""};
  const std::optional<RecordFields> merged =
      merged_fields(later, "C~N0CALL Q~N0BBS O~930601 E~931231 N~Jane Z~94000 L~Anytown CA\r");
  ASSERT_TRUE(merged);
  EXPECT_EQ(record_text(*merged), "C~N0CALL Q~N0XBBS O~930615 N~Jane Z~1 L~Anytown CA\r\n");
  // Kept fields that would make it longer than a record may be keep the line.
  EXPECT_FALSE(merged_fields(later, "C~N0CALL Q~N0BBS O~930601 L~" + std::string(240, 'x')));
}

}  // namespace
}  // namespace wp
