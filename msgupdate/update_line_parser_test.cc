#include "msgupdate/update_line_parser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wp {

void PrintTo(LineOutcome outcome, std::ostream* out) {
  static const char* const kNames[] = {"ignored", "rejected", "dropped", "accepted"};
  *out << kNames[static_cast<int>(outcome)];
}

namespace {

// The field texts joined by "|", so that a table row shows all seven.
std::string joined(const RecordFields& f) {
  return f.call + "|" + f.home + "|" + f.date + "|" + f.expiry + "|" + f.name + "|" + f.zip + "|" +
         f.location;
}

// Parses a line as read from KELDOR.IN: with the space the loop appends.
ParsedLine parse(const std::string& line_as_read) { return parse_update_line(line_as_read + " "); }

struct Case {
  const char* line;
  LineOutcome outcome;
  const char* fields;  // for accepted lines: call|home|date|expiry|name|zip|location
};

void check(const Case& c) {
  SCOPED_TRACE(c.line);
  ParsedLine result = parse(c.line);
  EXPECT_EQ(result.outcome, c.outcome);
  if (c.outcome == LineOutcome::kAccepted) {
    EXPECT_EQ(joined(result.fields), c.fields);
  }
}

constexpr auto kAccepted = LineOutcome::kAccepted;
constexpr auto kRejected = LineOutcome::kRejected;
constexpr auto kDropped = LineOutcome::kDropped;
constexpr auto kIgnored = LineOutcome::kIgnored;

TEST(UpdateLineParser, WorkedExamples) {
  const Case cases[] = {
      {"On 930601 N0CALL/U @ N0BBS.#NCA.CA.USA.NA zip 94000 Jane Anytown CA",
       kAccepted,
       "C~N0CALL| Q~N0BBS.#NCA.CA.USA.NA| O~930601|| N~Jane| Z~94000| L~Anytown CA"},
      {"On 930601 N0CALL-2 @ N0BBS-1 zip ? ? ?", kAccepted, "C~N0CALL| Q~N0BBS| O~930601||||"},
      {"On 930601 N0CALL/U @ N0BBS zip 94000 Jane",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~"},
      {"On 930601 N0CALL/U @ N0BBS.#NCA.CA.USA.NA", kRejected, ""},
      {"On 930601 N0CALL/U @ N0BBS zip 94000", kDropped, ""},
      {"On 930601 NOCALL/U @ N0BBS zip 94000 Jane X", kRejected, ""},
      {"N0CALL UPDATE Expires 931231 QTH N0BBS Name Jane Zip 94000 On 930601",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601| E~931231| N~Jane| Z~94000|"},
      {"N0CALL Expires 931231 QTH N0BBS Name", kAccepted, "C~N0CALL| Q~N0BBS|| E~931231|||"},
      {"N0CALL UPDATE Expires 931231 QTH UNKNOWN", kRejected, ""},
      {"WP update from N0BBS", kIgnored, ""},
  };
  for (const Case& c : cases) check(c);
}

TEST(UpdateLineParser, RecognisesTheFormCaseSensitively) {
  const Case cases[] = {
      // "Expires" makes a keyword line even at the start of an On line.
      {"On 930601 N0CALL/U @ N0BBS zip 94000 Jane Expires", kRejected, ""},
      {"On 930601 N0CALL Expires 931231 QTH N0BBS", kRejected, ""},  // call "On" has no digit
      {"N0CALL expires 931231 QTH N0BBS", kIgnored, ""},
      {"on 930601 N0CALL/U @ N0BBS zip 94000 Jane", kIgnored, ""},
      {" On 930601 N0CALL/U @ N0BBS zip 94000 Jane", kIgnored, ""},
      {"", kIgnored, ""},
  };
  for (const Case& c : cases) check(c);
}

TEST(UpdateLineParser, KeywordLines) {
  const Case cases[] = {
      {"N0CALL Expires 931231 QTHN0BBS", kRejected, ""},  // no " QTH "
      {"N0CALL Expires 931231 QTH", kRejected, ""},       // " QTH " only through the appended space
      {"NOCALL Expires 931231 QTH N0BBS", kRejected, ""},
      // Each keyword by its first occurrence, which need not be the " QTH ".
      {"N0CALL Expires 1 XQTH N0BBS QTH N1BBS", kAccepted, "C~N0CALL| Q~N0BBS|| E~1|||"},
      {"N0CALL Zip 94000 Name Jane On 930601 QTH N0BBS Expires 931231",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601| E~931231| N~Jane| Z~94000|"},
      // Two spaces after a keyword: the value begins with the space.
      {"N0CALL Expires 931231 QTH  N0BBS", kAccepted, "C~N0CALL| Q~ N0BBS|| E~931231|||"},
      // A keyword that ends the line costs only its own field.
      {"N0CALL Expires 1 Zip 94000 QTH N0BBS On", kAccepted, "C~N0CALL| Q~N0BBS|| E~1|| Z~94000|"},
      {"N0CALL QTH N0BBS Zip 94000 Expires", kAccepted, "C~N0CALL| Q~N0BBS|||| Z~94000|"},
      // Suffix trim acts only on a field holding "-".
      {"N0CALL/P Expires 1 QTH N0BBS", kAccepted, "C~N0CALL/P| Q~N0BBS|| E~1|||"},
      {"N0CALL-10 Expires 1 QTH N0BBS-1", kAccepted, "C~N0CALL| Q~N0BBS|| E~1|||"},
      {"N0CAL2-1 Expires 1 QTH N0BBS", kAccepted, "C~N0CAL| Q~N0BBS|| E~1|||"},
      {"N0CALL Expires 1 QTH BBS-1", kRejected, ""},  // the digit went with the suffix
      {"n0call Expires 1 QTH n0bbs", kAccepted, "C~n0call| Q~n0bbs|| E~1|||"},
      {" N0CALL Expires 1 QTH N0BBS", kRejected, ""},  // call "C~" alone
  };
  for (const Case& c : cases) check(c);
}

TEST(UpdateLineParser, OnLines) {
  const Case cases[] = {
      // The call sign ends at " @ " when that comes before the first "/".
      {"On 930601 N0CALL @ N0BBS.#NCA/CA zip 94000 Jane X",
       kAccepted,
       "C~N0CALL| Q~N0BBS.#NCA/CA| O~930601|| N~Jane| Z~94000| L~X"},
      {"On 930601  N0CALL/U @ N0BBS zip 94000 Jane",
       kAccepted,
       "C~ N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~"},
      {"On 930601 N0 CALL/U @ N0BBS zip 94000 Jane",
       kAccepted,
       "C~N0 CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~"},
      {"On 9306 N0CALL/U @ N0BBS zip 94000 Jane", kRejected, ""},  // the call starts at 11
      {"On 930601 N0CALL/U @ N0BBS zip 94000 Jane   Any  town  ",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~Any  town  "},
      {"On 930601 N0CALL/U @ N0BBS zip 94000 Jane ?",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000|"},
      {"On 930601 N0CALL/U @ N0BBS zip 94000 Jane ??",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~??"},
      // "ZIP" in any case, also inside a word; one separator character.
      {"On 930601 N0CALL/U @ N0BBS ZIP:94000 Jane",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~94000| L~"},
      {"On 930601 N0CALL/U @ N0BBS Zipporah 94000 Jane",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~94000| Z~orah| L~Jane"},
      // An empty zip value: the name is the word after the next space.
      {"On 930601 N0CALL/U @ N0BBS zip  94000 Jane",
       kAccepted,
       "C~N0CALL| Q~N0BBS| O~930601|| N~Jane| Z~| L~"},
      {"On 930601 N0CALL/U @ N0BBS Jane Anytown", kRejected, ""},  // no "ZIP"
      {"On 930601 N0CALL/U @  zip 94000 Jane", kRejected, ""},     // empty home BBS
      {"On 930601 N0CALL/U zip 94000 Jane", kRejected, ""},        // no "@"
      {"On 930601 N0CALL zip 94000 Jane", kRejected, ""},          // no end of the call
  };
  for (const Case& c : cases) check(c);
}

TEST(UpdateLineParser, DropsOnLinesThatCannotBeTakenApart) {
  const Case cases[] = {
      {"On 6/1/93 N0CALL @ N0BBS zip 94000 Jane", kDropped, ""},  // "/" before position 11
      {"On 930601 N0CALL/U @", kDropped, ""},                     // "@" ends the line
      {"On 930601 N0CALL/U @ N0BBS zip", kDropped, ""},           // nothing after "ZIP"
      // "ZIP" and exactly one character: no place for the name.
      {"On 930601 N0CALL/U @ N0BBS zip ", kDropped, ""},
      {"On 930601 N0CALL/U @ N0BBS zipX", kDropped, ""},
  };
  for (const Case& c : cases) check(c);
}

TEST(UpdateLineParser, KeepsTheCallSignOfALineItGaveUp) {
  EXPECT_EQ(parse("N0CALL-1 Expires 1 QTH UNKNOWN").fields.call, "C~N0CALL");
  EXPECT_EQ(parse("On 930601 N0CALL/U @ N0BBS zip 94000").fields.call, "C~N0CALL");
  EXPECT_EQ(parse("On 930601 N0CALL/U @").fields.call, "C~N0CALL");
  EXPECT_EQ(parse("WP update from N0BBS").fields.call, "");
}

TEST(UpdateLineParser, SuffixTrimAndDigitRule) {
  struct {
    const char* field;
    const char* trimmed;
    bool digit;
  } cases[] = {
      {"C~N0CALL-5", "C~N0CALL", true},
      {" Q~N0BBS-1", " Q~N0BBS", true},
      {"C~N0CAL2-1", "C~N0CAL", true},
      {"C~N0CALL/P", "C~N0CALL/P", true},
      {"C~-1", "C~", true},
      {"C~", "C~", false},
      {" Q~1", " Q~1", true},
      {"C~\xE9-", "C~\xE9", false},
  };
  for (const auto& c : cases) {
    std::string field = c.field;
    trim_suffix(field);
    EXPECT_EQ(field, c.trimmed) << c.field;
    EXPECT_EQ(has_digit(c.field), c.digit) << c.field;
  }
  EXPECT_FALSE(has_digit(""));
  EXPECT_FALSE(has_digit("1~"));
}

}  // namespace
}  // namespace wp
