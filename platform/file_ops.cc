/*
 * Reads, replaces, copies and appends files through the Disk interface, so the same steps serve
 * whatever disk is passed in. Replacing and copying both go through write_replacing, which fills a
 * temporary file, closes it and renames it over the target. The functions on temporary names build
 * such a name and take it apart again, so the two directions must change together.
 */
#include "platform/file_ops.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/run_error.h"

namespace wp {

namespace {
constexpr size_t kBlock = 1 << 16;
constexpr std::string_view kTemporaryEnd = ".new";
}  // namespace

std::string read_whole_file(Disk& disk, std::string_view name) {
  auto file = disk.open_read(name);
  return read_bytes(*file, 0, static_cast<size_t>(file->size()));
}

std::string read_bytes(ReadFile& file, uint64_t offset, size_t count, size_t room) {
  std::string bytes;
  bytes.reserve(count + room);
  read_bytes_into(file, offset, count, bytes);
  return bytes;
}

void read_bytes_into(ReadFile& file, uint64_t offset, size_t count, std::string& bytes) {
  // Sized to the full count first so that reads land directly in the string; the last resize cuts
  // it to what arrived.
  bytes.resize(count);
  size_t have = 0;
  // A read may give fewer bytes than asked, so only a read of 0 counts as the end of the file.
  while (have < count) {
    size_t got = file.read_at(offset + have, bytes.data() + have, count - have);
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
}

std::string temporary_name_for(std::string_view name) {
  static const std::string end = "." + std::to_string(::getpid()) + std::string(kTemporaryEnd);
  return std::string(name) + end;
}

std::optional<std::string_view> replaced_name_of_temporary(std::string_view entry) {
  if (!entry.ends_with(kTemporaryEnd)) return std::nullopt;
  std::string_view stem = entry.substr(0, entry.size() - kTemporaryEnd.size());
  // A dot and a process id before ".new" belong to the temporary name.
  const size_t dot = stem.find_last_of('.');
  // For "0A.WP.4711.new" the stem is "0A.WP.4711": the last dot is at 5 and only digits follow,
  // leaving "0A.WP". The digits stay when nothing but dots would be left before them, as in
  // "..7.new", which gives "..7".
  if (dot != std::string_view::npos && dot + 1 < stem.size() &&
      stem.find_first_not_of("0123456789", dot + 1) == std::string_view::npos &&
      stem.substr(0, dot).find_first_not_of('.') != std::string_view::npos)
    stem = stem.substr(0, dot);
  if (stem.find_first_not_of('.') == std::string_view::npos) return std::nullopt;
  // The result points into `entry`, so it is valid only as long as the caller's characters are.
  return stem;
}

bool is_temporary_name(std::string_view entry) { return replaced_name_of_temporary(entry).has_value(); }

namespace {

// Runs `step`; on failure removes `temporary` and rethrows.
template <typename Step>
void removing_on_failure(Disk& disk, std::string_view temporary, Step step) {
  try {
    step();
  } catch (...) {
    try {
      // The step may have failed before the temporary file was made, hence the question first.
      if (disk.exists(temporary)) disk.remove(temporary);
    } catch (const RunError&) {
      // The original failure is the one worth reporting.
    }
    throw;
  }
}

}  // namespace

void write_replacing(Disk& disk, std::string_view target, std::string_view temporary,
                     const std::function<void(WriteFile&)>& fill) {
  removing_on_failure(disk, temporary, [&] {
    auto out = disk.open_write(temporary, WriteMode::kCreate);
    fill(*out);
    // Closing comes before the rename because buffered bytes may be written only here: a full disk
    // must show while the target is still untouched.
    out->close();
    disk.rename(temporary, target);
  });
}

void replace_file(Disk& disk, std::string_view name, std::string_view content) {
  write_replacing(disk, name, temporary_name_for(name), [&](WriteFile& out) { out.write(content); });
}

void copy_file(Disk& disk, std::string_view from, std::string_view to) {
  // Opened before the temporary file is made, so a missing source fails with nothing to clean up.
  auto in = disk.open_read(from);
  write_replacing(disk, to, temporary_name_for(to), [&](WriteFile& out) {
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

void append_text(Disk& disk, std::string_view name, std::string_view text) {
  auto out = disk.open_write(name, WriteMode::kAppend);
  out->write(text);
  // A POSIX file destroyed without a successful close() is cut back to its old length, which would
  // undo the append.
  out->close();
}

void remove_if_exists(Disk& disk, std::string_view name) {
  if (disk.exists(name)) disk.remove(name);
}

void create_if_missing(Disk& disk, std::string_view name) {
  // An append open creates a missing file and never changes an existing one.
  if (!disk.exists(name)) disk.open_write(name, WriteMode::kAppend)->close();
}

}  // namespace wp
