/*
 * Table-driven checks of how the program prints and reads host numbers. Each test walks a table
 * and puts the row at fault into the failure message; a failed expectation does not end the loop,
 * so the remaining rows still run. Results are compared exactly, with no tolerance, so a value off
 * by one single-precision step counts as wrong.
 */
#include "frame/number.h"

#include <cfloat>

#include <gtest/gtest.h>

namespace wp {
namespace {

// Some rows sit around the switch to exponent form: 9999999 still prints whole while 10000000
// becomes 1E+07, and .01 stays fixed while 0.0123456789, which would need eight decimals, becomes
// 1.234568E-02.
TEST(NumberText, FollowsTheHostPrintRule) {
  struct Case {
    HostNumber value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {53, " 53"},
      {-7, "-7"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {1.5f, " 1.5"},
      {1234.5f, " 1234.5"},
      {0.01f, " .01"},
      {1.0f / 3, " .3333333"},
      {0.0123456789f, " 1.234568E-02"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {32000, " 32000"},
      {65535, " 65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
  EXPECT_EQ(printed_number(2), " 2 ");
}

// Leading zeros in an exponent are harmless, so 9E0601 means 9 times ten to the 601st and is held
// at FLT_MAX.
TEST(ReadNumber, FollowsTheHostReadingRule) {
  struct Case {
    const char* text;
    HostNumber value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"32000", 32000},
      {"  \t\r\n 12", 12},
      {"1 2 3", 123},  // blanks are skipped even between digits
      {"1\t5", 15},
      {"-12", -12},
      {"+7", 7},
      {"1500 A", 1500},
      {"12abc", 12},
      {"1.5", 1.5f},
      {".5", 0.5f},
      {"1E3", 1000},
      {"1D3", 1000},
      {"2.5E-1", 0.25f},
      {"2.5e-1", 2.5f},  // the letters E and D are upper case only
      {"9e0601", 9},
      {"9d0601", 9},
      {"1E", 1},
      {"&HFF", 255},
      {"&HFFFF", 65535},
      {"&O17", 15},
      {"&H1f", 31},  // hex digits in either case
      {"&hFF", 0},   // the letters H and O are upper case only
      {"&h1F", 0},
      {"&o17", 0},
      {"&00777", 0},  // "&" without H or O begins no number
      {"&17", 0},
      {"9E0601", FLT_MAX},
      {"-9E99", -FLT_MAX},
      {"99999999999999999999999999999999999999999", FLT_MAX},
      {"1E-99", 0},
      {"-", 0},
      {".", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(read_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(IsNumberText, ANumberThatReadingTakesToTheEnd) {
  // "1E" passes because an exponent letter without digits is still taken as part of the number.
  for (const char* text : {"12", " 12 ", "1 2", "-1.5", ".5", "1E3", "1E", "&HFF", "&O17", "12\r\n"})
    EXPECT_TRUE(is_number_text(text)) << '"' << text << '"';
  for (const char* text : {"", " ", "-", ".", "12x", "1e3", "&H", "&hFF", "&17", "1,2", "1.2.3"})
    EXPECT_FALSE(is_number_text(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace wp
