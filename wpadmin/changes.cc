#include "wpadmin/changes.h"

#include "platform/file_ops.h"

namespace wp::admin {

void make_changes(Tool& tool, const Changes& changes) {
  for (const std::string& path : changes.removals) {
    tool.file = path;
    remove_if_exists(tool.disk, path);
  }
  for (const Changes::Write& write : changes.writes) {
    tool.file = write.path;
    replace_file(tool.disk, write.path, write.content);
  }
}

int as_writer(Tool&, const Host&, const std::function<int()>& change) { return change(); }

}  // namespace wp::admin
