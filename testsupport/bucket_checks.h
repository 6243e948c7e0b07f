#pragma once

#include <set>
#include <string>
#include <vector>

namespace wp::testing {

/// True when `text` is a sequence of WP records: lines that begin with "C~",
/// hold no other CR or LF and end with CR LF.
bool whole_records(const std::string& text);

/// The lines of a bucket text without their CR LF.
std::vector<std::string> record_lines(const std::string& text);

/// The key of a record line: the text before its first space.
inline std::string key_of_line(const std::string& line) { return line.substr(0, line.find(' ')); }

/// The keys of the lines of a bucket text.
std::set<std::string> record_keys(const std::string& text);

}  // namespace wp::testing
