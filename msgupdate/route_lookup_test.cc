#include "msgupdate/route_lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testsupport/forwarding_disk.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

constexpr const char* kPath = "C:\\BBS\\ROUTES.TXT";

RecordFields entry(std::string home, std::string call = "C~N0CALL") {
  RecordFields fields;
  fields.call = std::move(call);
  fields.home = std::move(home);
  fields.date = " O~930601";
  return fields;
}

// The home BBS field texts after a lookup of `homes` in a file of `content`.
std::vector<std::string> homes_after(const std::string& content, const std::vector<std::string>& homes) {
  MemoryDisk disk;
  disk.put(kPath, content);
  std::vector<RecordFields> table;
  for (const std::string& home : homes) table.push_back(entry(home));
  RouteLookup(disk, kPath).complete(table);
  std::vector<std::string> result;
  for (const RecordFields& fields : table) result.push_back(fields.home);
  return result;
}

std::string home_after(const std::string& content, const std::string& home) {
  return homes_after(content, {home}).front();
}

TEST(RouteLookup, CompletesTheHomeBbsFromItsLine) {
  struct {
    const char* file;
    const char* home;
    const char* expected;
  } cases[] = {
      {"n0bbs  .#nca.ca.usa.na\r\n", " Q~N0BBS", " Q~N0BBS.#NCA.CA.USA.NA"},
      // Only a to z change: not the bytes beside them, nor those above 127.
      {"n0bbs .#`az{@AZ[\xe1\xfa.q\r\n", " Q~N0BBS", " Q~N0BBS.#`AZ{@AZ[\xe1\xfa.Q"},
      {"N0BBS.#NCA.CA.USA.NA\r\n", " Q~N0BBS", " Q~N0BBS.#NCA.CA.USA.NA"},
      {"N0BBS .#NCA.CA comment text\r\n", " Q~N0BBS", " Q~N0BBS.#NCA.CA"},
      {"   N0BBS .#NCA\r\n", " Q~N0BBS", " Q~N0BBS.#NCA"},          // spaces before the call
      {"N0BBS\r\n", " Q~N0BBS", " Q~N0BBS"},                        // no "." part
      {"N0BBS ROUTE .#NCA\r\n", " Q~N0BBS", " Q~N0BBSROUTE.#NCA"},  // spaces dropped before "."
      {"N0BBS .#NCA\r\n", " Q~n0bbs", " Q~n0bbs"},                  // the chunk is upper case
      {"K0BBSX .#NCA\r\n", " Q~K0BBSX", " Q~K0BBSX.#NCA"},          // 6 characters
      {"K0BBSXY .#NCA\r\n", " Q~K0BBSXY", " Q~K0BBSXY"},            // 7: not looked up
      {"N0BBS .#NCA\r\n", " Q~ N0BBS", " Q~ N0BBS"},                // empty value
      {"N0BBS .#NCA\r\n", "", ""},                                  // no home BBS field
      // The route is cut at the end of the 60-character window.
      {"N0BBS .#A123456789.B123456789.C123456789.D123456789.E123456789.F123456789\r\n",
       " Q~N0BBS",
       " Q~N0BBS.#A123456789.B123456789.C123456789.D123456789.E1234567"},
  };
  for (const auto& c : cases) EXPECT_EQ(home_after(c.file, c.home), c.expected) << c.file;
}

TEST(RouteLookup, MatchesOnlyTheWholeCallAtTheStartOfALine) {
  const std::string file =
      "KN0BBS .#WRONG.ONE\r\n"
      "W1AW .#N0BBS.TWO\r\n"
      "N0BBSX .#LONGER\r\n"
      "N0BBS .#NCA.CA\r\n"
      "N0BBS .#LATER\r\n";
  EXPECT_EQ(home_after(file, " Q~N0BBS"), " Q~N0BBS.#NCA.CA");
  // A "." after the call ends it too.
  EXPECT_EQ(home_after("N0B.1.#X\r\nN0B .#Y\r\n", " Q~N0B.1"), " Q~N0B.1.#X");
  EXPECT_EQ(home_after("N0B.1.#X\r\nN0B .#Y\r\n", " Q~N0B"), " Q~N0B.1.#X");
  EXPECT_EQ(home_after("KN0BBS .#WRONG\r\n", " Q~N0BBS"), " Q~N0BBS");
}

TEST(RouteLookup, EndsTheRouteAtALineFeed) {
  EXPECT_EQ(home_after("N0BBS .#NCA\nN1BBS .#SCA\n", " Q~N0BBS"), " Q~N0BBS.#NCA");
  EXPECT_EQ(home_after("N0BBS .#NCA\nN1BBS .#SCA\n", " Q~N1BBS"), " Q~N1BBS.#SCA");
  EXPECT_EQ(home_after("N0BBS\nN1BBS .#SCA\n", " Q~N0BBS"), " Q~N0BBS");
}

TEST(RouteLookup, RewritesEveryEntryAndKeepsTheOtherFields) {
  MemoryDisk disk;
  disk.put(kPath, "N0BBS .#NCA\r\nN1BBS .#SCA\r\n");
  std::vector<RecordFields> table = {
      entry(" Q~N0BBS"), entry(" Q~N1BBS", "C~N1CALL"), entry(" Q~N0BBS", "C~N2CALL"), entry(" Q~N9BBS")};
  table[0].location = " L~Anytown";
  RouteLookup(disk, kPath).complete(table);
  EXPECT_EQ(record_text(table[0]), "C~N0CALL Q~N0BBS.#NCA O~930601 L~Anytown\r\n");
  EXPECT_EQ(record_text(table[1]), "C~N1CALL Q~N1BBS.#SCA O~930601\r\n");
  EXPECT_EQ(record_text(table[2]), "C~N2CALL Q~N0BBS.#NCA O~930601\r\n");
  EXPECT_EQ(record_text(table[3]), "C~N0CALL Q~N9BBS O~930601\r\n");
}

TEST(RouteLookup, TakesTheValueAfterTheFirstQTagOfTheRecord) {
  // A call sign holding "Q~" stands first in the record text.
  MemoryDisk disk;
  disk.put(kPath, "AB1 .#X\r\nN0BBS .#NCA\r\n");
  std::vector<RecordFields> table = {entry(" Q~N0BBS", "C~N0Q~AB1")};
  RouteLookup(disk, kPath).complete(table);
  EXPECT_EQ(table[0].call, "C~N0Q~AB1.#X");
  EXPECT_EQ(table[0].home, " Q~N0BBS");
}

TEST(RouteLookup, SearchesOnlyThroughTheLastLineFeedOfAChunk) {
  EXPECT_EQ(home_after("N1BBS .#SCA\r\nN0BBS .#NCA", " Q~N0BBS"), " Q~N0BBS");
  EXPECT_EQ(home_after("N0BBS .#NCA\r", " Q~N0BBS"), " Q~N0BBS");
  EXPECT_EQ(home_after("\x1A\r\n\r\n\tN0BBS .#NCA\r\n", " Q~N0BBS"), " Q~N0BBS.#NCA");
  EXPECT_EQ(home_after("\r\n\r\n\x1A", " Q~N0BBS"), " Q~N0BBS");
  EXPECT_EQ(home_after("", " Q~N0BBS"), " Q~N0BBS");
}

// `count` filler lines of exactly `width` bytes, CR LF included.
std::string filler(size_t count, size_t width = 100) {
  std::string line = "W0XYZ .#FILL" + std::string(width - 14, 'X') + "\r\n";
  std::string text;
  for (size_t i = 0; i < count; ++i) text += line;
  return text;
}

TEST(RouteLookup, FindsALineThatSpansTheChunkBoundaryInTheNextChunk) {
  std::string file = filler(299) + std::string(95, ' ') + "N0BBS .#NCA.CA\r\n";
  ASSERT_LT(file.find("N0BBS"), kLookupChunkSize);
  ASSERT_GT(file.find(".CA\r\n"), kLookupChunkSize);
  EXPECT_EQ(home_after(file, " Q~N0BBS"), " Q~N0BBS.#NCA.CA");
}

TEST(RouteLookup, LooksAgainInLaterChunksWhileTheValueStaysShort) {
  // The first chunk gives only "N0BBS" without route, the second the route.
  std::string file = "N0BBS\r\n" + filler(400) + "N0BBS .#NCA\r\n";
  EXPECT_EQ(home_after(file, " Q~N0BBS"), " Q~N0BBS.#NCA");
  // One found with its route is not rewritten by a later chunk.
  file = "N0BBS .#FIRST\r\n" + filler(400) + "N0BBS .#SECOND\r\n";
  EXPECT_EQ(home_after(file, " Q~N0BBS"), " Q~N0BBS.#FIRST");
}

TEST(RouteLookup, PassesOverAStretchWithoutLineFeed) {
  std::string file = std::string(kLookupChunkSize + 10, 'X') + "\r\nN0BBS .#NCA\r\n";
  EXPECT_EQ(home_after(file, " Q~N0BBS"), " Q~N0BBS.#NCA");
  file = std::string(kLookupChunkSize, 'X') + "N0BBS .#NCA\r\nN1BBS .#SCA\r\n";
  EXPECT_EQ(homes_after(file, {" Q~N1BBS"}).front(), " Q~N1BBS.#SCA");
}

// A disk that counts the bytes read from its files.
class CountingDisk : public ForwardingDisk {
 public:
  explicit CountingDisk(Disk& inner) : ForwardingDisk(inner) {}
  std::unique_ptr<ReadFile> open_read(std::string_view name) override {
    return std::make_unique<CountedFile>(ForwardingDisk::open_read(name), bytes_read);
  }
  uint64_t bytes_read = 0;

 private:
  class CountedFile : public ReadFile {
   public:
    CountedFile(std::unique_ptr<ReadFile> inner, uint64_t& count) : inner_(std::move(inner)), count_(count) {}
    uint64_t size() override { return inner_->size(); }
    size_t read_at(uint64_t offset, char* buffer, size_t count) override {
      size_t got = inner_->read_at(offset, buffer, count);
      count_ += got;
      return got;
    }

   private:
    std::unique_ptr<ReadFile> inner_;
    uint64_t& count_;
  };
};

TEST(RouteLookup, ReadsTheFileOnceForEveryTableOfARun) {
  // Seven chunks; the routes stand in the last, one BBS is only given twice
  // without route before its route in a later chunk, and one is missing.
  std::string file = filler(100) + "N5BBS\r\n" + filler(300) + "N5BBS\r\n" + filler(300);
  for (int i = 0; i < 5; ++i) file += "N" + std::to_string(i) + "BBS .#R" + std::to_string(i) + "\r\n";
  file += filler(1000) + "N5BBS .#LATE\r\n";
  MemoryDisk memory;
  memory.put(kPath, file);
  CountingDisk disk(memory);
  RouteLookup lookup(disk, kPath);
  // A chunk reads again what followed the last line feed of the one before.
  const uint64_t one_pass = disk.bytes_read;
  EXPECT_GE(one_pass, file.size());
  EXPECT_LT(one_pass, file.size() + 7 * 100);
  for (int table_number = 0; table_number < 50; ++table_number) {
    std::vector<RecordFields> table;
    for (int i = 0; i < 8; ++i)
      table.push_back(entry(" Q~N" + std::to_string((table_number + i) % 8) + "BBS"));
    lookup.complete(table);
    for (int i = 0; i < 8; ++i) {
      const int bbs = (table_number + i) % 8;
      const std::string home = " Q~N" + std::to_string(bbs) + "BBS";
      const std::string expected = bbs < 5    ? home + ".#R" + std::to_string(bbs)
                                   : bbs == 5 ? home + ".#LATE"
                                              : home;
      ASSERT_EQ(table[static_cast<size_t>(i)].home, expected) << table_number;
      ASSERT_EQ(table[static_cast<size_t>(i)].home, home_after(file, home)) << table_number;
    }
  }
  // Beyond the one pass, at most the route window of each value's places.
  EXPECT_LE(disk.bytes_read - one_pass, 8u * 3u * 60u);
}

// A disk that lets nothing be written: a read-only lookup file.
class ReadOnlyDisk : public MemoryDisk {
 public:
  std::unique_ptr<WriteFile> open_write(std::string_view, WriteMode) override {
    throw RunError(err::kPermissionDenied);
  }
};

TEST(RouteLookup, OnlyReadsTheFileAndCreatesAMissingOne) {
  ReadOnlyDisk read_only;
  read_only.put(kPath, "N0BBS .#NCA\r\n");
  std::vector<RecordFields> table = {entry(" Q~N0BBS")};
  RouteLookup(read_only, kPath).complete(table);
  EXPECT_EQ(table[0].home, " Q~N0BBS.#NCA");

  MemoryDisk disk;
  RouteLookup(disk, kPath).complete(table);
  EXPECT_TRUE(disk.exists(kPath));
  EXPECT_EQ(disk.get(kPath), "");
}

TEST(RouteLookup, WorkGrowsWithTheFileAndTheTableNotTheirProduct) {
  // 4 MB of lookup lines and a full table whose routes stand at the end.
  std::string file = filler(40000);
  std::vector<std::string> homes;
  for (int i = 0; i < 1998; ++i) {
    std::string call = "K" + std::to_string(i) + "B";
    file += call + " .#R" + std::to_string(i) + "\r\n";
    homes.push_back(" Q~" + call);
  }
  auto started = std::chrono::steady_clock::now();
  std::vector<std::string> result = homes_after(file, homes);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(result.front(), " Q~K0B.#R0");
  EXPECT_EQ(result.back(), " Q~K1997B.#R1997");
  // Chunks times entries times chunk size would take minutes.
  EXPECT_LT(took, std::chrono::seconds(5));
}

}  // namespace
}  // namespace wp
