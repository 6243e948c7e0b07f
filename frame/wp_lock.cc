#include "frame/wp_lock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/progress.h"
#include "frame/recovery.h"
#include "frame/text.h"
#include "platform/ascii_case.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"

namespace wp {

namespace {

// The directory that the WP directory text names: the text through its last
// separator ("" for the current directory), since the text is put in front
// of the file names as it is.
std::string_view directory_of(std::string_view wp_dir) {
  const size_t separator = wp_dir.find_last_of("\\/");
  return separator == std::string_view::npos ? std::string_view() : wp_dir.substr(0, separator + 1);
}

// The progress field as it stood before the wait.
std::string progress_before_wait(const Run& run) {
  return run.traits.progress == ProgressStyle::kStatusText ? left(run.status_text, 8) : spaces(8);
}

// Waits for the lock of `name` that another program holds.
std::unique_ptr<FileLock> wait_for_lock(Run& run, const std::string& name) {
  print_progress(run, kLockWaitText);
  const std::chrono::milliseconds start = run.clock.elapsed();
  for (;;) {
    const std::chrono::milliseconds waited = run.clock.elapsed() - start;
    if (waited >= kLockWait) throw RunError(err::kPermissionDenied);
    run.clock.sleep_for(std::min(kLockRetry, kLockWait - waited));
    if (std::unique_ptr<FileLock> lock = run.disk.try_lock(name)) {
      print_progress(run, progress_before_wait(run));
      return lock;
    }
  }
}

}  // namespace

std::string wp_lock_name(std::string_view wp_dir) { return std::string(wp_dir) + "WP.LCK"; }

bool is_wp_temporary(std::string_view entry) {
  const std::optional<std::string_view> replaced = replaced_name_of_temporary(entry);
  if (!replaced) return false;
  constexpr std::string_view kBucketEnd = ".WP";
  return equal_ignoring_case(*replaced, "LAST.WPH") ||
         (replaced->size() > kBucketEnd.size() &&
          equal_ignoring_case(replaced->substr(replaced->size() - kBucketEnd.size()), kBucketEnd));
}

std::unique_ptr<FileLock> try_lock_wp_directory(Disk& disk, std::string_view wp_dir) {
  return disk.try_lock(wp_lock_name(wp_dir));
}

void remove_stale_temporaries(Disk& disk, std::string_view wp_dir) {
  const std::string_view directory = directory_of(wp_dir);
  std::vector<std::string> names;
  ignoring_failure([&] { names = disk.entry_names(directory); });
  for (const std::string& name : names)
    if (is_wp_temporary(name)) ignoring_failure([&] { disk.remove(std::string(directory) + name); });
}

void hold_wp_directory(Run& run) {
  const std::string before = run.last_file_name;
  const std::string name = wp_lock_name(run.config.wp_dir);
  run.last_file_name = name;
  try {
    run.wp_lock = run.disk.try_lock(name);
  } catch (const RunError& error) {
    // A lock file that cannot be made means a WP directory that is missing
    // or that this user may not write: the run cannot change a file there,
    // so it goes on without the lock, as such a run went before.
    const bool not_made = error.number() == err::kPathNotFound || error.number() == err::kPermissionDenied;
    if (!not_made || run.disk.exists(name)) throw;
    run.last_file_name = before;
    return;
  }
  if (!run.wp_lock) run.wp_lock = wait_for_lock(run, name);
  run.last_file_name = before;
  remove_stale_temporaries(run.disk, run.config.wp_dir);
}

}  // namespace wp
