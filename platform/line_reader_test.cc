/*
 * Checks how text is cut into lines at the different line ends, across block borders and at the
 * end of the file. Files are held in a MemoryDisk.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/run_error.h"
#include "testsupport/memory_disk.h"

namespace wp {
namespace {

std::vector<std::string> lines_of(const std::string& content) {
  MemoryDisk disk;
  disk.put("F", content);
  auto file = disk.open_read("F");
  LineReader reader(*file);
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line());
  return lines;
}

TEST(LineReader, LineEnds) {
  using Lines = std::vector<std::string>;
  // The NUL case passes its length, 5, since a plain literal would stop at the NUL; the literal
  // after \x1a is split so that "c" is not read as another hex digit.
  struct Case {
    std::string content;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},  // LF-only files written on Linux
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {std::string("a\0b\r\n", 5), {"ab"}},
      {"a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"\x1a", {}},
      {"last", {"last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.content), c.lines) << c.content;
}

TEST(LineReader, LongLinesAcrossBlocks) {
  // Longer than three blocks of 65536 bytes (196608), so the line is pieced together from four
  // reads.
  std::string big(200000, 'x');
  EXPECT_EQ(lines_of(big + "\r\n" + "y"), (std::vector<std::string>{big, "y"}));
}

TEST(LineReader, ReadPastTheEndFails) {
  MemoryDisk disk;
  disk.put("F", "a");
  auto file = disk.open_read("F");
  LineReader reader(*file);
  reader.read_line();
  try {
    reader.read_line();
    // Reached only when the second read throws nothing.
    FAIL();
  } catch (const RunError& error) {
    EXPECT_EQ(error.number(), 62);
  }
}

}  // namespace
}  // namespace wp
