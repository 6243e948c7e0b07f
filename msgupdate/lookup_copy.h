#pragma once

#include <string>

#include "frame/run.h"

namespace wp {

/// The route lookup file to search, prepared once per run. When TEMP_DIR
/// holds a backslash, the host's file (H_LOOKUP_FILE) is first copied byte
/// for byte to TEMP_DIR followed by its file name (its text after the last
/// backslash), the progress field shows "H-routes", a stray KELDOR.CPY is
/// deleted, and the copy's path is the one to search, whether or not the copy
/// succeeded. No command is run. Otherwise the host's file is searched
/// directly.
std::string prepare_lookup_file(Run& run);

}  // namespace wp
