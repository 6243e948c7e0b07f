#include "platform/file_ops.h"

#include <vector>

#include "platform/run_error.h"

namespace wp {

namespace {
constexpr size_t kBlock = 1 << 16;
}

std::string read_whole_file(Disk& disk, std::string_view name) {
  auto file = disk.open_read(name);
  std::string content;
  content.resize(static_cast<size_t>(file->size()));
  size_t have = 0;
  while (have < content.size()) {
    size_t got = file->read_at(have, content.data() + have, content.size() - have);
    if (got == 0) break;
    have += got;
  }
  content.resize(have);
  return content;
}

std::string temporary_name_for(std::string_view name) { return std::string(name) + ".new"; }

namespace {

// Writes through `fill` into a temporary beside `target`, then renames it
// over `target`; cleans up the temporary on any failure.
template <typename Fill>
void write_through_temporary(Disk& disk, std::string_view target, Fill fill) {
  std::string temp = temporary_name_for(target);
  try {
    auto out = disk.open_write(temp, WriteMode::kCreate);
    fill(*out);
    out->close();
    disk.rename(temp, target);
  } catch (...) {
    try {
      if (disk.exists(temp)) disk.remove(temp);
    } catch (const RunError&) {
      // The original failure is the one worth reporting.
    }
    throw;
  }
}

}  // namespace

void replace_file(Disk& disk, std::string_view name, std::string_view content) {
  write_through_temporary(disk, name, [&](WriteFile& out) { out.write(content); });
}

void copy_file(Disk& disk, std::string_view from, std::string_view to) {
  auto in = disk.open_read(from);
  write_through_temporary(disk, to, [&](WriteFile& out) {
    std::vector<char> buffer(kBlock);
    uint64_t offset = 0;
    for (;;) {
      size_t got = in->read_at(offset, buffer.data(), buffer.size());
      if (got == 0) break;
      out.write(std::string_view(buffer.data(), got));
      offset += got;
    }
  });
}

void remove_if_exists(Disk& disk, std::string_view name) {
  if (disk.exists(name)) disk.remove(name);
}

}  // namespace wp
