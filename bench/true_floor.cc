/*
 * Works out which files a program run wrote and removed by comparing the host tree before and
 * after it, and repeats just that work. plan_of_run joins these changes to the inputs that
 * run_inputs lists, save_plan and load_plan carry the plan through a text file, and replay_floor
 * performs it. Plan paths are relative, so the replay must start with the host copy as the current
 * directory.
 */
#include "bench/true_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "bench/file_tree.h"
#include "bench/host_generator.h"

namespace wp::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".new";
constexpr size_t kWriteBytes = 64 * 1024;

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// The regular files under `root` by their paths relative to it, with sizes.
std::map<std::string, uint64_t> files_under(const std::string& root) {
  std::map<std::string, uint64_t> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = entry.file_size();
  return files;
}

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail("cannot read", path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Writes `bytes` bytes to a new file at `path`.
void write_file_of(const std::string& path, uint64_t bytes) {
  static const std::vector<char> zeros(kWriteBytes);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot create", path);
  while (bytes > 0) {
    // write may take fewer bytes than offered, so only what it took is subtracted: 100000 bytes go
    // out as 65536 and 34464 when nothing is cut short. A count of 0 still leaves an empty file.
    ssize_t put = ::write(fd, zeros.data(), static_cast<size_t>(std::min<uint64_t>(bytes, zeros.size())));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) fail("cannot write", path);
    bytes -= static_cast<uint64_t>(put);
  }
  if (::close(fd) != 0) fail("cannot close", path);
}

}  // namespace

std::vector<std::string> run_inputs(const std::string& host, const std::vector<std::string>& named,
                                    uint64_t size_limit) {
  std::vector<std::string> inputs;
  for (const std::string& path : named)
    if (fs::exists(host + "/" + path)) inputs.push_back(path);
  const std::string wp = std::string(kWpDir) + "/";
  inputs.push_back(wp + "UPDATE.NOT");
  // These paths are relative to the WP directory and come sorted from the map, so the buckets are
  // listed in a fixed order whatever order the directory gives.
  for (const auto& [path, bytes] : files_under(host + "/" + kWpDir))
    if (path.ends_with(".WP") && bytes <= size_limit) inputs.push_back(wp + path);
  return inputs;
}

FloorPlan plan_of_run(const std::string& before, const std::string& after, std::vector<std::string> reads) {
  FloorPlan plan;
  plan.reads = std::move(reads);
  const std::map<std::string, uint64_t> old_files = files_under(before);
  const std::map<std::string, uint64_t> new_files = files_under(after);
  for (const auto& [path, bytes] : new_files) {
    auto old = old_files.find(path);
    const bool replaces = old != old_files.end();
    // Contents are read only when the sizes agree. A file rewritten with the same bytes leaves no
    // trace here and is not counted as a write.
    if (replaces && old->second == bytes && contents(before + "/" + path) == contents(after + "/" + path))
      continue;
    plan.writes.push_back({path, bytes, replaces});
  }
  for (const auto& [path, bytes] : old_files)
    if (!new_files.contains(path)) plan.removals.push_back(path);
  return plan;
}

void save_plan(const FloorPlan& plan, const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  for (const std::string& read : plan.reads) file << "read " << read << '\n';
  // The path comes last so that it may contain spaces; a line break in it would break the format.
  for (const FloorPlan::Output& write : plan.writes)
    file << (write.replaces ? "replace " : "write ") << write.bytes << ' ' << write.path << '\n';
  for (const std::string& removal : plan.removals) file << "remove " << removal << '\n';
  if (!file.flush()) fail("cannot write", path);
}

FloorPlan load_plan(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail("cannot read", path);
  FloorPlan plan;
  std::string step;
  while (file >> step) {
    // For "replace 7 WP/5L.WP", >> takes the step and the 7, get() the space and getline the rest,
    // so the path arrives without a leading space.
    if (step == "replace" || step == "write") {
      FloorPlan::Output output;
      output.replaces = step == "replace";
      file >> output.bytes;
      file.get();  // the space before the path
      std::getline(file, output.path);
      plan.writes.push_back(output);
      continue;
    }
    file.get();
    std::string target;
    std::getline(file, target);
    if (step == "read")
      plan.reads.push_back(target);
    else if (step == "remove")
      plan.removals.push_back(target);
    else
      throw std::runtime_error("unknown step " + step + " in " + path);
  }
  return plan;
}

int replay_floor(const FloorPlan& plan) {
  for (const std::string& input : plan.reads) read_through(input);
  // One file at a time, as the programs write their buckets: a run needs
  // room for one temporary file only, which costs the file system more than
  // renaming them all after the last is written.
  for (const FloorPlan::Output& output : plan.writes) {
    if (!output.replaces) {
      write_file_of(output.path, output.bytes);
      continue;
    }
    // The temporary name lies in the same directory, so rename stays within one file system and
    // replaces the old file in one step.
    const std::string temporary = output.path + kTemporarySuffix;
    write_file_of(temporary, output.bytes);
    if (std::rename(temporary.c_str(), output.path.c_str()) != 0) fail("cannot rename", temporary);
  }
  // Removing a file that is already gone fails, so a plan with removals cannot be replayed twice
  // in the same copy.
  for (const std::string& removal : plan.removals)
    if (::unlink(removal.c_str()) != 0) fail("cannot remove", removal);
  return 0;
}

}  // namespace wp::bench
