#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "frame/run.h"
#include "platform/disk.h"

namespace wp {

// One program at a time works in a WP directory: each holds the lock of its
// lock file while it reads and writes the buckets, the state kept there and
// the update queue, so that no run works from what another is changing.

/// The lock file of the WP directory whose text (as PARMS.BB gives it) is
/// `wp_dir`: that text followed by "WP.LCK".
std::string wp_lock_name(std::string_view wp_dir);

/// How long a run waits for the lock that another program holds, and how
/// long it waits between two attempts.
inline constexpr std::chrono::milliseconds kLockWait{60'000};
inline constexpr std::chrono::milliseconds kLockRetry{50};

/// What the progress field shows while the run waits for the lock.
inline constexpr std::string_view kLockWaitText = "Wait lck";

/// True when the directory entry `entry` is a temporary file that a run
/// writes in the WP directory: one beside a bucket file (*.WP) or LAST.WPH
/// (is_temporary_name). Other files there, which may be the host's own when
/// the WP directory is the working directory, are never touched.
bool is_wp_temporary(std::string_view entry);

/// Takes the lock of the WP directory `wp_dir` without waiting, for a
/// program that refuses to work while another holds it: nullptr when
/// another program holds it. The lock file is made when missing and left in
/// place. Throws RunError when the lock file can be neither opened nor made.
std::unique_ptr<FileLock> try_lock_wp_directory(Disk& disk, std::string_view wp_dir);

/// Removes the temporary files (is_wp_temporary) of the WP directory
/// `wp_dir`, through the disk's own remove. Only a holder of the lock calls
/// it: no run is then writing one, so each was left by a run that was
/// killed. A temporary that cannot be removed, or a directory that cannot be
/// read, is left as it is.
void remove_stale_temporaries(Disk& disk, std::string_view wp_dir);

/// Takes the lock of the run's WP directory into `run.wp_lock`, where it is
/// held until the run lets it go, and removes the temporary files of killed
/// runs. When another program holds the lock, the run tries again every
/// kLockRetry for up to kLockWait by the run's clock, with kLockWaitText in
/// the progress field, and puts the field back as it was once the lock is
/// taken. A lock file that cannot be made because the WP directory is
/// missing (76) or may not be written (70) leaves the run without the lock
/// and without that clean-up: it cannot change a file there either. Throws
/// RunError 70 (permission denied) when the wait ends without the lock, and
/// any other failure of the lock file, with the lock file as the last file
/// name; otherwise leaves the last file name as it was.
void hold_wp_directory(Run& run);

}  // namespace wp
