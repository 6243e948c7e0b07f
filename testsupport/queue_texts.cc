/*
 * Generates random queue files and consolidates a text line by line, as a reference to compare
 * other results with. The generators draw only from the caller's random engine, so the caller's
 * seed governs what they produce.
 */
#include "testsupport/queue_texts.h"

#include <memory>
#include <vector>

#include "platform/line_reader.h"
#include "testsupport/memory_disk.h"

namespace wp::testing {

std::string joined(const BlockText& text) {
  std::string whole;
  for (const std::string& block : text.blocks()) whole += block;
  return whole;
}

std::string consolidated_by_line_reader(const std::string& text, const std::string& header) {
  MemoryDisk disk;
  disk.put("SOLVEN.OUT", text);
  std::unique_ptr<ReadFile> in = disk.open_read("SOLVEN.OUT");
  LineReader lines(*in);
  std::string out = header;
  long counter = 0;
  while (!lines.at_end()) {
    std::string line = lines.read_line();
    // Ten bytes are too few: "C~ABCDEFGH" is dropped and "C~ABCDEFGHI" is kept.
    if (line.size() > 10 && line.compare(0, 2, "C~") == 0) {
      out += line + "\r\n";
      counter += static_cast<long>(line.size());
    }
    // The counter leaves out line ends, and the record that reaches 2000 still belongs to the
    // message: records of 702 bytes close it after the third, at 2106. If that was the last
    // record, a message with only a header follows.
    if (counter >= 2000) {
      counter = 0;
      out += "/EX\r\n" + header;
    }
  }
  return out + "/EX\r\n";
}

std::string as_read(std::string text) {
  text = text.substr(0, text.find('\x1a'));
  const size_t last_line_end = text.find_last_of("\r\n");
  // "A\r\nB" becomes "A\r\n", and a text without any line end becomes empty.
  return text.substr(0, last_line_end == std::string::npos ? 0 : last_line_end + 1);
}

namespace {

const std::string& pick(const std::vector<std::string>& from, std::mt19937& random) {
  return from[random() % from.size()];
}

}  // namespace

std::string any_queue_line(std::mt19937& random) {
  static const std::vector<std::string> lines = {
      "C~W1OLD Q~W1BBS O~920101",
      "C~K2OLD Q~K2BBS.#WNY.NY.USA.NA O~930101 N~Ann",
      "C~SHORT",
      "C~ABCDEFGH",
      "C~ABCDEFGHI",
      "SP SOLVEN $ < N0SYSOP",
      "Wpage update",
      "/EX",
      "",
      "Q~N0BBS not a record",
      std::string(1500, 'L'),
      "C~" + std::string(700, 'x'),
      std::string("C~N0\0NUL Q~N0BBS", 17),
      std::string("\0", 1),
      "C~",
  };
  return pick(lines, random);
}

std::string any_line_end(std::mt19937& random) {
  // CR LF fills three of the seven places, which gives it its weight. The entry with a NUL byte
  // states its length, because a plain literal would end there.
  static const std::vector<std::string> ends = {
      "\r\n", "\r\n", "\r\n", "\r", "\n", "\n\r", std::string("\r\0\n", 3)};
  return pick(ends, random);
}

std::string any_queue_file(std::mt19937& random, int lines) {
  std::string text;
  // The count runs from 0 to `lines` inclusive, so `lines` must not be negative.
  const int count = static_cast<int>(random() % static_cast<unsigned>(lines + 1));
  for (int i = 0; i < count; ++i) text += any_queue_line(random) + any_line_end(random);
  if (random() % 4 == 0) text += any_queue_line(random);  // an unended last line
  // The added 1 allows a place after the last byte and avoids a division by zero when the text is
  // empty.
  if (random() % 8 == 0) text.insert(random() % (text.size() + 1), "\x1a");
  return text;
}

}  // namespace wp::testing
