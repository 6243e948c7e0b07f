/*
 * Measures a command by forking, letting the child ask to be traced, and following its stops until
 * it ends. The stop at exit is the moment to read its memory peak; CPU times come from wait4 and
 * wall time from a steady clock started before the fork. The child reports a failed start as exit
 * status 127, which the parent turns into an exception.
 */
#include "bench/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace wp::bench {
namespace {

double milliseconds(const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; }

// Leaves by _exit, because the parent's exit handlers and buffered output must not run a second
// time in the forked child. execv searches no PATH, and a relative program path counts from
// `directory`, since chdir comes first.
[[noreturn]] void start_child(const std::vector<std::string>& command, const std::string& directory) {
  int null = ::open("/dev/null", O_RDWR);
  if (null < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // when refused, the run is simply not traced
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// The VmHWM line of /proc/<pid>/status in kB, or 0.
long high_water_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  return 0;
}

pid_t wait_for(pid_t child, int& status, rusage& usage) {
  for (;;) {
    pid_t got = ::wait4(child, &status, 0, &usage);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

Usage run_measured(const std::vector<std::string>& command, const std::string& directory) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) start_child(command, directory);

  Usage result;
  int status = 0;
  rusage usage{};
  bool traced = false;
  // A traced child stops after exec and, asked to, once more as it exits,
  // while its memory is still there to be read.
  while (wait_for(child, status, usage) == child && WIFSTOPPED(status)) {
    // The exec trap and the exit event are swallowed by passing on 0, as a delivered SIGTRAP would
    // by default kill the child. Other signals go through unchanged.
    int signal = WSTOPSIG(status);
    if (!traced && signal == SIGTRAP) {
      traced = true;
      ::ptrace(
          PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
      signal = 0;
    } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      result.peak_kb = high_water_kb(child);
      signal = 0;
    }
    ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
  auto end = std::chrono::steady_clock::now();

  result.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  result.user_ms = milliseconds(usage.ru_utime);
  result.system_ms = milliseconds(usage.ru_stime);
  if (result.peak_kb == 0) result.peak_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  // A program that itself exits with 127 is reported as not started too; one ended by a signal
  // keeps -1.
  if (result.exit_status == 127)
    throw std::runtime_error("cannot run " + command.front() + " in " + directory);
  return result;
}

}  // namespace wp::bench
