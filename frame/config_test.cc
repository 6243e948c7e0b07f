/*
 * Feeds short PARMS.BB texts from an in-memory disk to read_config and checks the fields of the
 * Config it returns. The key sets of keldor and mirtas come from traits_of, so the tests depend on
 * the keys and stop counts set there. The tests go from whole files to stopping, value cutting,
 * the size limit and a missing file; the last one checks error_text, which does not use the
 * configuration.
 */
#include "frame/config.h"

#include <gtest/gtest.h>

#include "frame/error_table.h"
#include "frame/program.h"
#include "platform/run_error.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

const ConfigKeys& kKeldorKeys = traits_of(Program::kKeldor).config_keys;
const ConfigKeys& kMirtasKeys = traits_of(Program::kMirtas).config_keys;

Config read_from(const ConfigKeys& keys, const std::string& parms) {
  MemoryDisk disk;
  disk.put("PARMS.BB", parms);
  return read_config(disk, keys);
}

TEST(Config, ReadsTheHostKeys) {
  // Keldor stops at four counted keys. Three of them stand at the end here, so the lines in
  // between are read before the count is full.
  Config config = read_from(kKeldorKeys,
                            "; comment\r\n"
                            "  bb_sign = n0sys  \r\n"
                            ";DARVIK_DIR=c:\\bbs\\wp\\\r\n"
                            ";WP_FILE_SIZE=20000\r\n"
                            ";WP_FILE_TYPE= large\r\n"
                            "TEMP_DIR=d:\\tmp\\\r\n"
                            "H_LOOKUP_FILE=c:\\bbs\\hroutes.dat\r\n"
                            "MSG_FILE=c:\\bbs\\msgs.dat\r\n"
                            "MSG_DIR=c:\\bbs\\msgs\\\r\n");
  EXPECT_EQ(config.bb_sign, "N0SYS");
  EXPECT_EQ(config.wp_dir, "C:\\BBS\\WP\\");
  EXPECT_EQ(config.size_limit, 20000);
  // The space after the "=" is dropped first, then one letter of "LARGE" is kept.
  EXPECT_EQ(config.file_type, "L");
  EXPECT_EQ(config.temp_dir, "D:\\TMP\\");
  EXPECT_EQ(config.lookup_file, "C:\\BBS\\HROUTES.DAT");
  EXPECT_EQ(config.msg_file, "C:\\BBS\\MSGS.DAT");
  EXPECT_EQ(config.msg_dir, "C:\\BBS\\MSGS\\");
}

TEST(Config, StopsAtTheCountedKeys) {
  // Four counted keys above the WP directory: keldor never sees it.
  std::string parms = "BB_SIGN=A\nH_LOOKUP_FILE=B\nMSG_FILE=C\nMSG_DIR=D\n;DARVIK_DIR=WP\\\n";
  EXPECT_EQ(read_from(kKeldorKeys, parms).wp_dir, "");
  // Mirtas stops after BB_SIGN and MSG_FILE.
  EXPECT_EQ(read_from(kMirtasKeys, parms).wp_dir, "");
  // Mirtas does not read MSG_DIR, so after two lines only BB_SIGN has counted and the directory
  // line is still reached.
  EXPECT_EQ(read_from(kMirtasKeys, "BB_SIGN=A\nMSG_DIR=X\n;DARVIK_DIR=WP\\\nMSG_FILE=C\n").wp_dir, "WP\\");
  // A counted key twice counts twice.
  Config twice = read_from(kMirtasKeys, "BB_SIGN=A\nBB_SIGN=B\nMSG_FILE=C\n");
  // The second BB_SIGN overwrites "A" and brings the count to two, so the MSG_FILE line is not
  // read.
  EXPECT_EQ(twice.bb_sign, "B");
  EXPECT_EQ(twice.msg_file, "");
  // Mirtas does not know keldor's keys.
  EXPECT_EQ(read_from(kMirtasKeys, "TEMP_DIR=T\n").temp_dir, "");
}

TEST(Config, AKeySetOfItsOwnReadsOnlyItsKeysAndStopsAtItsCount) {
  const ConfigKeys keys{{ConfigKey::kWpDir, ConfigKey::kBbSign, ConfigKey::kMsgDir}, 1};
  const std::string parms = "TEMP_DIR=T\nMSG_FILE=F\n;DARVIK_DIR=WP\\\nBB_SIGN=A\nMSG_DIR=D\n";
  // TEMP_DIR and MSG_FILE are passed over, ;DARVIK_DIR is stored without counting, and BB_SIGN
  // brings the count to 1.
  Config config = read_from(keys, parms);
  EXPECT_EQ(config.temp_dir, "");
  EXPECT_EQ(config.msg_file, "");  // a counted key that is not read does not count either
  EXPECT_EQ(config.wp_dir, "WP\\");
  EXPECT_EQ(config.bb_sign, "A");
  EXPECT_EQ(config.msg_dir, "");  // reading stopped at BB_SIGN
  // With a count of 2, reading goes on past BB_SIGN and takes MSG_DIR as the second.
  EXPECT_EQ(read_from(ConfigKeys{{ConfigKey::kBbSign, ConfigKey::kMsgDir}, 2}, parms).msg_dir, "D");
}

TEST(Config, ValueRules) {
  // The member pointer picks the one field a row checks. A null expected text stands for 58 times
  // "X": two spaces and 58 letters fill the 60 characters, so "yz" is cut off.
  struct Case {
    std::string parms;
    std::string Config::*field;
    const char* expected;
  } cases[] = {
      {"BB_SIGNATURE=n0sys", &Config::bb_sign, "N0SYS"},  // prefix matching
      {"MSG_DIRECTORY=x", &Config::msg_dir, "X"},
      {"TEMP_DIRS=x", &Config::temp_dir, "X"},
      {";BB_SIGN=n0sys", &Config::bb_sign, ""},   // commented out
      {"\tBB_SIGN=n0sys", &Config::bb_sign, ""},  // a tab is no leading space
      {"BB_SIGN", &Config::bb_sign, "BB_SIGN"},   // no "=": the line itself
      {"BB_SIGN=  " + std::string(58, 'x') + "yz", &Config::bb_sign, nullptr},
      {";WP_FILE_TYPE=", &Config::file_type, ""},
      {";WP_FILE_TYPE=  lx", &Config::file_type, "L"},
      {";WP_FILE_TYPE=s", &Config::file_type, "S"},
      {";WP_FILE_TYPE", &Config::file_type, ";"},
      {"", &Config::file_type, "S"},
  };
  for (const Case& c : cases) {
    // Uses keldor's keys because some rows need TEMP_DIR and MSG_DIR, which mirtas does not read.
    Config config = read_from(kKeldorKeys, c.parms);
    // Spaces after "=" count toward the 60 characters.
    std::string expected = c.expected ? c.expected : std::string(58, 'X');
    EXPECT_EQ(config.*c.field, expected) << c.parms;
  }
}

TEST(Config, SizeLimitDefaultAndCeiling) {
  // The limit is the one after the default is applied. "abc" and an empty value read as 0 and so
  // become 32000, as does an empty file, which leaves the field at 0. " 1 2" gives 12 because
  // blanks between digits are passed over.
  struct Case {
    const char* line;
    HostNumber limit;
  } cases[] = {
      {";WP_FILE_SIZE=", 32000},
      {";WP_FILE_SIZE=abc", 32000},
      {";WP_FILE_SIZE=0", 32000},
      {";WP_FILE_SIZE=40000", 32000},
      {";WP_FILE_SIZE=-5", -5},
      {";WP_FILE_SIZE=1", 1},
      {";WP_FILE_SIZE= 1 2", 12},
      {"", 32000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(apply_size_limit_default(read_from(kMirtasKeys, c.line).size_limit), c.limit) << c.line;
}

TEST(Config, MissingFileIsNotFound) {
  MemoryDisk disk;
  // Caught by hand so that the error number can be checked; FAIL() reports a call that returns
  // without throwing.
  try {
    read_config(disk, kKeldorKeys);
    FAIL();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 53);
  }
}

TEST(ErrorTable, TextsByNumber) {
  EXPECT_EQ(error_text(53, "PARMS.BB"), "File NOT found   { PARMS.BB }");
  EXPECT_EQ(error_text(52, "x"), "Bad file name or number");
  EXPECT_EQ(error_text(88, ""), "Database needs repair");
  // 20 falls into a gap between the numbers of the table, while 999 lies beyond its end; both give
  // an empty text.
  EXPECT_EQ(error_text(20, ""), "");
  EXPECT_EQ(error_text(999, ""), "");
}

}  // namespace
}  // namespace wp
