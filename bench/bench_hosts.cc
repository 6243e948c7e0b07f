/*
 * Settles the directory the benchmark works in and fills it with generated hosts, each built in
 * its own subdirectory by a forked child. Parent and child share only the files on disk and the
 * child's exit status, which decides whether the path is returned or an exception thrown.
 */
#include "bench/bench_hosts.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace wp::bench {

namespace fs = std::filesystem;

WorkDir::WorkDir(const std::string& asked) : temporary_(asked.empty()) {
  if (!temporary_) {
    fs::create_directories(asked);
    path_ = fs::absolute(asked).string();
    return;
  }
  path_ = (fs::temp_directory_path() / "wp-bench-XXXXXX").string();
  // mkdtemp puts the name it chose over the X's in path_ itself.
  if (!::mkdtemp(path_.data())) throw std::runtime_error("cannot create a work directory");
}

WorkDir::~WorkDir() {
  std::error_code ignored;
  if (temporary_) fs::remove_all(path_, ignored);
}

std::string generate_host_in(const WorkDir& work, const std::string& name, const HostOptions& options) {
  const std::string directory = work.path() + "/" + name;
  fs::remove_all(directory);
  fs::create_directories(directory);
  // Text still buffered at the fork would be printed twice, once by each process.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int status = 0;
    try {
      HostSummary summary = generate_host(options, directory);
      std::printf(
          "host %-18s %3ld buckets of type %c (%ld over the limit), %ld records, %.1f MB; "
          "%ld update lines; %ld lookup lines (%.1f MB); %ld messages\n",
          name.c_str(),
          summary.buckets,
          options.file_type,
          summary.buckets_over_limit,
          summary.records,
          summary.wp_bytes / 1e6,
          summary.update_lines,
          summary.lookup_lines,
          options.lookup_bytes / 1e6,
          options.messages);
    } catch (const std::exception& error) {
      // Reported here, so that the exception does not unwind the child through its copy of the
      // caller's frames.
      std::fprintf(stderr, "wp_bench: %s\n", error.what());
      status = 1;
    }
    // _exit does not flush stdio: without this a buffered summary line would be lost.
    std::fflush(stdout);
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("cannot generate the host " + name);
  return directory;
}

}  // namespace wp::bench
