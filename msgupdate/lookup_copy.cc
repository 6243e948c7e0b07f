/*
 * Chooses the file that the route search reads, the host's own or a copy of it, and makes that
 * copy.
 */
#include "msgupdate/lookup_copy.h"

#include "frame/progress.h"
#include "frame/recovery.h"
#include "frame/text.h"
#include "platform/file_ops.h"

namespace wp {

std::string prepare_lookup_file(Run& run) {
  const std::string& host_file = run.config.lookup_file;
  const std::string& temp_dir = run.config.temp_dir;
  // An empty TEMP_DIR ends here too.
  if (temp_dir.find('\\') == std::string::npos) return host_file;

  size_t last_backslash = host_file.rfind('\\');
  std::string copy_name =
      last_backslash == std::string::npos ? host_file : host_file.substr(last_backslash + 1);
  std::string copy_path = temp_dir + copy_name;
  run.status_text = "H-routes" + spaces(10);
  show_status_progress(run);
  // A failed copy leaves what stands at the copy path, which is searched.
  ignoring_failure([&] { copy_file(run.disk, host_file, copy_path); });
  remove_if_exists(run.disk, "KELDOR.CPY");
  return copy_path;
}

}  // namespace wp
