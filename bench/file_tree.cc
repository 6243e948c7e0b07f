/*
 * Reads files to their end and copies directory trees with plain read and write calls. One loop,
 * pump, does the reading for both uses: read_through gives it a sink that drops the bytes,
 * copy_file one that writes them on. A failed open, read or write becomes an exception with the
 * errno text.
 */
#include "bench/file_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace wp::bench {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// Reads errno, so a caller must come here straight from the failed call.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// An open file descriptor, closed when the object goes.
class Descriptor {
 public:
  Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags, 0644)) {
    // The throw leaves the object unconstructed, so the destructor does not run on the bad
    // descriptor.
    if (fd_ < 0) fail("cannot open", path);
  }
  ~Descriptor() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `source` to its end, handing every piece to `sink`.
template <typename Sink>
uint64_t pump(const std::string& path, Sink sink) {
  Descriptor source(path, O_RDONLY);
  std::vector<char> buffer(kBufferBytes);
  uint64_t total = 0;
  for (;;) {
    ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
    // A signal came before any byte was read; this is no failure, so the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("cannot read", path);
    if (got == 0) return total;
    sink(buffer.data(), static_cast<size_t>(got));
    total += static_cast<uint64_t>(got);
  }
}

void copy_file(const std::string& from, const std::string& to) {
  Descriptor target(to, O_WRONLY | O_CREAT | O_TRUNC);
  pump(from, [&](const char* bytes, size_t count) {
    // write may take fewer bytes than it was given: if 40000 of 65536 go out, the loop sends the
    // other 25536.
    while (count > 0) {
      ssize_t put = ::write(target.get(), bytes, count);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) fail("cannot write", to);
      bytes += put;
      count -= static_cast<size_t>(put);
    }
  });
}

}  // namespace

uint64_t read_through(const std::string& path) {
  return pump(path, [](const char*, size_t) {});
}

void copy_tree(const std::string& from, const std::string& to, const std::set<std::string>& linked) {
  namespace fs = std::filesystem;
  fs::create_directory(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    const std::string target = to + "/" + name;
    // The recursive call passes no names, so a file below the top is copied even if its name is in
    // the set.
    if (entry.is_directory())
      copy_tree(entry.path().string(), target);
    else if (entry.is_regular_file() && linked.contains(name))
      fs::create_hard_link(entry.path(), target);
    else if (entry.is_regular_file())
      copy_file(entry.path().string(), target);
  }
}

}  // namespace wp::bench
