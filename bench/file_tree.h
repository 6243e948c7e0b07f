#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace wp::bench {

/// Reads the whole file at `path` through a fixed buffer and drops the
/// bytes; returns how many there were. Throws std::runtime_error on failure.
uint64_t read_through(const std::string& path);

/// Copies the directory `from` to `to` (which must not exist) with all its
/// files and subdirectories, reading and writing every byte through user
/// space as the programs do; the files at the top whose names `linked` holds
/// are hard links to the originals instead. Throws std::runtime_error on
/// failure.
void copy_tree(const std::string& from, const std::string& to, const std::set<std::string>& linked = {});

}  // namespace wp::bench
