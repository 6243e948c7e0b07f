/*
 * Holds the calls of UPDATE.NOT trimmed and upper-cased in a hash set, and upper-cases a call
 * before looking it up.
 */
#include "frame/exclusion.h"

#include <memory>

#include "frame/text.h"
#include "platform/line_reader.h"

namespace wp {

void ExclusionList::add_line(std::string_view line) {
  std::string call = trim(upper(line));
  // Keeps the empty text out of the set, so a field with only spaces after "C~" matches nothing.
  if (!call.empty()) calls_.insert(std::move(call));
}

bool ExclusionList::excludes(std::string_view call_field) const {
  if (call_field.size() <= 3 || calls_.empty()) return false;
  // The length check above keeps this in range; the two characters dropped are not compared.
  std::string_view call = call_field.substr(2);
  call = call.substr(0, call.find_last_not_of(' ') + 1);  // npos + 1 leaves nothing
  return calls_.contains(upper(call));
}

ExclusionList read_exclusion_list(Disk& disk, std::string_view wp_dir) {
  ExclusionList list;
  std::string path = std::string(wp_dir) + "UPDATE.NOT";
  if (!disk.exists(path)) return list;
  std::unique_ptr<ReadFile> file = disk.open_read(path);
  LineReader lines(*file);
  while (!lines.at_end()) list.add_line(lines.read_line());
  return list;
}

}  // namespace wp
