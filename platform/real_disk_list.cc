// RealDisk's listing of a directory, apart from its file operations.

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/real_disk.h"
#include "platform/run_error.h"

namespace wp {

namespace {

// True when `entry` of the directory at `path` ("" or ending in '/') is a
// regular file, following a symbolic link.
bool is_file_entry(const std::string& path, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return ::stat((path + entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> RealDisk::list(std::string_view directory) {
  std::string path = directory.empty() ? std::string() : resolve(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (dir == nullptr) throw RunError(error_number_for_errno(errno, false));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_file_entry(path, *entry)) names.emplace_back(entry->d_name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) throw RunError(error_number_for_errno(error, false));
  return names;
}

}  // namespace wp
