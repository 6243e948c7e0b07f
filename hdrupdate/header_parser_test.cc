/*
 * Checks date_text at its day, year and range boundaries, then runs a table of headers through
 * parse_header and compares each stored record with what probe_header makes of the same header.
 * All header cases share one request, seeded with foreign text, so a field left over from an
 * earlier case shows up as a failure. The probe must agree with the record in key, date and
 * partial mark, because a scan skips messages on the probe's word alone.
 */
#include "hdrupdate/header_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

// A day is 43200 steps and four years are 1461 days. So 63072000 / 43200 = 1460 whole days; less
// the 1095 of 1981 to 1983 that leaves 365, counted from 0, which is 31 December 1984. The largest
// count gives 49710 days: 34 cycles of 1461 and 36 days over, hence 6 February 2117.
TEST(DateTextTest, ConvertsTwoSecondStepsSince1981) {
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {0, "810101"},
      {-1, "810101"},
      {-2147483647 - 1, "810101"},
      {43199, "810101"},
      {43200, "810102"},
      {31 * 43200, "810201"},
      {364 * 43200, "811231"},
      {365 * 43200, "820101"},
      {208267200, "940315"},
      {(3 * 365 + 59) * 43200, "840229"},  // 1984 is a leap year
      {(3 * 365 + 60) * 43200, "840301"},
      {63071999, "841230"},  // exact: one step before midnight stays on the day
      {63072000, "841231"},  // day 366 of a leap year
      {1461 * 43200, "850101"},
      {302313600, "000229"},
      {(4 * 1461 + 3 * 365 + 59) * 43200 - 1, "000228"},
      {1880193600, "000229"},  // 2100 counts as a leap year
      {1880215200, "000229"},
      {2147483647, "170206"},
  };
  for (auto [count, expected] : cases) EXPECT_EQ(date_text(count), expected) << count;
}

// The texts in `record` are views, so each row must be built from string literals or other text
// that outlives the table.
struct HeaderCase {
  const char* what;
  MessageRecord record;
  // The record text without its line end, or "" when passed over.
  std::string expected;
  // Rows with a route leave this out. In rows that are passed over it is never looked at.
  bool partial = false;
};

TEST(HeaderParserTest, BuildsRecordsOrPassesOver) {
  // 208267200 / 43200 = 4821 days: three four-year cycles (4383), the 365 days of 1993, and 73
  // more, which is 15 March 1994.
  const int32_t date = 208267200;  // 940315
  // The suffix rows fix the order of the steps. "K0-1@ " is stored as "K", so the digit is looked
  // for before the trim; "N0SYS-" gets past the sysop check and only then loses its dash;
  // "K0ABC-7" is excluded because that check sees the trimmed call. The trim needs a dash
  // somewhere in the call and drops trailing characters up to "@", so "K-0A1" loses its 1 and
  // stops at the A.
  const std::vector<HeaderCase> cases = {
      {"full record",
       {1000, "N0CALL", "N0BBS", "#NCA.CA.USA.NA", date},
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~940315"},
      {"route already with a point",
       {1000, "N0CALL", "N0BBS", ".#NCA.CA.USA.NA", date},
       "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~940315"},
      {"no route gives a partial record", {1000, "N0CALL", "N0BBS", "", date}, "C~N0CALL Q~N0BBS", true},
      {"a lone space is no route", {1000, "N0CALL", "N0BBS", " ", date}, "C~N0CALL Q~N0BBS", true},
      {"a route starting below the space is none",
       {1000, "N0CALL", "N0BBS", "\x1F#NCA", date},
       "C~N0CALL Q~N0BBS",
       true},
      {"a space and more is a route", {1000, "N0CALL", "N0BBS", " X", date}, "C~N0CALL Q~N0BBS. X O~940315"},
      {"a route of high bytes counts",
       {1000, "N0CALL", "N0BBS", "\xE9", date},
       "C~N0CALL Q~N0BBS.\xE9 O~940315"},
      {"empty home BBS stays", {1000, "N0CALL", "", "#NCA", date}, "C~N0CALL Q~.#NCA O~940315"},
      {"station suffix goes", {1000, "K0AB-3", "N0BBS", "", date}, "C~K0AB Q~N0BBS", true},
      {"suffix trim takes everything up to @", {1000, "K0-1@ ", "N0BBS", "", date}, "C~K Q~N0BBS", true},
      {"suffix trim stops above @", {1000, "K-0A1", "N0BBS", "", date}, "C~K-0A Q~N0BBS", true},
      {"no dash, no trim", {1000, "K0AB1 ", "N0BBS", "", date}, "C~K0AB1  Q~N0BBS", true},
      {"a space inside the call", {1000, "N0 ABC", "N0BBS", "#X", date}, "C~N0 ABC Q~N0BBS.#X O~940315"},
      {"small letters stay", {1000, "n0call", "n0bbs", "#nca", date}, "C~n0call Q~n0bbs.#nca O~940315"},
      {"no digit", {1000, "NOCALL", "N0BBS", "#NCA", date}, ""},
      {"empty call", {1000, "", "N0BBS", "#NCA", date}, ""},
      {"sysop call", {1000, "N0SYS", "N0BBS", "#NCA", date}, ""},
      {"sysop call compared before the suffix goes",
       {1000, "N0SYS-", "N0BBS", "#NCA", date},
       "C~N0SYS Q~N0BBS.#NCA O~940315"},
      {"sysop call compared exactly",
       {1000, "n0sys", "N0BBS", "#NCA", date},
       "C~n0sys Q~N0BBS.#NCA O~940315"},
      {"excluded call", {1000, "K0ABC", "N0BBS", "#NCA", date}, ""},
      {"a line break in the route would forge a record",
       {1000, "K1ALL", "K1BBS", "#X\r\nC~W1ALL Q~EVIL O~991231", date},
       ""},
      {"control bytes in the call", {1000, "N0\x1b[2JX", "N0BBS", "#NCA", date}, ""},
      {"control bytes in the home BBS", {1000, "N0CALL", "N0\nBBS", "", date}, ""},
      {"excluded once the suffix is gone", {1000, "K0ABC-7", "N0BBS", "#NCA", date}, ""},
  };
  ExclusionList exclusion;
  exclusion.add_line("K0ABC");
  // One request for all cases, as a scan passes it: what one case leaves in
  // it must not show in the next.
  StoreRequest request;
  // No header supplies these two fields, so only a parse_header that empties them can pass the
  // check on the unused fields below.
  request.fields.expiry = " X~1";
  request.fields.name = " N~Left";
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool stored = parse_header(c.record, "N0SYS", exclusion, request);
    // An empty text marks a header that must be passed over. The request then holds nothing of
    // use, so its fields are not compared.
    if (c.expected.empty()) {
      EXPECT_FALSE(stored);
      continue;
    }
    // Stops the whole test, since the field checks below mean nothing without a stored record.
    ASSERT_TRUE(stored);
    const RecordFields& f = request.fields;
    // The fields bring their own tags and separating spaces, so plain joining gives the record
    // text. The double space in "C~K0AB1  Q~N0BBS" includes the call's own trailing blank.
    EXPECT_EQ(f.call + f.home + f.date, c.expected);
    EXPECT_EQ(f.expiry + f.name + f.zip + f.location, "");
    EXPECT_EQ(request.partial, c.partial);
    // The probe decides the store as the record does.
    StoreRequest probe;
    probe_header(c.record, probe);
    // Keys are compared, not home fields, because the probe's home field only has to start as the
    // record's does.
    EXPECT_EQ(record_key(probe.fields), record_key(f));
    EXPECT_EQ(probe.fields.date, f.date);
    EXPECT_EQ(probe.partial, request.partial);
  }
}

}  // namespace
}  // namespace wp
