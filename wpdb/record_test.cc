/*
 * Pins down how a record becomes text and how its key and dates are read, mostly as tables that
 * pair an input with its expected result. The text tests fix the line form and the length limit,
 * and the key tests tie the two ways of getting a key together. The date tests follow the path
 * from field text through number to the value that decides which of two records is later.
 */
#include "wpdb/record.h"

#include <gtest/gtest.h>

#include <limits>

#include "frame/number.h"

namespace wp {
namespace {

TEST(RecordText, JoinsTheFieldTextsInOrderThenCrLf) {
  // An empty field text adds nothing, while a bare tag such as " L~" is text like the rest and is
  // written.
  struct Case {
    RecordFields fields;
    const char* text;
  } cases[] = {
      {{"C~N0CALL",
        " Q~N0BBS.#NCA.CA.USA.NA",
        " O~930601",
        " E~931231",
        " N~Jane",
        " Z~94000",
        " L~Anytown CA"},
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 E~931231 N~Jane Z~94000 L~Anytown CA\r\n"},
      {{"C~N0CALL", " Q~N0BBS.#NCA.CA.USA.NA", " O~930601", "", " N~Jane", " Z~94000", " L~Anytown CA"},
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 N~Jane Z~94000 L~Anytown CA\r\n"},
      {{"C~N0CALL", " Q~N0BBS.#NCA.CA.USA.NA", " O~930601", "", "", "", ""},
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601\r\n"},
      {{"C~N0CALL", " Q~N0BBS", "", "", "", "", ""}, "C~N0CALL Q~N0BBS\r\n"},
      {{"C~N0CALL", " Q~N0BBS", "", "", "", "", " L~"}, "C~N0CALL Q~N0BBS L~\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_text(c.fields), c.text);
}

TEST(RecordText, LongerThan255BytesWithoutItsLineEndIsTooLong) {
  RecordFields fields{"C~N0CALL", " Q~N0BBS", " O~930601", "", "", "", " L~"};
  // record_text counts the CR LF, so the 2 is added back: the fields start at 28 bytes, 30 with
  // the line end, and 255 - 30 + 2 = 227 filler bytes bring them to 255.
  fields.location += std::string(255 - record_text(fields).size() + 2, 'x');
  ASSERT_EQ(record_text(fields).size(), 257u);  // 255 and CR LF
  EXPECT_FALSE(too_long_for_a_record(fields));
  fields.location += 'x';
  EXPECT_TRUE(too_long_for_a_record(fields));
  fields = {"C~N0CALL", std::string(300, 'Q'), "", "", "", "", ""};  // any field counts
  EXPECT_TRUE(too_long_for_a_record(fields));
}

TEST(RecordKey, IsTheTextBeforeTheFirstSpace) {
  struct Case {
    const char* text;
    const char* key;
    const char* call;
  } cases[] = {
      {"C~N0CALL Q~N0BBS\r\n", "C~N0CALL", "N0CALL"},
      {"C~n0call Q~N0BBS\r\n", "C~n0call", "n0call"},
      {"C~N0 CALL Q~N0BBS\r\n", "C~N0", "N0"},  // a call holding a space
      {"C~ N0CALL Q~N0BBS\r\n", "C~", ""},      // a call beginning with a space
      {"C~5 Q~N0BBS\r\n", "C~5", "5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record_key(c.text), c.key) << c.text;
    EXPECT_EQ(call_of_key(record_key(c.text)), c.call) << c.text;
  }
  EXPECT_NE(record_key("C~n0call Q~X\r\n"), record_key("C~N0CALL Q~X\r\n"));
}

TEST(RecordKey, OfTheFieldsIsThatOfTheirRecordText) {
  // The key taken from the fields must match the one cut from the built text, or a lookup would
  // miss a stored line. It runs on across field borders until a space comes: the fourth row gives
  // C~N0CALLQ~N0BBS.
  const RecordFields cases[] = {
      {"C~N0CALL", " Q~N0BBS", " O~930601", "", " N~Ann", "", ""},
      {"C~N0 CALL", " Q~N0BBS", "", "", "", "", ""},    // a space inside the call
      {"C~N0CALL", "", "", "", "", "", ""},             // no space at all: the line end too
      {"C~N0CALL", "Q~N0BBS", "", "", "", "", " L~X"},  // a field without its leading space
      {"C~", "", "", "", "", "", ""},
  };
  for (const RecordFields& fields : cases)
    EXPECT_EQ(record_key(fields), record_key(record_text(fields))) << record_text(fields);
}

TEST(DateValue, ReadsTheLastSixCharacters) {
  struct Case {
    const char* field;
    HostNumber value;
  } cases[] = {
      {" O~930601", 930601},
      {"", 0},
      {" O~", 0},
      {" O~9306", 0},           // the "~" of the tag is among the six
      {" O~19930601", 930601},  // only the last six count
      {" O~000101", 101},
      {" O~991231", 991231},
      {" O~93060x", 93060},  // the number ends where it cannot go on
      {" O~ 93060", 93060},
      {" O~abcdef", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(date_value(c.field), c.value) << c.field;
}

TEST(DateNumber, ReadsAsTheNumberReadingRuleDoes) {
  // read_number is the yardstick, so the texts need no expected values.
  const char* texts[] = {"930601",    "930601 ",    "0930601",  "930601\r\n", "93 0601",
                         "930601x",   "9306E2",     "9306d1",   "93.06",      "+930601",
                         "-930601",   " 930601",    "",         "x930601",    "&H93",
                         "999999999", "1000000000", "16777217", "123456789",  "1234567891234"};
  for (const char* text : texts) EXPECT_EQ(date_number(text), read_number(text)) << "[" << text << "]";
}

TEST(ComparableDate, YearsUpTo79AreThe2000sAndValuesAbove999999NoDate) {
  // Positive dates up to 799999 gain 1000000, which puts 2000 to 2079 after 1980 to 1999; zero and
  // the negative value pass unchanged.
  struct Case {
    HostNumber date;
    double windowed;
  } cases[] = {
      {0, 0},
      {-5, -5},
      {101, 1000101},     // 000101: 1 January 2000
      {791231, 1791231},  // 2079
      {799999, 1799999},
      {800000, 800000},  // 1980
      {991231, 991231},  // 1999
      {930601, 930601},
      {999999, 999999},
      {999999.5f, 0},  // no YYMMDD date reads above 999999
      {1000000, 0},
      {1e7f, 0},
      {16777215, 0},                                // &HFFFFFF
      {std::numeric_limits<HostNumber>::max(), 0},  // 9E0601
  };
  for (const Case& c : cases) EXPECT_EQ(comparable_date(c.date), c.windowed) << c.date;
  // The plain numbers would compare the wrong way round here: the windowed ones are 991231 against
  // 1000101, then 800101 against 1791231.
  EXPECT_LT(comparable_date(991231), comparable_date(101));
  EXPECT_LT(comparable_date(800101), comparable_date(791231));
}

}  // namespace
}  // namespace wp
