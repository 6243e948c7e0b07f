#pragma once

#include <cstdint>
#include <string>

namespace wp::bench {

/// Writes at `path` a SOLVEN.OUT such as runs leave that the host has not
/// imported: consolidated "Wpage update" messages from `sysop`, record lines
/// of about 2000 characters a message, the whole about `bytes` long.
void write_queue_file(const std::string& path, const std::string& sysop, uint64_t bytes);

}  // namespace wp::bench
