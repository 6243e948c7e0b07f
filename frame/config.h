#pragma once

#include <initializer_list>
#include <string>

#include "frame/number.h"
#include "platform/disk.h"

namespace wp {

/// The host configuration as read from PARMS.BB. Every text is upper case.
struct Config {
  std::string wp_dir;           // ;DARVIK_DIR, used directly in front of file names
  HostNumber size_limit = 0;    // ;WP_FILE_SIZE
  std::string file_type = "S";  // ;WP_FILE_TYPE, at most one character
  std::string temp_dir;         // TEMP_DIR
  std::string bb_sign;          // BB_SIGN, the sysop call
  std::string lookup_file;      // H_LOOKUP_FILE
  std::string msg_file;         // MSG_FILE
  std::string msg_dir;          // MSG_DIR (kept but unused)
};

/// The keys of PARMS.BB, each filling its field of Config. BB_SIGN,
/// H_LOOKUP_FILE, MSG_FILE and MSG_DIR, the host's own keys, are counted.
enum class ConfigKey { kWpDir, kSizeLimit, kFileType, kTempDir, kBbSign, kLookupFile, kMsgFile, kMsgDir };

/// Which keys a program reads, and when it stops reading: once it has
/// found `stop_count` lines of counted keys that it reads.
class ConfigKeys {
 public:
  constexpr ConfigKeys(std::initializer_list<ConfigKey> keys, int stop_count) : stop_count_(stop_count) {
    for (ConfigKey key : keys) keys_ |= bit(key);
  }
  constexpr bool reads(ConfigKey key) const { return (keys_ & bit(key)) != 0; }
  constexpr int stop_count() const { return stop_count_; }

 private:
  static constexpr unsigned bit(ConfigKey key) { return 1u << static_cast<unsigned>(key); }
  unsigned keys_ = 0;
  int stop_count_;
};

/// Reads the `keys` from PARMS.BB in the current directory; throws RunError
/// 53 when it is missing.
Config read_config(Disk& disk, const ConfigKeys& keys);

/// A size limit of 0 becomes 32000, and so does one above 32000.
HostNumber apply_size_limit_default(HostNumber limit);

/// " S " when the file type letter is "S", else " L ": the progress field's mark.
inline std::string type_mark(const Config& config) { return config.file_type == "S" ? " S " : " L "; }

}  // namespace wp
