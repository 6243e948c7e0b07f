/*
 * Pins down the text functions by literal cases: positions count from 1, reads past the end are
 * cut short, and a bad argument raises a RunError whose number error_of hands back for comparison.
 */
#include "frame/text.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"

namespace wp {
namespace {

// Gives 0 when nothing is thrown; an exception of another type passes through to the test
// framework.
int error_of(void (*operation)()) {
  try {
    operation();
  } catch (const RunError& error) {
    return error.number();
  }
  return 0;
}

TEST(Text, SubstringsAreOneBasedAndCut) {
  EXPECT_EQ(mid("C~N0CALL", 3), "N0CALL");
  EXPECT_EQ(mid("C~N0CALL", 3, 2), "N0");
  EXPECT_EQ(mid("abc", 3, 99), "c");
  EXPECT_EQ(mid("abc", 4), "");
  EXPECT_EQ(mid("abc", 9, 1), "");
  EXPECT_EQ(mid("abc", 1, 0), "");
  EXPECT_EQ(left("abc", 5), "abc");
  EXPECT_EQ(right("abc", 2), "bc");
  EXPECT_EQ(right("abc", 9), "abc");
}

TEST(Text, OutOfRangeArgumentsFailWithFive) {
  EXPECT_EQ(error_of([] { mid("abc", 0); }), 5);
  EXPECT_EQ(error_of([] { mid("abc", 1, -2); }), 5);
  EXPECT_EQ(error_of([] { mid("abc", 1, -1); }), 5);
  EXPECT_EQ(error_of([] { left("abc", -1); }), 5);
  EXPECT_EQ(error_of([] { find_text("abc", "b", 0); }), 5);
}

TEST(Text, SearchFindsTheFirstExactOccurrence) {
  EXPECT_EQ(find_text("UPDATE update", "update"), 8);
  // The result counts from the start of the text, not from the starting position 3.
  EXPECT_EQ(find_text("abcabc", "bc", 3), 5);
  EXPECT_EQ(find_text("abc", "x"), 0);
  EXPECT_EQ(find_text("abc", "a", 4), 0);
  EXPECT_EQ(find_text("", "a"), 0);
}

TEST(Text, UpperCaseAndTrimTouchOnlyTheirCharacters) {
  EXPECT_EQ(upper("n0call/\xe4z"), "N0CALL/\xe4Z");
  // Only spaces are trimmed, so the tab stops the cut.
  EXPECT_EQ(trim("  a b \t "), "a b \t");
  EXPECT_EQ(trim_left("\t a"), "\t a");
  EXPECT_EQ(trim_right("a  "), "a");
  EXPECT_EQ(trim("   "), "");
}

}  // namespace
}  // namespace wp
