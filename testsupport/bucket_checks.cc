/*
 * Checks and splits bucket texts at CR LF for tests; the key set is built from the split lines, so
 * repeated keys count once.
 */
#include "testsupport/bucket_checks.h"

#include <algorithm>

namespace wp::testing {

bool whole_records(const std::string& text) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos || text.compare(start, 2, "C~") != 0) return false;
    // The line ends at its first CR LF, so this finds a lone CR or LF inside it.
    if (text.substr(start, end - start).find_first_of("\r\n") != std::string::npos) return false;
    start = end + 2;
  }
  return true;
}

std::vector<std::string> record_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    // A last line without CR LF runs to the end of the text; start then passes the size and the
    // loop stops.
    size_t end = std::min(text.find("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::set<std::string> record_keys(const std::string& text) {
  std::set<std::string> keys;
  for (const std::string& line : record_lines(text)) keys.insert(key_of_line(line));
  return keys;
}

}  // namespace wp::testing
