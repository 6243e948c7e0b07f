#include "wpdb/stored_line.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(StoredLine, EndsAtTheFirstCrOrLf) {
  struct Case {
    const char* text;
    size_t start, end, after;
  } cases[] = {
      {"C~A Q~B\r\nC~C Q~D\r\n", 0, 7, 9},
      {"C~A Q~B\r\nC~C Q~D\r\n", 9, 16, 18},
      {"C~A Q~B\nC~C Q~D\n", 0, 7, 8},    // LF alone
      {"C~A Q~B\rC~C Q~D\r", 0, 7, 8},    // CR alone
      {"C~A Q~B\r\rC~C", 0, 7, 8},        // only one CR belongs to the line end
      {"C~A Q~B\n\rC~C", 0, 7, 8},        // an LF ends it; the CR after is the next line
      {"C~X Q~Y\r\nC~A Q~B", 9, 16, 16},  // last line without line end
      {"C~A Q~B", 0, 7, 7},
  };
  for (const Case& c : cases) {
    StoredLine line = stored_line_at(c.text, c.start);
    EXPECT_EQ(line.start, c.start) << c.text;
    EXPECT_EQ(line.end, c.end) << c.text;
    EXPECT_EQ(line.after, c.after) << c.text;
  }
}

TEST(StoredDate, ReadsSevenCharactersAfterTheFirstODate) {
  struct Case {
    const char* line;
    HostNumber date;
  } cases[] = {
      {"C~N0CALL Q~N0BBS O~930601 N~Jane", 930601},  // "930601 "
      {"C~N0CALL Q~N0BBS O~930601", 930601},
      {"C~N0CALL Q~N0BBS O~930601\r", 930601},
      {"C~N0CALL Q~N0BBS", 0},  // "~N0CALL"
      {"C~N0CALL Q~N0BBS O~", 0},
      {"C~N0CALL Q~N0BBS O~9306", 9306},
      {"C~N0CALL Q~N0BBS O~000101 E~991231", 101},
      {"C~N0CALL Q~N0BBS O~1993060", 1993060},         // seven digits read whole
      {"C~N0CALL Q~N0BBS O~930601 O~990101", 930601},  // the first "O~"
      {"C~N0CALL Q~N0BBS E~O~950101", 950101},
  };
  for (const Case& c : cases) EXPECT_EQ(stored_date(c.line), c.date) << c.line;
}

TEST(KeptFields, NameZipAndLocationOfAStoredLine) {
  struct Case {
    const char* line;
    const char* name;
    const char* zip;
    const char* location;
  } cases[] = {
      {"C~N0CALL Q~N0BBS O~930601 N~Jane Z~94000 L~Anytown CA\r", " N~Jane", " Z~94000", " L~Anytown CA"},
      {"C~N0CALL Q~N0BBS O~930601 N~Jane Z~94000 L~Anytown CA", " N~Jane", " Z~94000", " L~Anytown CA"},
      {"C~N0CALL Q~N0BBS O~930601 L~Anytown CA\r", "", "", " L~Anytown CA"},
      {"C~N0CALL Q~N0BBS O~930601 N~Jane\r", " N~Jane", "", ""},
      {"C~N0CALL Q~N0BBS N~Mary Ann Z~1\r", " N~Mary", " Z~1", ""},  // a name up to its space
      {"C~N0CALL Q~N0BBS L~\r", "", "", " L~"},
      {"C~N0CALL Q~N0BBS L~Town  \t \r", "", "", " L~Town"},   // codes up to 32 go from the end
      {"C~N0CALL Q~N0BBS N~Jo\tZ~5\r", " N~Jo\tZ~5", "", ""},  // a tag counts after a space only
      {"C~N0CALL Q~N0BBS\r", "", "", ""},
      {"C~N~X Q~N0BBS N~Jane\r", " N~Jane", "", ""},  // tags glued inside the call are no fields
      {"C~Z~ Q~N0BBS Z~1\r", "", " Z~1", ""},
      {"C~NL~ Q~N0BBS L~Town\r", "", "", " L~Town"},
      {"C~NXYL~ Q~N0BBS\r", "", "", ""},
      {"C~A Q~B O~1 N~XL~Y Z~9\r", " N~XL~Y", " Z~9", ""},                   // nor glued inside a value
      {"C~A Q~B O~1 Z~9 N~Al L~X Y\r\nC~C Q~D", " N~Al", " Z~9", " L~X Y"},  // stops at the LF
  };
  for (const Case& c : cases) {
    KeptFields kept = kept_fields(c.line);
    EXPECT_EQ(kept.name, c.name) << c.line;
    EXPECT_EQ(kept.zip, c.zip) << c.line;
    EXPECT_EQ(kept.location, c.location) << c.line;
  }
}

TEST(StoredFields, EveryFieldOfAStoredLine) {
  struct Case {
    const char* line;
    RecordFields fields;
  } cases[] = {
      {"C~N0CALL Q~N0BBS.#NCA O~930601 E~931231 N~Jane Z~94000 L~Anytown CA\r",
       {"C~N0CALL", " Q~N0BBS.#NCA", " O~930601", " E~931231", " N~Jane", " Z~94000", " L~Anytown CA"}},
      {"C~N0CALL Q~N0BBS", {"C~N0CALL", " Q~N0BBS", "", "", "", "", ""}},
      {"C~N0CALL", {"C~N0CALL", "", "", "", "", "", ""}},
      {"C~A Q~B O~1 Z~9 N~Al L~X O~2",
       {"C~A", " Q~B", " O~1", "", " N~Al", " Z~9", " L~X O~2"}},  // first of each
      {"C~A Q~ O~", {"C~A", " Q~", " O~", "", "", "", ""}},        // present with empty values
      {"C~A Q~B O~930601\tE~1", {"C~A", " Q~B", " O~930601\tE~1", "", "", "", ""}},
      {"C~A Q~B\nC~C Q~D O~1", {"C~A", " Q~B", "", "", "", "", ""}},  // stops at the LF
      {"", {"", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    const RecordFields fields = stored_fields(c.line);
    EXPECT_EQ(fields.call, c.fields.call) << c.line;
    EXPECT_EQ(fields.home, c.fields.home) << c.line;
    EXPECT_EQ(fields.date, c.fields.date) << c.line;
    EXPECT_EQ(fields.expiry, c.fields.expiry) << c.line;
    EXPECT_EQ(fields.name, c.fields.name) << c.line;
    EXPECT_EQ(fields.zip, c.fields.zip) << c.line;
    EXPECT_EQ(fields.location, c.fields.location) << c.line;
    EXPECT_EQ(home_field(c.line), c.fields.home) << c.line;
  }
  // A record reads back as the fields it was built from.
  const RecordFields built{
      "C~N0CALL", " Q~N0BBS", " O~930601", " E~931231", " N~Jane", " Z~94000", " L~Any town"};
  const RecordFields read = stored_fields(record_text(built));
  EXPECT_EQ(record_text(read), record_text(built));
}

}  // namespace
}  // namespace wp
