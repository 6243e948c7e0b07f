#pragma once

#include <memory>
#include <string>

#include "platform/disk.h"

namespace wp {

/// The error number for a failed system call, by its errno. A missing entry
/// is 53 (file not found) when `missing_means_not_found`, else 76 (path).
int error_number_for_errno(int error, bool missing_means_not_found);

/// Throws the error number for a call on `path` that failed with `error`: a
/// missing entry is 53 when the directory it would stand in exists, else 76.
[[noreturn]] void fail_on_path(int error, const std::string& path);

/// True when `path` is a directory or a link to one.
bool is_directory(const std::string& path);

/// The file open for reading on the descriptor `fd`, which it takes over.
/// Closes `fd` and throws when it cannot be looked at, and 75 when it is no
/// regular file's (a directory, a FIFO, a device).
std::unique_ptr<ReadFile> read_file_on(int fd);

/// The file open for writing on the descriptor `fd`, which it takes over,
/// `appending` to what the file holds, otherwise just emptied; what is
/// written is all or nothing, as WriteFile says. Closes `fd` and throws when
/// an appended file cannot be looked at.
std::unique_ptr<WriteFile> write_file_on(int fd, bool appending);

}  // namespace wp
