#include "wpdb/key_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace wp {
namespace {

// Texts of few characters, so that keys stand mid-line, overlap ("C~C~A "),
// run over line ends and lack a space after them.
std::string random_text(std::mt19937& random, size_t longest) {
  static constexpr char kAlphabet[] = {'C', '~', 'A', 'B', ' ', '\r', '\n'};
  std::string text(random() % (longest + 1), ' ');
  for (char& c : text) c = kAlphabet[random() % sizeof kAlphabet];
  return text;
}

TEST(KeyIndex, FindsWhatASearchOfTheWholeTextFindsThroughEveryChange) {
  const std::vector<std::string> keys = {"C~", "C~A", "C~AB", "C~B", "C~C~A", "C~A\r\nC~B", "C~BA~"};
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string text = random_text(random, 60);
    KeyIndex index;
    index.build(text);
    for (int change = 0; change < 30; ++change) {
      for (const std::string& key : keys) {
        ASSERT_EQ(index.find(text, key), text.find(key + " ")) << "key " << key << " in [" << text << "]";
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
      {"C~N0CA", text.find("C~N0CA here")},  // the first occurrence, inside a line
      {"C~N0C", std::string::npos},
      {"N0CALL", 2},  // not a record key: searched
  };
  for (const Case& c : cases) EXPECT_EQ(index.find(text, c.key), c.at) << c.key;
}

}  // namespace
}  // namespace wp
