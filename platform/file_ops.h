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

/// The name of the temporary file that stands beside `name` while this
/// process replaces it: `name`, a dot, the process id and ".new"
/// (`0A.WP.4711.new`), so that two processes never share one.
std::string temporary_name_for(std::string_view name);

/// True when the file name `entry` (without its directory) is the name of a
/// temporary file that stood beside another file while it was replaced, by
/// this process or any other: the name of that file, a dot, a process id in
/// decimal and ".new", or (as earlier versions named them) that file's name
/// and ".new".
bool is_temporary_name(std::string_view entry);

/// The name of the file that the temporary file `entry` stood beside
/// (`0A.WP` for `0A.WP.4711.new` and `0A.WP.new`); nothing when `entry` is
/// no temporary name.
std::optional<std::string_view> replaced_name_of_temporary(std::string_view entry);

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

/// Copies `from` to `to` byte for byte through a temporary file beside `to`
/// and a rename, so that `to` is either its old self or a whole copy. Throws
/// on failure, leaving `to` as it was.
void copy_file(Disk& disk, std::string_view from, std::string_view to);

/// Appends `text` to the file `name`, creating it when missing.
void append_text(Disk& disk, std::string_view name, std::string_view text);

/// Removes `name` when it exists; a missing file is no failure.
void remove_if_exists(Disk& disk, std::string_view name);

/// Creates `name` empty when it does not exist; an existing file is left
/// alone (it is not even opened).
void create_if_missing(Disk& disk, std::string_view name);

}  // namespace wp
