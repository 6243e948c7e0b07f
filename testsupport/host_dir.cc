/*
 * Gives tests a scratch directory on the real file system and runs programs in a directory of
 * their choice with the output captured. A started program is a child process whose standard
 * output and error feed a pipe; wait_for drains that pipe, then reaps the child. It closes the
 * descriptor as well, so a StartedProgram may be passed to it only once. Starting and waiting are
 * separate so that a test can act while the program runs.
 */
#include "testsupport/host_dir.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace wp::testing {

HostDir::HostDir() {
  // mkdtemp overwrites the X's in place, so it needs a writable buffer, and `pattern` holds the
  // real name afterwards.
  std::string pattern = (fs::temp_directory_path() / "wp-host-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

HostDir::~HostDir() {
  // With an error code remove_all reports file system errors without throwing; an exception
  // leaving a destructor would end the test process.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string HostDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

void HostDir::write(std::string_view name, std::string_view content) const {
  fs::path target = file(name);
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string HostDir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool HostDir::exists(std::string_view name) const { return fs::exists(file(name)); }

std::vector<std::string> HostDir::files(std::string_view subdir) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(subdir.empty() ? path_ : file(subdir)))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> host_content(const HostDir& host) {
  std::map<std::string, std::string> content;
  for (const std::string dir : {"", "WP"}) {
    // For "" this tests the host directory itself. A missing WP has to be skipped here, because
    // files() throws on a directory that does not exist.
    if (!host.exists(dir)) continue;
    for (const std::string& name : host.files(dir)) {
      const std::string path = dir.empty() ? name : dir + "/" + name;
      content[path] = host.read(path);
    }
  }
  return content;
}

StartedProgram start_program_in(std::string_view program, const std::string& directory,
                                const std::vector<std::string>& arguments, uint64_t largest_file) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    // The child leaves with _exit, which runs no exit handlers and does not flush stream buffers
    // copied from the parent.
    if (chdir(directory.c_str()) != 0) _exit(127);
    if (largest_file > 0) {
      // Past the limit a write fails with EFBIG, once the signal that would
      // end the process instead is ignored.
      const rlimit limit{largest_file, largest_file};
      // Both the ignored signal and the limit survive execv, so they hold for the program itself.
      if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    std::vector<std::string> args{std::string(program)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of `args`, so they are taken only once that vector has
    // stopped growing.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent kept its own copy of the write end, wait_for would never see the end of the
  // output.
  close(pipe_ends[1]);
  return {child, pipe_ends[0]};
}

// Reading comes before waitpid because a child that fills the pipe blocks until someone reads;
// waiting first could leave both processes stuck. A child ended by a signal keeps the exit_status
// of -1.
ProgramResult wait_for(const StartedProgram& started) {
  ProgramResult result;
  char buffer[4096];
  ssize_t count;
  while ((count = read(started.output, buffer, sizeof buffer)) > 0) result.output.append(buffer, count);
  close(started.output);
  int status = 0;
  waitpid(started.pid, &status, 0);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

ProgramResult run_program_in(std::string_view program, const std::string& directory,
                             const std::vector<std::string>& arguments, uint64_t largest_file) {
  return wait_for(start_program_in(program, directory, arguments, largest_file));
}

}  // namespace wp::testing
