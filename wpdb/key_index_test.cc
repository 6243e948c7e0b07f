#include "wpdb/key_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace wp {
namespace {

// Texts of few characters, so that keys stand mid-line, overlap ("C~C~A "),
// run over line ends and lack a space after them.

// The first `key` + " " at the start of a line of `text`, by plain search.
size_t find_at_line_start(const std::string& text, const std::string& key) {
  const std::string wanted = key + " ";
  for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1))
    if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') return at;
  return std::string::npos;
}
std::string random_text(std::mt19937& random, size_t longest) {
  static constexpr char kAlphabet[] = {'C', '~', 'A', 'B', ' ', '\r', '\n'};
  std::string text(random() % (longest + 1), ' ');
  for (char& c : text) c = kAlphabet[random() % sizeof kAlphabet];
  return text;
}

TEST(KeyIndex, FindsWhatASearchOfTheLineStartsFindsThroughEveryChange) {
  const std::vector<std::string> keys = {"C~", "C~A", "C~AB", "C~B", "C~C~A", "C~A\r\nC~B", "C~BA~"};
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string text = random_text(random, 60);
    KeyIndex index;
    index.build(text);
    for (int change = 0; change < 30; ++change) {
      for (const std::string& key : keys) {
        ASSERT_EQ(index.find(text, key), find_at_line_start(text, key))
            << "key " << key << " in [" << text << "]";
      }
      size_t at = random() % (text.size() + 1);
      size_t removed = random() % (text.size() - at + 1);
      std::string inserted = random_text(random, 12);
      text.replace(at, removed, inserted);
      index.replaced(text, at, removed, inserted.size());
    }
  }
}

TEST(KeyIndex, FindsRecordKeysInABucket) {
  const std::string text =
      "C~N0CALL Q~N0BBS O~930601\r\nC~N0CAL Q~X\r\nC~K1AB Q~Y L~C~N0CA here\r\nC~N0CA Q~Z\r\n";
  KeyIndex index;
  index.build(text);
  struct Case {
    const char* key;
    size_t at;
  } cases[] = {
      {"C~N0CALL", 0},
      {"C~N0CAL", text.find("C~N0CAL Q~X")},
      {"C~N0CA", text.find("C~N0CA Q~Z")},  // not the one inside K1AB's location
      {"C~N0C", std::string::npos},
      {"N0CALL", std::string::npos},  // not a record key: searched, but only at line starts
      {"C~K1AB Q~Y", text.find("C~K1AB")},
  };
  for (const Case& c : cases) EXPECT_EQ(index.find(text, c.key), c.at) << c.key;
}

}  // namespace
}  // namespace wp
