/*
 * Keeps the excluded calls upper-cased in a set, with a bitset of hash marks in front of it.
 * add_line fills both and excludes asks the marks first: a clear mark proves the call absent,
 * while a set one may come from another call with the same hash, so the set decides. Both sides
 * must upper-case before hashing.
 */
#include "frame/exclusion.h"

#include <memory>

#include "frame/text.h"
#include "platform/fnv_hash.h"
#include "platform/line_reader.h"

namespace wp {

size_t ExclusionList::mark_of(std::string_view call) { return fnv_hash(call) % kMarks; }

void ExclusionList::add_line(std::string_view line) {
  std::string call = trim(upper(line));
  if (call.empty()) return;
  marks_.set(mark_of(call));
  calls_.insert(std::move(call));
}

bool ExclusionList::excludes(std::string_view call_field) const {
  // The length test also keeps substr(2) within the text.
  if (call_field.size() <= 3 || calls_.empty()) return false;
  std::string_view call = call_field.substr(2);
  call = call.substr(0, call.find_last_not_of(' ') + 1);  // npos + 1 leaves nothing
  // Upper-cased in place for a call of the usual length.
  char buffer[32];
  // Calls over 32 characters don't fit the buffer and go straight to the set.
  if (call.size() > sizeof buffer) return calls_.contains(upper(call));
  for (size_t i = 0; i < call.size(); ++i) buffer[i] = upper(call[i]);
  const std::string_view upper_call(buffer, call.size());
  return marks_.test(mark_of(upper_call)) && calls_.contains(std::string(upper_call));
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
