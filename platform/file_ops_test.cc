/*
 * Checks that temporary names are built with this process's id, and that names with and without an
 * id are recognised and traced back to the file they stood beside.
 */
#include "platform/file_ops.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace wp {
namespace {

TEST(TemporaryNames, CarryTheProcessIdAndAreRecognisedInBothNamings) {
  const std::string mine = temporary_name_for("WP\\0A.WP");
  // The directory part passes through unchanged; only the end is added.
  EXPECT_EQ(mine, "WP\\0A.WP." + std::to_string(getpid()) + ".new");
  EXPECT_TRUE(is_temporary_name(temporary_name_for("0A.WP")));
  const struct {
    const char* name;
    bool temporary;
  } cases[] = {
      // another process's, and one as earlier versions named them
      {"0A.WP.4711.new", true},
      {"0A.WP.new", true},
      {"LAST.WPH.1.new", true},
      {"x.new", true},
      {"0A.WP", false},
      // the programs write ".new" only
      {"0A.WP.NEW", false},
      {"0A.WP.new.old", false},
      {".new", false},
      {"..new", false},
      {"new", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_temporary_name(c.name), c.temporary) << c.name;
  EXPECT_EQ(replaced_name_of_temporary("0A.WP.4711.new"), "0A.WP");
  EXPECT_EQ(replaced_name_of_temporary("0A.WP.new"), "0A.WP");
  EXPECT_EQ(replaced_name_of_temporary("LAST.WPH.1.new"), "LAST.WPH");
  // The stem "7" has no dot before its digits, so they are the file's own name and not a process
  // id.
  EXPECT_EQ(replaced_name_of_temporary("7.new"), "7");
  EXPECT_EQ(replaced_name_of_temporary("0A.WP"), std::nullopt);
}

}  // namespace
}  // namespace wp
