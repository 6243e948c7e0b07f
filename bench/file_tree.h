#pragma once

#include <cstdint>
#include <string>

namespace wp::bench {

/// Reads the whole file at `path` through a fixed buffer and drops the
/// bytes; returns how many there were. Throws std::runtime_error on failure.
uint64_t read_through(const std::string& path);

/// Copies the directory `from` to `to` (which must not exist) with all its
/// files and subdirectories, reading and writing every byte through user
/// space as the programs do. Throws std::runtime_error on failure.
void copy_tree(const std::string& from, const std::string& to);

}  // namespace wp::bench
