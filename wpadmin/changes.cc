/*
 * Carries out planned file changes and guards a whole run of planning and changing with the
 * directory's lock. The plan has to be made inside the function given to as_writer, since files
 * read before the lock is held could change before they are written.
 */
#include "wpadmin/changes.h"

#include "frame/wp_lock.h"
#include "platform/file_ops.h"
#include "wpadmin/output.h"

namespace wp::admin {

void make_changes(Tool& tool, const Changes& changes) {
  for (const std::string& path : changes.removals) {
    // Set before the call, so that the tool's file names this path if the removal throws.
    tool.file = path;
    remove_if_exists(tool.disk, path);
  }
  for (const Changes::Write& write : changes.writes) {
    tool.file = write.path;
    replace_file(tool.disk, write.path, write.content);
  }
}

int as_writer(Tool& tool, const Host& host, bool changing, const std::function<int()>& change) {
  if (!changing) return change();
  tool.file = wp_lock_name(host.config.wp_dir);
  const std::unique_ptr<FileLock> lock = try_lock_wp_directory(tool.disk, host.config.wp_dir);
  if (lock == nullptr) {
    tool.err << "wpadmin: " << shown(tool.file)
             << " is held by another program working on the database (keldor, mirtas or another wpadmin):"
                " nothing was changed; try again when it has finished\n";
    return kExitCannotRun;
  }
  // The lock object lives until change() has returned or thrown, which covers both its reading and
  // its writing.
  return change();
}

}  // namespace wp::admin
