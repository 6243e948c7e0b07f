/*
 * Runs store_record over a real temporary directory, with the screen in memory and a fixed clock,
 * and then compares the bucket files, queue, counts, call lists, status text and progress field
 * with what is expected. Records are written as plain text and split into field texts for the
 * request. The Store fixture writes held changes out after each store, but its run and bucket
 * cache live on, so a second store in a test also meets what the first one left. The tests of
 * failing disk operations build their own run around a disk that fails on purpose.
 */
#include "wpdb/store_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/report.h"
#include "platform/real_disk.h"
#include "platform/run_error.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/forwarding_disk.h"
#include "testsupport/host_dir.h"
#include "testsupport/memory_screen.h"
#include "testsupport/queue_texts.h"

namespace wp {
namespace {

using testing::HostDir;
using testing::joined;

// The field texts of a record text written out, "C~N0CALL Q~N0BBS O~930601":
// each tag found after the one before; the location takes the rest.
RecordFields fields_of(const std::string& text) {
  RecordFields fields;
  // Slots and tags run in step, in the order in which a record text has its fields. The call has
  // no slot, since it is what stands before the first tag found.
  std::string* slots[] = {
      &fields.home, &fields.date, &fields.expiry, &fields.name, &fields.zip, &fields.location};
  const char* tags[] = {" Q~", " O~", " E~", " N~", " Z~", " L~"};
  std::vector<std::pair<size_t, int>> found;
  // The search goes on behind the last tag found, so a tag out of order is not split off: in "C~A
  // Z~1 N~B" the name is found first, and " Z~1" stays in the call.
  size_t from = 0;
  for (int i = 0; i < 6; ++i) {
    size_t at = text.find(tags[i], from);
    if (at == std::string::npos) continue;
    found.emplace_back(at, i);
    from = at + 3;
  }
  fields.call = text.substr(0, found.empty() ? std::string::npos : found[0].first);
  for (size_t k = 0; k < found.size(); ++k) {
    // A field runs up to the next tag found and so keeps its leading space; joined again, the
    // fields give the text back.
    size_t end = k + 1 < found.size() ? found[k + 1].first : text.size();
    *slots[found[k].second] = text.substr(found[k].first, end - found[k].first);
  }
  return fields;
}

StoreRequest request(const std::string& text, bool partial = false) {
  return StoreRequest{fields_of(text), partial};
}

std::string crlf(const std::string& line) { return line + "\r\n"; }

// Writes what the stores held, as the end of a run does.
void write_pending(Run& run, BucketCache& buckets) {
  buckets.write_pending(run);
  write_held_notices(run);
}

// One run over a real temporary WP directory, under the queue switch,
// writing after each store.
struct Store {
  // The queue switch is on so that changes can be read from run.queue, and the limit lies far
  // above the small buckets used. The status text is a marker by which a test sees whether a store
  // has touched it.
  explicit Store(Program program = Program::kKeldor, std::string file_type = "S")
      : run(program, platform, "M") {
    run.switches.queue = true;
    run.config.wp_dir = dir.path() + "/";
    run.config.size_limit = 32000;
    run.config.file_type = std::move(file_type);
    run.config.bb_sign = "N0SYS";
    run.report_name = dir.file(std::string(run.traits.report_file));
    run.status_text = "Get cfg." + std::string(10, ' ');
  }

  // Writing at once lets a test read the file after each store, while run and buckets live on.
  // Counts, lists, the queue and what was noted of a key therefore carry over to the next store of
  // the same fixture.
  void store(const std::string& text, bool partial = false) {
    store_record(run, buckets, request(text, partial));
    write_pending(run, buckets);
  }
  std::string bucket(const std::string& name) const { return dir.read(name); }
  void put(const std::string& name, const std::string& content) const { dir.write(name, content); }
  std::string path(const std::string& name) const { return run.config.wp_dir + name; }
  // The field is the 11 columns from offset 69 of row 24: a space, the file type, a space and the
  // first 8 characters of the status text, as in " S N0CALL  ".
  std::string progress() const { return screen.row(24).substr(69, 11); }

  // The order of these members matters, because they are built from top to bottom: platform takes
  // disk, screen and clock, and run takes platform, so each has to stand below what it uses.
  HostDir dir;
  RealDisk disk;
  MemoryScreen screen;
  FixedClock clock{"12:34:56", "06-01-1993"};
  Platform platform{disk, screen, clock};
  Run run;
  BucketCache buckets;
};

// The other tests build their requests with fields_of, so a mistake in it would show up there as
// wrong results. The last check goes round through record_text with several fields left out.
TEST(FieldsOf, SplitsRecordTexts) {
  RecordFields f = fields_of("C~N0CALL Q~N0BBS O~930601 E~931231 N~Jane Z~94000 L~Anytown CA");
  EXPECT_EQ(f.call, "C~N0CALL");
  EXPECT_EQ(f.home, " Q~N0BBS");
  EXPECT_EQ(f.date, " O~930601");
  EXPECT_EQ(f.expiry, " E~931231");
  EXPECT_EQ(f.name, " N~Jane");
  EXPECT_EQ(f.zip, " Z~94000");
  EXPECT_EQ(f.location, " L~Anytown CA");
  EXPECT_EQ(record_text(fields_of("C~N0CALL Q~N0BBS Z~1")), "C~N0CALL Q~N0BBS Z~1\r\n");
}

TEST(StoreRecord, ADirectoryInPlaceOfABucketIsNoBucketAndStaysAsItIs) {
  Store s;
  std::filesystem::create_directory(s.dir.file("0L.WP"));
  s.dir.write("0L.WP/keep", "x");
  int error = 0;
  try {
    s.store("C~N0CALL Q~N0BBS O~930601");
  } catch (const RunError& e) {
    error = e.number();
  }
  EXPECT_NE(error, 0);  // the record cannot be written over a directory
  EXPECT_EQ(s.dir.read("0L.WP/keep"), "x");
  EXPECT_TRUE(std::filesystem::is_directory(s.dir.file("0L.WP")));
  EXPECT_EQ(s.dir.files(), std::vector<std::string>{});  // no temporary file is left
}

TEST(StoreRecord, FirstRecordCreatesTheBucket) {
  Store s;
  const std::string rec = "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 N~Jane Z~94000 L~Anytown";
  s.store(rec);
  EXPECT_EQ(s.dir.files(), std::vector<std::string>{"0L.WP"});
  EXPECT_EQ(s.bucket("0L.WP"), crlf(rec));
  EXPECT_EQ(s.run.results.added, 1);
  EXPECT_EQ(s.run.results.updated, 0);
  EXPECT_EQ(s.run.results.added_calls.text, " :N0CALL");
  EXPECT_EQ(joined(s.run.queue.text), crlf(rec));
  EXPECT_EQ(s.run.last_file_name, s.path("0L.WP"));
  EXPECT_EQ(s.run.status_text, "N0CALL" + std::string(10, ' '));
  EXPECT_EQ(s.progress(), " S N0CALL  ");
  EXPECT_FALSE(s.dir.exists("KELDOR.OUT"));
}

TEST(StoreRecord, FileTypeLNamesTheBucketByClass) {
  Store s(Program::kKeldor, "L");
  s.store("C~N0CALL Q~N0BBS O~930601");
  s.store("C~N0CAAW Q~N0BBS O~930601");
  EXPECT_EQ(s.dir.files(), (std::vector<std::string>{"1W.WP", "5L.WP"}));
  EXPECT_EQ(s.progress(), " L N0CAAW  ");
}

TEST(StoreRecord, AppendsANewKey) {
  Store s;
  const std::string old = crlf("C~W1ABL Q~W1BBS O~930101") + crlf("C~K2XYL Q~K2BBS");
  s.put("0L.WP", old);
  s.store("C~N0CALL Q~N0BBS O~930601");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CALL Q~N0BBS O~930601"));
  EXPECT_EQ(s.run.results.added, 1);
  EXPECT_EQ(s.run.results.added_calls.text, " :N0CALL");
  EXPECT_EQ(joined(s.run.queue.text), crlf("C~N0CALL Q~N0BBS O~930601"));
}

// N0CAL is the beginning of N0CALL, and 990601 is later than the stored date, so a search without
// the closing space would take the longer call's line and replace it.
TEST(StoreRecord, KeySearchIncludesTheSpace) {
  Store s;
  const std::string old = crlf("C~N0CALL Q~N0BBS O~930601");
  s.put("0L.WP", old);
  s.store("C~N0CAL Q~N0BBS O~990601");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CAL Q~N0BBS O~990601"));
  EXPECT_EQ(s.run.results.added, 1);
  EXPECT_EQ(s.run.results.updated, 0);
}

TEST(StoreRecord, AdditionAfterALastLineWithoutLineEndStartsALine) {
  Store s;
  s.put("0L.WP", "C~A1L Q~X O~1");
  // The last byte is "1", neither CR nor LF, so a line break is written ahead of the record.
  // Without it the key would stand in the middle of a line, where the second store would not find
  // it and would add the record again.
  s.store("C~N0CALL Q~N0BBS O~930601");
  EXPECT_EQ(s.bucket("0L.WP"), "C~A1L Q~X O~1\r\n" + crlf("C~N0CALL Q~N0BBS O~930601"));
  s.store("C~N0CALL Q~N0BBS O~930601");  // found again: nothing changes
  EXPECT_EQ(s.bucket("0L.WP"), "C~A1L Q~X O~1\r\n" + crlf("C~N0CALL Q~N0BBS O~930601"));
  EXPECT_EQ(s.run.results.added, 1);
}

TEST(StoreRecord, KeyCountsOnlyAtTheStartOfALine) {
  // A location that holds another call's key does not stand for its record,
  // and the record of merged name and location text is not garbled by it.
  Store s;
  const std::string old = crlf("C~W1ALL Q~W1BBS O~930601 L~x C~N0CALL O~791231");
  // The text behind the embedded key carries 791231, which compares as 2079: were it taken for the
  // record, the store dated 2024 would be refused and nothing added.
  s.put("0L.WP", old);
  s.store("C~N0CALL Q~N0BBS O~240101");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CALL Q~N0BBS O~240101"));
  EXPECT_EQ(s.run.results.added, 1);
  s.store("C~N0CALL Q~N0BBS O~240102");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CALL Q~N0BBS O~240102"));
  EXPECT_EQ(s.run.results.updated, 1);
}

TEST(StoreRecord, NewerDateReplacesInPlace) {
  Store s;
  const std::string before = crlf("C~W1ABL Q~W1BBS O~930101 N~Al");
  const std::string after = crlf("C~K2XYL Q~K2BBS L~Far away");
  s.put("0L.WP", before + crlf("C~N0CALL Q~N0BBS O~930601 N~Jane") + after);
  s.store("C~N0CALL Q~N0XBBS O~930602 N~Joan");
  EXPECT_EQ(s.bucket("0L.WP"), before + crlf("C~N0CALL Q~N0XBBS O~930602 N~Joan") + after);
  EXPECT_EQ(s.run.results.updated, 1);
  EXPECT_EQ(s.run.results.added, 0);
  EXPECT_EQ(s.run.results.updated_calls.text, " :N0CALL");
  EXPECT_EQ(s.run.results.added_calls.text, "");
  EXPECT_EQ(joined(s.run.queue.text), crlf("C~N0CALL Q~N0XBBS O~930602 N~Joan"));
  EXPECT_EQ(s.progress(), " S N0CALL  ");
  // No work file is left beside the bucket.
  EXPECT_EQ(s.dir.files(), std::vector<std::string>{"0L.WP"});
}

// The queue receives the merged record, the same text as the bucket, and not the shorter one that
// came in. E~931231 goes, since a replacement takes its expiry from the new record alone.
TEST(StoreRecord, KeepsNameZipAndLocationButNotTheExpiry) {
  Store s;
  s.put("0L.WP", crlf("C~N0CALL Q~N0BBS O~930601 E~931231 N~Jane Z~94000 L~Anytown CA"));
  s.store("C~N0CALL Q~N0XBBS O~930615");
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0XBBS O~930615 N~Jane Z~94000 L~Anytown CA"));
  EXPECT_EQ(joined(s.run.queue.text), crlf("C~N0CALL Q~N0XBBS O~930615 N~Jane Z~94000 L~Anytown CA"));
}

// Each kept field is decided by itself: the first row takes its own name beside the stored zip and
// location, the second its own location beside the stored name and zip.
TEST(StoreRecord, OwnFieldsWinOverKeptOnes) {
  struct Case {
    const char* stored;
    const char* record;
    const char* result;
  } cases[] = {
      {"C~N0CALL Q~A O~930601 N~Jane Z~94000 L~Anytown CA",
       "C~N0CALL Q~B O~930602 N~Joan",
       "C~N0CALL Q~B O~930602 N~Joan Z~94000 L~Anytown CA"},
      {"C~N0CALL Q~A O~930601 N~Jane Z~94000 L~Anytown CA",
       "C~N0CALL Q~B O~930602 L~Elsewhere",
       "C~N0CALL Q~B O~930602 N~Jane Z~94000 L~Elsewhere"},
      {"C~N0CALL Q~A O~930601 E~940101",
       "C~N0CALL Q~B O~930602 E~950101 Z~1",
       "C~N0CALL Q~B O~930602 E~950101 Z~1"},
      {"C~N0CALL Q~A O~930601", "C~N0CALL Q~B O~930602", "C~N0CALL Q~B O~930602"},
  };
  for (const Case& c : cases) {
    Store s;
    s.put("0L.WP", crlf(c.stored));
    s.store(c.record);
    EXPECT_EQ(s.bucket("0L.WP"), crlf(c.result)) << c.record;
  }
}

TEST(StoreRecord, EqualOrOlderDateOrNoDateChangesNothing) {
  // These are an equal date, an older one, no date field, an empty one and a short one. In "
  // O~9307" the last six characters are "O~9307", which read as 0, so it counts as no date.
  const char* records[] = {"C~N0CALL Q~N0XBBS O~930601",
                           "C~N0CALL Q~N0XBBS O~930531",
                           "C~N0CALL Q~N0XBBS",
                           "C~N0CALL Q~N0XBBS O~",
                           "C~N0CALL Q~N0XBBS O~9307"};
  for (const char* record : records) {
    Store s;
    const std::string old = crlf("C~N0CALL Q~N0BBS O~930601 N~Jane");
    s.put("0L.WP", old);
    s.store(record);
    EXPECT_EQ(s.bucket("0L.WP"), old) << record;
    EXPECT_EQ(s.run.results.updated, 0);
    EXPECT_EQ(s.run.results.added, 0);
    EXPECT_EQ(joined(s.run.queue.text), "");
    // The progress field still shows the call.
    EXPECT_EQ(s.progress(), " S N0CALL  ");
  }
}

TEST(StoreRecord, StoredLineWithoutDateIsReplacedByAnyDatedRecord) {
  Store s;
  s.put("0L.WP", crlf("C~N0CALL Q~N0BBS N~Jane"));
  s.store("C~N0CALL Q~N0XBBS O~000001");
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0XBBS O~000001 N~Jane"));
  EXPECT_EQ(s.run.results.updated, 1);
}

TEST(StoreRecord, CenturyWindow) {
  // Through comparable_date 000101 becomes 1000101 and so beats 991231, while 791231 becomes
  // 1791231 and is not beaten by 800101. In the last row the dates are equal, and a replacement
  // needs a later one.
  struct Case {
    const char* stored;
    const char* fresh;
    bool replaced;
  } cases[] = {
      {"991231", "000101", true},   // 1999 before 2000
      {"000101", "991231", false},  // and not the other way round
      {"950101", "250101", true},   // 2025 after 1995
      {"791231", "800101", false},  // 2079 after 1980
      {"800101", "791231", true},
      {"000101", "000102", true},
      {"000102", "000102", false},
  };
  for (const Case& c : cases) {
    Store s;
    const std::string old = crlf(std::string("C~N0CALL Q~N0BBS O~") + c.stored);
    s.put("0L.WP", old);
    s.store(std::string("C~N0CALL Q~N0XBBS O~") + c.fresh);
    EXPECT_EQ(s.bucket("0L.WP"), c.replaced ? crlf(std::string("C~N0CALL Q~N0XBBS O~") + c.fresh) : old)
        << c.stored << " vs " << c.fresh;
    EXPECT_EQ(s.run.results.updated, c.replaced ? 1 : 0);
  }
}

TEST(StoreRecord, ADateAbove999999CountsAsNoDate) {
  // A value above 999999 compares as 0 on either side: as a new date it never replaces, and as a
  // stored date it yields to a real one, such as 1E7 to 000101. The value 999999 itself is still a
  // date and beats 930601.
  struct Case {
    const char* stored;  // the stored line's text after "O~"
    const char* fresh;   // the new record's date
    bool replaced;
  } cases[] = {
      {"930601", "9E0601", false},  // the largest number: no date
      {"930601", "0001E7", false},
      {"930601", "1D+010", false},
      {"N~Jane", "9E0601", false},  // no date on either side
      {"9E0601", "9E0601", false},
      {"9E0601", "930601", true},  // the stored side is no date either
      {"1E7", "000101", true},
      {"&HFFFFF", "930601", true},  // seven characters read: 1048575
      {"1000000", "800101", true},
      {"999999", "930601", false},  // still a date
      {"999999", "000101", true},   // the century window stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " vs " + c.fresh);
    Store s;
    const std::string old = crlf(std::string("C~N0CALL Q~N0BBS O~") + c.stored);
    const std::string fresh = std::string("C~N0CALL Q~N0XBBS O~") + c.fresh;
    s.put("0L.WP", old);
    s.store(fresh);
    EXPECT_EQ(s.bucket("0L.WP"), c.replaced ? crlf(fresh) : old);
    EXPECT_EQ(s.run.results.updated, c.replaced ? 1 : 0);
    // Asked again in the same run, what was noted of the key answers alike.
    s.store(fresh);
    // Where the first store changed nothing, it noted the key, and the second is answered from
    // that note. Where it replaced the line, the note was forgotten, and the second store searches
    // the bucket again and finds an equal date.
    EXPECT_EQ(s.run.results.updated, c.replaced ? 1 : 0);
    // A later real date replaces any of them.
    s.store("C~N0CALL Q~N0YBBS O~790101");
    // 790101 compares as 1790101, above 999999 and 1000101, so each stored line of the table
    // yields to it. In the N~Jane row that text follows "O~" without a space, so it is not a name
    // field and is not carried over.
    EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0YBBS O~790101"));
  }
  // A call without a record gets one with the date text as it came.
  Store s;
  s.store("C~N0CALL Q~N0BBS O~9E0601");
  s.store("C~K0ABL Q~K0BBS O~0001E7");
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0BBS O~9E0601") + crlf("C~K0ABL Q~K0BBS O~0001E7"));
  EXPECT_EQ(s.run.results.added, 2);
}

// "C~N0CALL Q~<home> O~<date>" and a location that make a record text of
// `length` bytes before its CR LF.
std::string record_of_length(size_t length, const std::string& home = "N0BBS",
                             const std::string& date = "930601") {
  std::string text = "C~N0CALL Q~" + home + " O~" + date + " L~";
  // The text before the filler has 28 bytes with the default arguments, so 255 takes 227 of them.
  // `length` must not be below that size, since the unsigned subtraction would wrap round to a
  // huge count.
  return text + std::string(length - text.size(), 'x');
}

TEST(StoreRecord, ARecordLongerThan255BytesIsNoRecord) {
  struct Case {
    const char* what;
    std::string stored;  // "" for no bucket
    std::string record;
    std::string result;  // "" when nothing changes
  };
  const std::string older = crlf("C~N0CALL Q~N0BBS O~930101");
  const std::string location = " L~" + std::string(200, 'y');
  // A record that makes one of `length` bytes with the kept location.
  auto merging_to = [&location](size_t length) {
    // The home is padded with Q. For 255 bytes that is 255 - 22 - 9 - 203 = 21 of them, so the
    // record that comes in has just 52 bytes, and it is the kept location that decides whether the
    // merged one passes.
    const std::string head = "C~N0CALL Q~N0XBBS.#NCA", date = " O~930602";
    return head + std::string(length - head.size() - date.size() - location.size(), 'Q') + date;
  };
  const Case cases[] = {
      {"addition of 255", "", record_of_length(255), crlf(record_of_length(255))},
      {"addition of 256", "", record_of_length(256), ""},
      {"appended", crlf("C~W1ABL Q~W1BBS"), record_of_length(256), ""},
      {"replacement of 255",
       older,
       record_of_length(255, "N0BBS", "930602"),
       crlf(record_of_length(255, "N0BBS", "930602"))},
      {"replacement of 256", older, record_of_length(256, "N0BBS", "930602"), ""},
      // The kept location makes the merged record too long: the line stays.
      {"merged of 255",
       crlf("C~N0CALL Q~N0BBS O~930601" + location),
       merging_to(255),
       crlf(merging_to(255) + location)},
      {"merged of 256", crlf("C~N0CALL Q~N0BBS O~930601" + location), merging_to(256), ""},
      // A stored line that is too long gives way to a whole new record.
      {"long stored line",
       crlf(record_of_length(400)),
       record_of_length(250, "N0XBBS", "930602"),
       crlf(record_of_length(250, "N0XBBS", "930602"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store s;
    if (!c.stored.empty()) s.put("0L.WP", c.stored);
    s.store(c.record);
    const bool changed = !c.result.empty();
    EXPECT_EQ(s.bucket("0L.WP"), changed ? c.result : c.stored);
    EXPECT_EQ(s.run.results.added + s.run.results.updated, changed ? 1 : 0);
    EXPECT_EQ(s.run.results.added_calls.text + s.run.results.updated_calls.text, changed ? " :N0CALL" : "");
    EXPECT_EQ(joined(s.run.queue.text), c.result);
    EXPECT_FALSE(s.dir.exists("KELDOR.OUT"));
    // The run goes on.
    s.store("C~K0ABL Q~K0BBS O~930601");
    // K0ABL belongs to the same bucket, so this also shows that a refused record leaves the held
    // bucket usable.
    EXPECT_EQ(s.run.results.added + s.run.results.updated, changed ? 2 : 1);
  }
}

TEST(StoreRecord, ARecordTooLongLeavesNoTraceNotEvenANotice) {
  // With the limit one byte under the bucket's size, an ordinary record would bring a size notice.
  // The length check comes before the bucket is looked up, so neither the notice nor a new last
  // file name appears.
  for (bool over_limit : {false, true}) {
    Store s;
    const std::string old = crlf("C~W1ABL Q~W1BBS O~930101");
    if (over_limit) s.run.config.size_limit = static_cast<HostNumber>(old.size() - 1);
    s.put("0L.WP", old);
    s.run.last_file_name = "before";
    s.store(record_of_length(256));
    EXPECT_EQ(s.bucket("0L.WP"), old);
    EXPECT_EQ(s.dir.files(), std::vector<std::string>{"0L.WP"});  // no size notice in a report
    EXPECT_EQ(s.run.last_file_name, "before");
    EXPECT_EQ(s.run.status_text, "Get cfg." + std::string(10, ' '));
    EXPECT_EQ(s.progress(), std::string(11, ' '));
  }
}

TEST(StoreRecord, PartialRecordNeverReplacesButIsAdded) {
  Store s(Program::kMirtas);
  s.run.switches.queue = false;
  const std::string old = crlf("C~N0CALL Q~N0BBS O~930601");
  s.put("0L.WP", old);
  s.store("C~N0CALL Q~N0XBBS", true);
  EXPECT_EQ(s.bucket("0L.WP"), old);
  EXPECT_EQ(s.run.results.updated, 0);
  s.store("C~K0ABL Q~K0BBS", true);
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~K0ABL Q~K0BBS"));
  EXPECT_EQ(s.run.results.added, 1);
  // results.partial counts additions made under the add-only switch, not requests marked partial,
  // so it stays 0 here and the call gets the ":" mark.
  EXPECT_EQ(s.run.results.partial, 0);
  EXPECT_EQ(s.run.results.added_calls.text, " :K0ABL");
  // Nothing is queued without the queue switch; mirtas prints no progress field.
  EXPECT_EQ(joined(s.run.queue.text), "");
  EXPECT_EQ(s.progress(), std::string(11, ' '));
}

TEST(StoreRecord, AddOnlyAddsWithAStarAndNeverReplaces) {
  Store s(Program::kMirtas);
  s.run.switches.add_only = true;
  s.run.switches.queue = true;
  const std::string old = crlf("C~N0CALL Q~N0BBS O~930601");
  s.put("0L.WP", old);
  // 990601 is later than 930601 and would replace the line without the switch.
  s.store("C~N0CALL Q~N0XBBS O~990601");
  EXPECT_EQ(s.bucket("0L.WP"), old);
  s.store("C~K0ABL Q~K0BBS O~990601");
  s.store("C~K0ABC Q~K0BBS O~990601");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~K0ABL Q~K0BBS O~990601"));
  EXPECT_EQ(s.bucket("0C.WP"), crlf("C~K0ABC Q~K0BBS O~990601"));
  EXPECT_EQ(s.run.results.added, 2);
  EXPECT_EQ(s.run.results.partial, 2);
  EXPECT_EQ(s.run.results.updated, 0);
  EXPECT_EQ(s.run.results.added_calls.text, " *K0ABL *K0ABC");
  EXPECT_EQ(joined(s.run.queue.text), crlf("C~K0ABL Q~K0BBS O~990601") + crlf("C~K0ABC Q~K0BBS O~990601"));
}

TEST(StoreRecord, SizeLimitExactlyReachedIsStillChanged) {
  Store s;
  std::string old = crlf("C~W1ABL Q~W1BBS O~930101");
  // The limit is checked on the size before a change, not on the result: the bucket of 26 bytes
  // equals the limit and may still grow to 53, after which a later date for N0CALL is refused.
  s.run.config.size_limit = static_cast<HostNumber>(old.size());
  s.put("0L.WP", old);
  s.store("C~N0CALL Q~N0BBS O~930601");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CALL Q~N0BBS O~930601"));
  EXPECT_EQ(s.run.results.added, 1);
  // Now one record over the limit: the next change is refused.
  s.store("C~N0CALL Q~N0BBS O~990601");
  EXPECT_EQ(s.bucket("0L.WP"), old + crlf("C~N0CALL Q~N0BBS O~930601"));
}

TEST(StoreRecord, OneByteOverTheLimitWritesTheNotice) {
  for (Program program : {Program::kKeldor, Program::kMirtas}) {
    Store s(program, "L");
    s.run.switches.queue = true;
    const std::string old = crlf("C~W1ABL Q~W1BBS O~930101");
    // The bucket has 26 bytes and the limit is 25. Unlike a record that is too long, this one gets
    // as far as its bucket, so the last file name changes even though nothing is stored.
    s.run.config.size_limit = static_cast<HostNumber>(old.size() - 1);
    s.put("5L.WP", old);
    s.run.last_file_name = "before";
    const std::string rec = "C~N0CALL Q~N0BBS O~930601 N~Jane";
    s.store(rec);
    EXPECT_EQ(s.bucket("5L.WP"), old);
    const std::string name = program == Program::kKeldor ? "Keldor" : "Mirtas";
    EXPECT_EQ(s.dir.read(std::string(s.run.traits.report_file)),
              "Your filesize has been exceeded in file " + s.path("5L.WP") + "\r\n" + name +
                  " was unable to add the following file to your database\r\n" + rec + "\r\n\r\n");
    EXPECT_EQ(s.run.results.added, 0);
    EXPECT_EQ(s.run.results.updated, 0);
    EXPECT_EQ(s.run.results.added_calls.text, "");
    EXPECT_EQ(joined(s.run.queue.text), "");
    EXPECT_EQ(s.run.last_file_name, s.path("5L.WP"));
    // Keldor's progress field is not written, and the status text stays.
    EXPECT_EQ(s.progress(), std::string(11, ' '));
    EXPECT_EQ(s.run.status_text, "Get cfg." + std::string(10, ' '));
  }
}

TEST(StoreRecord, NegativeLimitRefusesEveryBucketOfFiveBytes) {
  Store s;
  // A bucket of fewer than five bytes counts as empty whatever the limit, so the first store
  // passes even with -1. It leaves 27 bytes, and the second store meets the limit.
  s.run.config.size_limit = -1;
  s.store("C~N0CALL Q~N0BBS O~930601");  // empty: written
  EXPECT_EQ(s.run.results.added, 1);
  s.store("C~K0ABL Q~N0BBS O~930601");  // over the limit
  EXPECT_EQ(s.run.results.added, 1);
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0BBS O~930601"));
}

TEST(StoreRecord, BucketOfFewerThanFiveBytesIsOverwritten) {
  Store s;
  // Four bytes still count as an empty bucket. The record is written over them from the start, and
  // being 18 bytes long it leaves none of the old text.
  s.put("0L.WP", "xyz\r");
  s.store("C~N0CALL Q~N0BBS");
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0CALL Q~N0BBS"));
  EXPECT_EQ(s.run.results.added, 1);
}

TEST(StoreRecord, HandEditedLineEnds) {
  // A replaced line ends in CR LF whatever it ended in before, while its neighbours keep their own
  // line ends. In the last row a date search that ran past the LF would find 990101 and turn the
  // new record down.
  struct Case {
    std::string old;
    std::string result;
  } cases[] = {
      // LF-only lines: the stored line ends at its LF; the others stay as they were.
      {"C~A1L Q~X O~1\nC~N0CALL Q~N0BBS O~930601 N~Jane\nC~B1L Q~Y\n",
       "C~A1L Q~X O~1\nC~N0CALL Q~NEW O~930602 N~Jane\r\nC~B1L Q~Y\n"},
      // CR-only lines.
      {"C~A1L Q~X\rC~N0CALL Q~N0BBS O~930601 L~Town\rC~B1L Q~Y O~930601\r",
       "C~A1L Q~X\rC~N0CALL Q~NEW O~930602 L~Town\r\nC~B1L Q~Y O~930601\r"},
      // The last line without line end.
      {"C~A1L Q~X\r\nC~N0CALL Q~N0BBS O~930601 Z~123", "C~A1L Q~X\r\nC~N0CALL Q~NEW O~930602 Z~123\r\n"},
      // The date of the next line is not the stored date.
      {"C~N0CALL Q~N0BBS\nC~B1L Q~Y O~990101\n", "C~N0CALL Q~NEW O~930602\r\nC~B1L Q~Y O~990101\n"},
  };
  for (const Case& c : cases) {
    Store s;
    s.put("0L.WP", c.old);
    s.store("C~N0CALL Q~NEW O~930602");
    EXPECT_EQ(s.bucket("0L.WP"), c.result) << c.old;
    EXPECT_EQ(s.run.results.updated, 1);
  }
}

TEST(StoreRecord, LowerCaseCallsShareTheUpperCaseBucket) {
  Store s(Program::kKeldor, "L");
  s.store("C~n0call Q~N0BBS O~930601");
  s.store("C~N0CALL Q~N0BBS O~930601");
  // n0call goes to 9L.WP and N0CALL to 5L.WP: the letter in the name is upper case for both, but
  // the first character still depends on the case of the call. n0calL ends up beside n0call.
  EXPECT_EQ(s.dir.files(), (std::vector<std::string>{"5L.WP", "9L.WP"}));
  EXPECT_EQ(s.run.last_file_name, s.path("5L.WP"));
  s.store("C~n0calL Q~N0BBS O~930601");
  // Keys are compared exactly: two lines in the same bucket.
  EXPECT_EQ(s.bucket("9L.WP"), crlf("C~n0call Q~N0BBS O~930601") + crlf("C~n0calL Q~N0BBS O~930601"));
  EXPECT_EQ(s.run.results.added, 3);
}

TEST(StoreRecord, ExistingBucketInOtherCaseIsUpdatedUnderItsName) {
  Store s;
  s.put("0l.wp", crlf("C~N0CALL Q~N0BBS O~930601"));
  s.store("C~N0CALL Q~N0XBBS O~930602");
  // The existing file is found although its name differs in case; a second file 0L.WP would split
  // the calls over two buckets.
  EXPECT_EQ(s.dir.files(), std::vector<std::string>{"0l.wp"});
  EXPECT_EQ(s.bucket("0l.wp"), crlf("C~N0CALL Q~N0XBBS O~930602"));
}

TEST(StoreRecord, RefusedBucketNamesLeaveNoTrace) {
  // The bad character stands where it gets into the file name: at the end of the call or, under
  // type L, also in the fourth place, as in N0C*L. The escape in N0C\x01L ends before the L, which
  // is no hexadecimal digit.
  struct Case {
    const char* call;
    const char* type;
  } cases[] = {
      {"N0CAL/", "S"},
      {"N0CAL*", "L"},
      {"N0C*L", "L"},
      {"N0CAL?", "S"},
      {"N0CA:", "S"},
      {"N0CA|", "S"},
      {"N0CA\\", "L"},
      {"N0CA\"", "S"},
      {"N0CA<", "S"},
      {"N0CA>", "S"},
      {"N0C\x01L", "L"},
      {"N0CA\x1f", "S"},
  };
  for (const Case& c : cases) {
    Store s(Program::kKeldor, c.type);
    s.run.last_file_name = "before";
    s.store(std::string("C~") + c.call + " Q~N0BBS O~930601");
    EXPECT_EQ(s.dir.files(), std::vector<std::string>{}) << c.call;
    EXPECT_EQ(s.run.results.added, 0);
    EXPECT_EQ(s.run.results.added_calls.text, "");
    EXPECT_EQ(joined(s.run.queue.text), "");
    EXPECT_EQ(s.run.last_file_name, "before");
    EXPECT_EQ(s.run.status_text, "Get cfg." + std::string(10, ' '));
    // The run goes on: the next record is stored.
    s.store("C~N0CALL Q~N0BBS O~930601");
    EXPECT_EQ(s.run.results.added, 1);
  }
  // With file type S the class source is not part of the name.
  Store s(Program::kKeldor, "S");
  s.store("C~N0C*L Q~N0BBS O~930601");
  EXPECT_EQ(s.bucket("0L.WP"), crlf("C~N0C*L Q~N0BBS O~930601"));
}

TEST(StoreRecord, OtherOpenFailuresStopWithTheirOwnNumber) {
  // A missing directory holds no bucket, and the new bucket cannot be
  // written into it.
  Store s;
  s.run.config.wp_dir = s.dir.path() + "/NOWHERE/";
  try {
    s.store("C~N0CALL Q~N0BBS O~930601");
    FAIL() << "no failure";
  } catch (const RunError& e) {
    EXPECT_EQ(e.number(), err::kPathNotFound);
  }
  // The name was set before the write failed, so it tells at which bucket the run stopped.
  EXPECT_EQ(s.run.last_file_name, s.dir.path() + "/NOWHERE/0L.WP");
  EXPECT_EQ(s.dir.files(), std::vector<std::string>{});
}

TEST(StoreRecord, TenAdditionsEndTheListWithCrLf) {
  Store s;
  std::string expected;
  for (int i = 0; i < 11; ++i) {
    std::string call = "K" + std::to_string(i) + "AB";
    s.store("C~" + call + " Q~N0BBS O~930601");
    expected += " :" + call;
    if (i == 9) {
      // The line end comes with the tenth call itself, not with the eleventh, so the list is
      // checked here as well as at the end.
      expected += "\r\n";
      EXPECT_EQ(s.run.results.added_calls.text, expected);
    }
  }
  EXPECT_EQ(s.run.results.added_calls.text, expected);
  EXPECT_EQ(s.run.results.added, 11);
}

TEST(StoreRecord, KeldorBreaksTheQueueAt2000AfterAnEmptyBucketAnd1500Else) {
  const std::string rec = "C~N0CALL Q~N0BBS O~930601";  // 27 characters with CR LF
  // With 27 more characters the rows reach 1507 and 2017 against 2000, then 1507 and 1497 against
  // 1500. The length is set by hand, so the queue text holds just what this store adds.
  struct Case {
    bool bucket_exists;
    HostNumber length_before;
    bool breaks;
  } cases[] = {
      {false, 1480, false},
      {false, 1990, true},
      {true, 1480, true},
      {true, 1470, false},
  };
  for (const Case& c : cases) {
    Store s;
    if (c.bucket_exists) s.put("0L.WP", crlf("C~W1ABL Q~W1BBS"));
    s.run.queue.length = c.length_before;
    s.store(rec);
    EXPECT_EQ(s.run.queue.text.size() > crlf(rec).size(), c.breaks)
        << c.bucket_exists << " " << c.length_before;
    EXPECT_EQ(s.run.queue.length, c.breaks ? 0 : c.length_before + 27);
  }
}

TEST(StoreRecord, StatusTextKeptForAKeyOfTwoCharacters) {
  Store s(Program::kKeldor, "L");
  // The space ends the key at once, so the call is empty. A key of two characters does not set the
  // status text, but the progress field is still shown with the old one, and the call list gets
  // its mark with no call.
  s.store("C~ N0CALL Q~N0BBS O~930601");  // key "C~"
  EXPECT_EQ(s.bucket("2~.WP"), crlf("C~ N0CALL Q~N0BBS O~930601"));
  EXPECT_EQ(s.run.status_text, "Get cfg." + std::string(10, ' '));
  EXPECT_EQ(s.progress(), " L Get cfg.");
  EXPECT_EQ(s.run.results.added_calls.text, " :");
}

// A failure at any file operation of a store and its write, the last one
// being the rename of the new content over the bucket: the bucket stays as it
// was (missing when it was missing), and no work file is left.
TEST(StoreRecord, InjectedFailureLeavesTheOldBucketWhole) {
  struct Case {
    const char* what;
    const char* old;  // nullptr: no bucket yet
    std::string record;
    std::string fresh;
  } cases[] = {
      {"replace",
       "C~W1ABL Q~W1BBS O~930101\r\nC~N0CALL Q~N0BBS O~930601\r\nC~K2XYL Q~K2BBS\r\n",
       "C~N0CALL Q~N0XBBS O~930602",
       crlf("C~W1ABL Q~W1BBS O~930101") + crlf("C~N0CALL Q~N0XBBS O~930602") + crlf("C~K2XYL Q~K2BBS")},
      {"append",
       "C~W1ABL Q~W1BBS O~930101\r\n",
       "C~N0CALL Q~N0BBS O~930602",
       crlf("C~W1ABL Q~W1BBS O~930101") + crlf("C~N0CALL Q~N0BBS O~930602")},
      {"new bucket", nullptr, "C~N0CALL Q~N0BBS O~930602", crlf("C~N0CALL Q~N0BBS O~930602")},
      {"tiny bucket", "xy", "C~N0CALL Q~N0BBS O~930602", crlf("C~N0CALL Q~N0BBS O~930602")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> files_before =
        c.old ? std::vector<std::string>{"0L.WP"} : std::vector<std::string>{};
    long operations = 0;
    // Pass 0 runs without a failure and counts the disk operations; each later pass repeats the
    // same store from a new directory and lets the operation of its own number fail.
    for (long fail = 0; fail == 0 || fail <= operations; ++fail) {
      HostDir dir;
      if (c.old) dir.write("0L.WP", c.old);
      RealDisk real;
      FaultyDisk disk(real);
      disk.fail_at(fail, err::kDiskFull);
      MemoryScreen screen;
      FixedClock clock("12:00:00", "01-01-1993");
      Platform platform{disk, screen, clock};
      // The namespace is written out because inside a test body plain Run would find a member
      // function of the gtest base class.
      wp::Run run(Program::kKeldor, platform, "M");
      run.switches.queue = true;
      run.config.wp_dir = dir.path() + "/";
      run.config.size_limit = 32000;
      BucketCache buckets;
      if (fail == 0) {  // the clean store, which counts the operations
        store_record(run, buckets, request(c.record));
        write_pending(run, buckets);
        ASSERT_EQ(dir.read("0L.WP"), c.fresh);
        operations = disk.operations();
        ASSERT_GE(operations, 4);  // at least open, write, close, rename
        continue;
      }
      bool stored = false;
      try {
        store_record(run, buckets, request(c.record));
        // From here on the change is counted and queued though not yet on disk, so the last checks
        // apply only when store_record itself threw.
        stored = true;
        write_pending(run, buckets);
        ADD_FAILURE() << "operation " << fail << " did not fail";
      } catch (const RunError& e) {
        EXPECT_EQ(e.number(), err::kDiskFull);
      }
      EXPECT_EQ(dir.read("0L.WP"), c.old ? c.old : "") << "failure at operation " << fail;
      EXPECT_EQ(dir.files(), files_before) << "failure at operation " << fail;
      if (!stored) {  // the bucket could not be read: nothing is counted or queued
        EXPECT_EQ(run.results.updated + run.results.added, 0);
        EXPECT_EQ(joined(run.queue.text), "");
      }
    }
  }
}

TEST(StoreRecord, FailedRenameLeavesTheOldBucket) {
  HostDir dir;
  const std::string old = crlf("C~N0CALL Q~N0BBS O~930601");
  dir.write("0L.WP", old);
  RealDisk real;
  // Fails every rename: the step between writing and putting in place.
  class NoRenameDisk : public ForwardingDisk {
   public:
    using ForwardingDisk::ForwardingDisk;
    // Writing the new content works and just the last step fails, so the old bucket must survive
    // and the finished work file must go.
    void rename(std::string_view, std::string_view) override { throw RunError(err::kPermissionDenied); }
  } disk(real);
  MemoryScreen screen;
  FixedClock clock("12:00:00", "01-01-1993");
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kKeldor, platform, "");
  run.config.wp_dir = dir.path() + "/";
  run.config.size_limit = 32000;
  BucketCache buckets;
  // The store succeeds because it changes nothing on disk yet; the failure comes when the pending
  // change is written.
  store_record(run, buckets, request("C~N0CALL Q~N0XBBS O~930602"));
  EXPECT_THROW(write_pending(run, buckets), RunError);
  EXPECT_EQ(dir.read("0L.WP"), old);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"0L.WP"});
}

}  // namespace
}  // namespace wp
