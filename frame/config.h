#pragma once

#include <string>

#include "frame/program.h"
#include "platform/disk.h"

namespace wp {

/// The host configuration as read from PARMS.BB. Every text is upper case.
struct Config {
  std::string wp_dir;       // ;DARVIK_DIR, used directly in front of file names
  float size_limit = 0;     // ;WP_FILE_SIZE
  std::string file_type = "S";  // ;WP_FILE_TYPE, at most one character
  std::string temp_dir;     // TEMP_DIR (keldor)
  std::string bb_sign;      // BB_SIGN, the sysop call
  std::string lookup_file;  // H_LOOKUP_FILE (keldor)
  std::string msg_file;     // MSG_FILE
  std::string msg_dir;      // MSG_DIR (keldor, kept but unused)
};

/// Reads PARMS.BB from the current directory; throws RunError 53 when it is
/// missing.
Config read_config(Program program, Disk& disk);

/// A size limit of 0 becomes 32000, and so does one above 32000.
float apply_size_limit_default(float limit);

/// " S " when the file type letter is "S", else " L ": the progress field's mark.
inline std::string type_mark(const Config& config) { return config.file_type == "S" ? " S " : " L "; }

}  // namespace wp
