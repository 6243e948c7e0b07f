#pragma once

#include <string>

#include "bench/host_generator.h"

namespace wp::bench {

/// The directory for the hosts and the run copies: the one asked for, kept
/// afterwards, or a temporary one that goes with the object.
class WorkDir {
 public:
  /// `asked` empty: a new temporary directory.
  explicit WorkDir(const std::string& asked);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  bool temporary_;
  std::string path_;
};

/// Generates the host `name` in the work directory, prints what it holds and
/// returns its path. The host is made in a child process, so that the
/// benchmark itself stays small: what a process has resident when it starts
/// a program can count in the program's peak memory, and a small process
/// forks fast. Throws std::runtime_error when the host cannot be made.
std::string generate_host_in(const WorkDir& work, const std::string& name, const HostOptions& options);

}  // namespace wp::bench
