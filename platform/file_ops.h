#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace wp {

/// The whole content of the file `name`.
std::string read_whole_file(Disk& disk, std::string_view name);

/// Up to `count` bytes of `file` from `offset`; fewer only at its end. The
/// string has room for `room` bytes more, for a caller that adds to it.
std::string read_bytes(ReadFile& file, uint64_t offset, size_t count, size_t room = 0);

/// The same into `bytes`, whose memory is used again.
void read_bytes_into(ReadFile& file, uint64_t offset, size_t count, std::string& bytes);

/// The name of the temporary file that stands beside `name` while it is
/// being replaced.
std::string temporary_name_for(std::string_view name);

/// When `name` is the name of a temporary file that stood beside a file
/// while it was being replaced, in any naming the programs have used
/// ("0A.WP.new", or with a process id: "0A.WP.1234.new"), the name of that
/// file ("0A.WP"); otherwise nothing. Letter case is ignored, as the host's
/// file names ignore it.
std::optional<std::string> replaced_file_of_temporary(std::string_view name);

/// Replaces the file `name` (created when missing) by `content` in one step:
/// the content goes to a temporary file beside it, which is then renamed over
/// it. On failure the temporary file is removed, `name` is left as it was, and
/// the failure is rethrown.
void replace_file(Disk& disk, std::string_view name, std::string_view content);

/// Writes `target` anew through `fill` in one step: `fill` writes into the
/// file `temporary`, which is then renamed over `target`. On failure the
/// temporary file is removed, `target` is left as it was, and the failure is
/// rethrown.
void write_replacing(Disk& disk, std::string_view target, std::string_view temporary,
                     const std::function<void(WriteFile&)>& fill);

/// The two halves of write_replacing, for a caller that replaces many files
/// and renames them all after writing them all, which costs the file system
/// less than taking turns. Each removes the temporary file on failure and
/// rethrows; `target` is never touched before the rename.
void write_temporary(Disk& disk, std::string_view temporary, const std::function<void(WriteFile&)>& fill);
void rename_temporary(Disk& disk, std::string_view temporary, std::string_view target);

/// Copies `from` to `to` byte for byte through a temporary file beside `to`
/// and a rename, so that `to` is either its old self or a whole copy. Throws
/// on failure, leaving `to` as it was.
void copy_file(Disk& disk, std::string_view from, std::string_view to);

/// Removes `name` when it exists; a missing file is no failure.
void remove_if_exists(Disk& disk, std::string_view name);

/// Creates `name` empty when it does not exist; an existing file is left
/// alone (it is not even opened).
void create_if_missing(Disk& disk, std::string_view name);

}  // namespace wp
