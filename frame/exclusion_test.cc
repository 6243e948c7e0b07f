#include "frame/exclusion.h"

#include <gtest/gtest.h>

#include "testsupport/memory_disk.h"

namespace wp {
namespace {

TEST(ExclusionList, WholeCallsWithoutRegardToCase) {
  MemoryDisk disk;
  disk.put("C:\\WP\\UPDATE.NOT",
           "K0ABC\r\n"
           "  n0call  \r\n"
           "\r\n"
           "   \r\n"
           "W1AW\n"  // a line ended by LF alone
           "\tK0TAB\r\n"
           "AB\r\n"
           "A\r\n"
           "N0 SP\r\n"
           "A-CALL-LONGER-THAN-ANY-CALL-SIGN-IS\r\n"
           "LAST");  // the last line without line end
  ExclusionList list = read_exclusion_list(disk, "C:\\WP\\");
  struct Case {
    const char* call_field;
    bool excluded;
  } cases[] = {
      {"C~K0ABC", true},
      {"C~k0abc", true},  // a to z upper-cased
      {"C~K0AB", false},  // no substring matches
      {"C~K0ABCD", false},
      {"C~0ABC", false},
      {"C~N0CALL", true},     // the line's spaces removed
      {"C~N0CALL   ", true},  // the call's trailing spaces removed
      {"C~ N0CALL", false},   // but not its leading ones
      {"C~W1AW", true},
      {"C~K0TAB", false},  // a tab is no space
      {"C~\tK0TAB", true},
      {"C~AB", true},
      {"C~A", false},  // three characters or less: never excluded
      {"C~", false},
      {"C~  ", false},  // empty and blank lines exclude nothing
      {"C~    ", false},
      {"C~N0 SP", true},
      {"C~N0", false},
      {"C~LAST", true},
      {"C~???????", false},
      {"C~a-call-longer-than-any-call-sign-is ", true},  // longer calls are compared too
      {"C~a-call-longer-than-any-call-sign-i", false},
  };
  for (const Case& c : cases) EXPECT_EQ(list.excludes(c.call_field), c.excluded) << c.call_field;
}

TEST(ExclusionList, MissingFileExcludesNothing) {
  MemoryDisk disk;
  ExclusionList list = read_exclusion_list(disk, "");
  for (const char* call : {"C~???????", "C~??", "C~N0CALL", "C~"}) EXPECT_FALSE(list.excludes(call)) << call;
}

TEST(ExclusionList, ReadToItsEnd) {
  // 30 lines of 10 characters: all of them are read, not only the first 22.
  MemoryDisk disk;
  std::string text;
  for (int i = 0; i < 30; ++i) text += "K0CALL" + std::to_string(1000 + i) + "\r\n";
  disk.put("UPDATE.NOT", text);
  ExclusionList list = read_exclusion_list(disk, "");
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(list.excludes("C~K0CALL" + std::to_string(1000 + i))) << i;
  EXPECT_FALSE(list.excludes("C~K0CALL1030"));
}

TEST(ExclusionList, AddLineRules) {
  struct Case {
    const char* line;
    const char* call_field;
    bool excluded;
  } cases[] = {
      {"k0abc", "C~K0ABC", true},
      {" K0ABC ", "C~k0Abc", true},
      {"K0ABC", "C~K0ABC ", true},
      {"", "C~  ", false},
      {"K0\xe4", "C~K0\xe4", true},
      {"K0\xe4", "C~K0\xc4", false},
  };
  for (const Case& c : cases) {
    ExclusionList list;
    list.add_line(c.line);
    EXPECT_EQ(list.excludes(c.call_field), c.excluded) << c.line << " / " << c.call_field;
  }
}

}  // namespace
}  // namespace wp
