/*
 * Reads PARMS.BB line by line into a Config until enough counted keys are found or the file ends.
 * For each line take_line asks key_of_line for the first matching rule, cuts out the value and
 * stores it in the field of that key. A key that comes again overwrites the earlier value. The
 * size limit is stored as read; its default is a separate step, apply_size_limit_default.
 */
#include "frame/config.h"

#include <memory>
#include <vector>

#include "frame/number.h"
#include "frame/text.h"
#include "platform/line_reader.h"

namespace wp {
namespace {

// The word must be in upper case, since the line is upper-cased before the comparison.
struct KeyRule {
  const char* word;  // compared with as many leading characters of the line
  ConfigKey key;
  bool counted;
};

// In the order in which a line is tested.
constexpr KeyRule kKeys[] = {
    {";DARVIK_DIR", ConfigKey::kWpDir, false},
    {";WP_FILE_SIZE", ConfigKey::kSizeLimit, false},
    {";WP_FILE_TYPE", ConfigKey::kFileType, false},
    {"TEMP_DIR", ConfigKey::kTempDir, false},
    {"BB_SIGN", ConfigKey::kBbSign, true},
    {"H_LOOKUP_FILE", ConfigKey::kLookupFile, true},
    {"MSG_FILE", ConfigKey::kMsgFile, true},
    {"MSG_DIR", ConfigKey::kMsgDir, true},
};

// Counted from just after the "=", before trimming, so leading spaces use up part of it.
constexpr size_t kValueWidth = 60;

const KeyRule* key_of_line(const ConfigKeys& keys, std::string_view line) {
  for (const KeyRule& rule : kKeys) {
    if (!keys.reads(rule.key)) continue;
    std::string_view word = rule.word;
    if (upper(line.substr(0, word.size())) == word) return &rule;
  }
  return nullptr;
}

// Takes one line; returns true when it was taken by a counted key.
bool take_line(const ConfigKeys& keys, std::string_view raw_line, Config& config) {
  std::string line = trim_left(raw_line);
  const KeyRule* rule = key_of_line(keys, line);
  if (!rule) return false;
  std::string upper_line = upper(line);
  size_t equals = upper_line.find('=');
  // Without an "=" the value is taken from the start of the line, key included: ";WP_FILE_TYPE"
  // gives the file type ";".
  size_t from = equals == std::string::npos ? 0 : equals + 1;
  std::string window = upper_line.substr(std::min(from, upper_line.size()), kValueWidth);
  std::string value = trim(window);
  switch (rule->key) {
    case ConfigKey::kWpDir:
      config.wp_dir = value;
      break;
    case ConfigKey::kSizeLimit:
      config.size_limit = read_number(value);
      break;
    case ConfigKey::kFileType:
      // An empty value replaces the default "S" with an empty text.
      config.file_type = left(trim_left(window), 1);
      break;
    case ConfigKey::kTempDir:
      config.temp_dir = value;
      break;
    case ConfigKey::kBbSign:
      config.bb_sign = value;
      break;
    case ConfigKey::kLookupFile:
      config.lookup_file = value;
      break;
    case ConfigKey::kMsgFile:
      config.msg_file = value;
      break;
    case ConfigKey::kMsgDir:
      config.msg_dir = value;
      break;
  }
  return rule->counted;
}

}  // namespace

Config read_config(Disk& disk, const ConfigKeys& keys) {
  std::unique_ptr<ReadFile> file = disk.open_read("PARMS.BB");
  LineReader lines(*file);
  Config config;
  int found = 0;
  // The count is tested before a line is read, so nothing below the last counted key has an
  // effect.
  while (!lines.at_end() && found < keys.stop_count()) {
    if (take_line(keys, lines.read_line(), config)) ++found;
  }
  return config;
}

HostNumber apply_size_limit_default(HostNumber limit) {
  // Negative limits pass unchanged: -5 stays -5.
  if (limit == 0 || limit > 32000) return 32000;
  return limit;
}

}  // namespace wp
