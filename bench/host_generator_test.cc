/*
 * Generates small hosts and reads their files back to check layout, counts and repeatability. The
 * GeneratedHost tests share one host, made once from seed 7, and compare what they count in its
 * files with the summary the generator returned; they only read, so their order does not matter.
 * The HostGenerator tests make hosts of their own, because they vary the file type, the seed or
 * the lookup size. Shares that depend on random draws are checked against loose bounds.
 */
#include "bench/host_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "testsupport/host_dir.h"

namespace wp::bench {
namespace {

using wp::testing::HostDir;

// Far below the default of 32000, which keeps the 360 buckets small. The database test also looks
// for this number as text in PARMS.BB, so both must change together.
constexpr long kLimit = 3000;

HostOptions small_host(uint64_t seed) {
  HostOptions options;
  options.seed = seed;
  options.lookup_bytes = 60000;  // room for every listed BBS
  options.messages = 300;
  options.update_lines = 300;
  options.size_limit = kLimit;
  return options;
}

// The lines of `text`, each of which must end with CR LF.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
    // EXPECT_NE records the failure and goes on. Without this break, npos + 2 would wrap to 1 and
    // the loop would start again near the beginning of the text.
    if (end == std::string::npos) break;
    // An empty line is kept as an empty string, so it still counts as a line.
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The bucket class of a call's second-to-last character, by the naming rule.
char class_of(char c) {
  if (c >= '0' && c <= '9') return '0';
  static const std::string groups[] = {"AB", "CDE", "FGH", "IJK", "LMN", "OPQ", "RST", "UVW", "XYZ"};
  // The position of the group gives the class: L is in "LMN" at i = 4, so its class is '5'.
  for (int i = 0; i < 9; ++i)
    if (groups[i].find(c) != std::string::npos) return static_cast<char>('1' + i);
  // No bucket name starts with this character, so a call that ends up here fails the comparison
  // with the name.
  return '?';
}

bool has_digit(const std::string& text) { return text.find_first_of("0123456789") != std::string::npos; }

class GeneratedHost : public ::testing::Test {
 protected:
  // The host is held in static members because gtest makes a new fixture object for each test,
  // while this runs once for the suite.
  static void SetUpTestSuite() {
    host_ = new HostDir;
    summary_ = generate_host(small_host(7), host_->path());
  }
  static void TearDownTestSuite() { delete host_; }

  static HostDir* host_;
  static HostSummary summary_;
};

HostDir* GeneratedHost::host_ = nullptr;
HostSummary GeneratedHost::summary_;

TEST_F(GeneratedHost, DatabaseHasEvery360BucketFilledByItsOwnCalls) {
  std::vector<std::string> names = host_->files(kWpDir);
  ASSERT_EQ(names.size(), 361u);  // and UPDATE.NOT
  EXPECT_EQ(summary_.buckets, 360);
  long over = 0;
  long records = 0;
  for (const std::string& name : names) {
    if (name == "UPDATE.NOT") continue;
    ASSERT_EQ(name.size(), 5u);
    ASSERT_EQ(name.substr(2), ".WP");
    std::string content = host_->read(std::string(kWpDir) + "/" + name);
    long size = static_cast<long>(content.size());
    // A bucket may pass the limit; one that does not must be at least half full, here 1500 bytes.
    if (size > kLimit)
      ++over;
    else
      EXPECT_GE(size, kLimit / 2) << name;
    for (const std::string& line : crlf_lines(content)) {
      ++records;
      ASSERT_EQ(line.rfind("C~", 0), 0u) << line;
      // Takes the text between "C~" and the first space. For "C~K1ABC " the space is at 7, which
      // gives the five characters K1ABC; its last character C and the class 1 of B mean that the
      // record belongs in 1C.WP.
      std::string call = line.substr(2, line.find(' ') - 2);
      ASSERT_GE(call.size(), 3u);
      EXPECT_TRUE(has_digit(call)) << line;
      EXPECT_EQ(call.back(), name[1]) << line;
      EXPECT_EQ(class_of(call[call.size() - 2]), name[0]) << line;
      EXPECT_NE(line.find(" Q~"), std::string::npos) << line;
      EXPECT_NE(line.find(" O~"), std::string::npos) << line;
    }
  }
  std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), 361u);
  EXPECT_EQ(over, summary_.buckets_over_limit);
  // Both kinds of bucket must occur: some over the limit, but fewer than 60 of the 360.
  EXPECT_GT(over, 0);
  EXPECT_LT(over, 60);
  EXPECT_EQ(records, summary_.records);
  EXPECT_NE(host_->read("PARMS.BB").find(";WP_FILE_SIZE = 3000\r\n"), std::string::npos);
}

TEST_F(GeneratedHost, KeldorInputHoldsBothLineForms) {
  long keyword = 0;
  long on = 0;
  long other = 0;
  for (const std::string& line : crlf_lines(host_->read("KELDOR.IN"))) {
    // Subject lines head the groups and are not among the 300 update lines, so they are left out
    // before the counting.
    if (line.rfind("WP Update from ", 0) == 0) continue;  // subject line
    if (line.find("Expires") != std::string::npos) {
      ++keyword;
      EXPECT_NE(line.find(" QTH "), std::string::npos) << line;
    } else if (line.rfind("On ", 0) == 0 && line.size() > 10 && line[5] != '/') {
      // A slashed date such as 93/06/01 has its first slash at index 5, which keeps that line out
      // of this branch.
      ++on;
      // The date at positions 4 to 9, the call from position 11.
      for (int i = 3; i < 9; ++i) EXPECT_TRUE(line[i] >= '0' && line[i] <= '9') << line;
      EXPECT_EQ(line[9], ' ') << line;
      EXPECT_TRUE(has_digit(line.substr(10, line.find_first_of("/ ", 10) - 10))) << line;
    } else {
      // Plain text, slashed dates and empty lines end up here. The other two junk forms look like
      // an Expires line or an On line and are counted with those.
      ++other;
    }
  }
  EXPECT_EQ(keyword + on + other, 300);
  EXPECT_EQ(summary_.update_lines, 300);
  // Each form is drawn for about half of the lines that are not junk, near 145 of 300, so a bound
  // of 100 leaves room for chance.
  EXPECT_GT(keyword, 100);
  EXPECT_GT(on, 100);
  EXPECT_LT(other, 30);

  std::vector<std::string> excluded = crlf_lines(host_->read(std::string(kWpDir) + "/UPDATE.NOT"));
  EXPECT_EQ(excluded.size(), 200u);
  for (const std::string& call : excluded) EXPECT_TRUE(has_digit(call)) << call;
}

TEST_F(GeneratedHost, LookupAndMessageFilesHaveTheirSizesAndLayout) {
  std::string lookup = host_->read(kLookupFile);
  EXPECT_GE(lookup.size(), 60000u);
  // The file may pass the requested size, but by less than 3000 bytes.
  EXPECT_LT(lookup.size(), 63000u);
  std::vector<std::string> lines = crlf_lines(lookup);
  EXPECT_EQ(static_cast<long>(lines.size()), summary_.lookup_lines);
  long with_route = 0;
  for (const std::string& line : lines) {
    EXPECT_TRUE(has_digit(line.substr(0, line.find_first_of(" .")))) << line;
    if (line.find('.') != std::string::npos) ++with_route;
  }
  // More than 80 of 100 lines must have a route, and the next check wants at least one line
  // without.
  EXPECT_GT(with_route, static_cast<long>(lines.size()) * 8 / 10);
  EXPECT_LT(with_route, static_cast<long>(lines.size()));

  std::string messages = host_->read(kMessageFile);
  ASSERT_EQ(messages.size(), 300u * 272u);
  long routed = 0;
  // The checks start at the second record, so 299 records are looked at. Record n begins at byte
  // (n - 1) * 272.
  for (size_t n = 2; n <= 300; ++n) {
    const unsigned char* record = reinterpret_cast<const unsigned char*>(messages.data()) + (n - 1) * 272;
    // The number is stored low byte first: record 300 has 44 and 1, and 44 + 256 is 300. The bytes
    // are read as unsigned so that values above 127 do not turn negative.
    EXPECT_EQ(record[0] | record[1] << 8, static_cast<int>(n));
    EXPECT_LE(record[60], 6);
    EXPECT_GE(record[67], 4);
    EXPECT_LE(record[67], 10);
    EXPECT_LE(record[78], 32);
    if (record[78] > 0) ++routed;
  }
  EXPECT_GT(routed, 150);
  EXPECT_LT(routed, 299);
  EXPECT_GT(summary_.message_calls, 100);
}

TEST(HostGenerator, FileTypeSPutsEveryClassInTheBucketsOfItsLastCharacter) {
  HostDir host;
  HostOptions options = small_host(7);
  options.file_type = 'S';
  HostSummary summary = generate_host(options, host.path());
  EXPECT_EQ(summary.buckets, 36);
  EXPECT_NE(host.read("PARMS.BB").find(";WP_FILE_TYPE = S\r\n"), std::string::npos);
  std::vector<std::string> names = host.files(kWpDir);
  ASSERT_EQ(names.size(), 37u);  // and UPDATE.NOT
  std::set<char> classes;
  for (const std::string& name : names) {
    if (name == "UPDATE.NOT") continue;
    // With file type S the first character of the name is fixed, so only the call's last character
    // chooses the bucket.
    ASSERT_EQ(name[0], '0') << name;
    for (const std::string& line : crlf_lines(host.read(std::string(kWpDir) + "/" + name))) {
      std::string call = line.substr(2, line.find(' ') - 2);
      EXPECT_EQ(call.back(), name[1]) << line;
      classes.insert(class_of(call[call.size() - 2]));
    }
  }
  // Calls of all ten classes must still occur, though the names no longer tell them apart.
  EXPECT_EQ(classes.size(), 10u);
}

TEST(HostGenerator, SameSeedSameBytesAndTheLookupSizeChangesOnlyTheLookupFile) {
  HostDir first, again, bigger;
  generate_host(small_host(11), first.path());
  generate_host(small_host(11), again.path());
  HostOptions bigger_options = small_host(11);
  bigger_options.lookup_bytes = 200000;
  generate_host(bigger_options, bigger.path());
  // One bucket, 5L.WP, stands for the database here.
  std::vector<std::string> names = {"PARMS.BB",
                                    "KELDOR.IN",
                                    kLookupFile,
                                    kMessageFile,
                                    std::string(kWpDir) + "/UPDATE.NOT",
                                    std::string(kWpDir) + "/5L.WP"};
  for (const std::string& name : names) {
    EXPECT_EQ(first.read(name), again.read(name)) << name;
    // Only the lookup file may differ, because it has its own stream and is written last.
    if (name != kLookupFile) {
      EXPECT_EQ(first.read(name), bigger.read(name)) << name;
    }
  }
  EXPECT_GE(bigger.read(kLookupFile).size(), 200000u);

  HostDir other;
  generate_host(small_host(12), other.path());
  // Without this check, a generator that ignored its seed would pass.
  EXPECT_NE(first.read("KELDOR.IN"), other.read("KELDOR.IN"));
}

}  // namespace
}  // namespace wp::bench
