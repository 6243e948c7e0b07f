#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wp::testing {

/// A scratch host directory under the system's temporary directory, removed
/// when the object goes.
class HostDir {
 public:
  HostDir();
  ~HostDir();
  HostDir(const HostDir&) = delete;
  HostDir& operator=(const HostDir&) = delete;

  const std::string& path() const { return path_; }
  /// `path()` + "/" + `name`.
  std::string file(std::string_view name) const;
  /// Writes `content` to `name` (creating directories on the way).
  void write(std::string_view name, std::string_view content) const;
  /// The whole content of `name`; "" when missing.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  /// The names of the regular files directly inside `subdir` ("" for the top), sorted.
  std::vector<std::string> files(std::string_view subdir = "") const;

 private:
  std::string path_;
};

/// Every file of the host directory and of its subdirectory WP, by its path
/// from the host directory ("KELDOR.OUT", "WP/0L.WP"), with its content.
std::map<std::string, std::string> host_content(const HostDir& host);

/// What a finished program left behind.
struct ProgramResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string output;    // standard output and standard error
};

/// A program started and not yet waited for.
struct StartedProgram {
  int pid = -1;
  int output = -1;  // the read end of its standard output and standard error
};

/// Starts the program at `program` (KELDOR_PATH, MIRTAS_PATH) in `directory`
/// with `arguments`, standard output a pipe (so the program prints only its
/// closing status line), and returns without waiting for it. With a
/// `largest_file` above 0, no write may take a file past that many bytes: it
/// writes what fits and then fails with "file too large", as a write on a
/// disk that fills up does.
StartedProgram start_program_in(std::string_view program, const std::string& directory,
                                const std::vector<std::string>& arguments = {}, uint64_t largest_file = 0);

/// Reads what a started program prints until it exits, and reaps it.
ProgramResult wait_for(const StartedProgram& started);

/// Runs the program as start_program_in starts it, and waits for it.
ProgramResult run_program_in(std::string_view program, const std::string& directory,
                             const std::vector<std::string>& arguments = {}, uint64_t largest_file = 0);

}  // namespace wp::testing
