/*
 * Reads and writes the two numbers that one run leaves for the next. Reading splits the file into
 * fields at commas and line ends and turns the first two into numbers, while writing puts one
 * number on each line and replaces the whole file, so what is written reads back as the same two
 * fields.
 */
#include "hdrupdate/last_seen.h"

#include <algorithm>
#include <vector>

#include "frame/number.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/line_reader.h"

namespace wp {

std::vector<std::string> last_seen_fields(ReadFile& file) {
  LineReader lines(file);
  std::vector<std::string> fields;
  // The count is tested between lines only, so a line "1,2,3" adds three fields and the resize
  // below cuts them to two. An empty line adds one empty field.
  while (fields.size() < 2 && !lines.at_end()) {
    std::string line = lines.read_line();
    for (size_t start = 0;;) {
      size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  fields.resize(std::min<size_t>(fields.size(), 2));
  return fields;
}

LastSeen read_last_seen(Disk& disk, std::string_view path) {
  // An append open creates a missing file and leaves an existing one alone.
  disk.open_write(path, WriteMode::kAppend)->close();
  auto file = disk.open_read(path);
  const std::vector<std::string> fields = last_seen_fields(*file);
  LastSeen values;
  if (fields.size() > 0) values.newest_message = read_number(fields[0]);
  if (fields.size() > 1) values.queue_length = read_number(fields[1]);
  return values;
}

void write_last_seen(Disk& disk, std::string_view path, const LastSeen& values) {
  const std::string line_break(kLineBreak);
  replace_file(
      disk,
      path,
      number_text(values.newest_message) + line_break + number_text(values.queue_length) + line_break);
}

}  // namespace wp
