/*
 * Pins the exact text of the call lists: where the line breaks fall, that marks and calls go in
 * unchanged, and what the closing break adds.
 */
#include "frame/summary.h"

#include <gtest/gtest.h>

#include <string>
#include "testsupport/memory_disk.h"
#include "testsupport/memory_screen.h"
namespace wp {
namespace {

TEST(CallList, CrLfAfterEveryTenthItem) {
  struct Case {
    int items;
    std::string text;
  } cases[] = {
      {0, ""},
      {1, " :C1"},
      {9, " :C1 :C2 :C3 :C4 :C5 :C6 :C7 :C8 :C9"},
      {10, " :C1 :C2 :C3 :C4 :C5 :C6 :C7 :C8 :C9 :C10\r\n"},
      {11, " :C1 :C2 :C3 :C4 :C5 :C6 :C7 :C8 :C9 :C10\r\n :C11"},
      {20,
       " :C1 :C2 :C3 :C4 :C5 :C6 :C7 :C8 :C9 :C10\r\n"
       " :C11 :C12 :C13 :C14 :C15 :C16 :C17 :C18 :C19 :C20\r\n"},
  };
  for (const Case& c : cases) {
    CallList list;
    // Each list starts empty and takes C1, C2 and so on; with 20 items the breaks follow C10 and
    // C20.
    for (int i = 1; i <= c.items; ++i) add_to_call_list(list, " :", "C" + std::to_string(i));
    EXPECT_EQ(list.text, c.text) << c.items;
    EXPECT_EQ(list.items, c.items);
  }
}

TEST(CallList, MarkAndCallAsGiven) {
  CallList list;
  add_to_call_list(list, " *", "n0call");
  // An empty call still counts as an item and leaves its mark.
  add_to_call_list(list, " :", "");
  EXPECT_EQ(list.text, " *n0call :");
}

TEST(CallList, ItsLinesEndWithALineBreakOfTheirOwn) {
  CallList list;
  // Even an empty list prints one line break.
  EXPECT_EQ(call_list_lines(list), "\r\n");
  for (int i = 0; i < 10; ++i) add_to_call_list(list, " :", "C");
  // A full tenth line is followed by an empty one.
  EXPECT_EQ(call_list_lines(list), " :C :C :C :C :C :C :C :C :C :C\r\n\r\n");
}

}  // namespace
}  // namespace wp
