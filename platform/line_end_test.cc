#include "platform/line_end.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace wp {
namespace {

TEST(LineEnd, SearchAndWalkFindWhatASearchForEitherByteFinds) {
  // Long texts cross the windows the search works in; lines end in CR LF,
  // CR alone or LF alone, and some texts hold only one of the two.
  const std::string alphabets[] = {"ab \r\n", "ab\r", "ab\n", "abcdefghij"};
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    const std::string& alphabet = alphabets[round % 4];
    std::string text(random() % 1200, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    if (round % 4 == 3 && !text.empty()) text[random() % text.size()] = round % 8 == 3 ? '\r' : '\n';
    LineEndWalk walk(text);
    for (size_t from = 0; from <= text.size() + 1; from += random() % 3) {
      ASSERT_EQ(find_line_end(text, from), text.find_first_of("\r\n", from)) << "from " << from;
      ASSERT_EQ(walk.next(from), text.find_first_of("\r\n", from)) << "walk from " << from;
    }
  }
}

}  // namespace
}  // namespace wp
