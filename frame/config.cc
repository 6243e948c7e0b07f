/*
 * Reads PARMS.BB line by line into a Config. key_of_line matches the start of a line against the
 * kKeys table, and take_line cuts out the value, stores it and tells whether the key counts toward
 * the stop. read_config ends at the end of the file or once enough counted keys were taken, so the
 * order of lines in the file matters: a key below the last counted one keeps its default.
 */
#include "frame/config.h"

#include <memory>
#include <vector>

#include "frame/number.h"
#include "frame/text.h"
#include "platform/line_reader.h"

namespace wp {
namespace {

enum class Key { kWpDir, kSizeLimit, kFileType, kTempDir, kBbSign, kLookupFile, kMsgFile, kMsgDir };

struct KeyRule {
  const char* word;  // compared with as many leading characters of the line
  Key key;
  bool counted;
  bool keldor;
  bool mirtas;
};

// In the order in which a line is tested.
constexpr KeyRule kKeys[] = {
    {";DARVIK_DIR", Key::kWpDir, false, true, true},
    {";WP_FILE_SIZE", Key::kSizeLimit, false, true, true},
    {";WP_FILE_TYPE", Key::kFileType, false, true, true},
    {"TEMP_DIR", Key::kTempDir, false, true, false},
    {"BB_SIGN", Key::kBbSign, true, true, true},
    {"H_LOOKUP_FILE", Key::kLookupFile, true, true, false},
    {"MSG_FILE", Key::kMsgFile, true, true, true},
    {"MSG_DIR", Key::kMsgDir, true, true, false},
};

constexpr size_t kValueWidth = 60;

// The first rule in table order wins, and rules of the other program are passed over, so their
// lines neither set a value nor count. A line shorter than the word can't match.
const KeyRule* key_of_line(Program program, std::string_view line) {
  for (const KeyRule& rule : kKeys) {
    if (!(program == Program::kKeldor ? rule.keldor : rule.mirtas)) continue;
    std::string_view word = rule.word;
    if (upper(line.substr(0, word.size())) == word) return &rule;
  }
  return nullptr;
}

// Takes one line; returns true when it was taken by a counted key.
bool take_line(Program program, std::string_view raw_line, Config& config) {
  std::string line = trim_left(raw_line);
  const KeyRule* rule = key_of_line(program, line);
  if (!rule) return false;
  std::string upper_line = upper(line);
  size_t equals = upper_line.find('=');
  // Without "=" the value starts at 0, so the key word itself becomes part of the value.
  size_t from = equals == std::string::npos ? 0 : equals + 1;
  // Cut before trimming, so spaces after "=" use up part of the width.
  std::string window = upper_line.substr(std::min(from, upper_line.size()), kValueWidth);
  std::string value = trim(window);
  switch (rule->key) {
    case Key::kWpDir: config.wp_dir = value; break;
    case Key::kSizeLimit: config.size_limit = read_number(value); break;
    // An empty value replaces the default "S" with an empty text.
    case Key::kFileType: config.file_type = left(trim_left(window), 1); break;
    case Key::kTempDir: config.temp_dir = value; break;
    case Key::kBbSign: config.bb_sign = value; break;
    case Key::kLookupFile: config.lookup_file = value; break;
    case Key::kMsgFile: config.msg_file = value; break;
    case Key::kMsgDir: config.msg_dir = value; break;
  }
  return rule->counted;
}

// Equals the number of counted rules each program has in kKeys. Lines are counted, not distinct
// keys, so a repeated key can reach the stop before another was seen.
int counted_key_stop(Program program) { return program == Program::kKeldor ? 4 : 2; }

}  // namespace

Config read_config(Program program, Disk& disk) {
  std::unique_ptr<ReadFile> file = disk.open_read("PARMS.BB");
  LineReader lines(*file);
  Config config;
  int found = 0;
  while (!lines.at_end() && found < counted_key_stop(program)) {
    if (take_line(program, lines.read_line(), config)) ++found;
  }
  return config;
}

// Negative limits pass through unchanged: -5 stays -5.
float apply_size_limit_default(float limit) {
  if (limit == 0 || limit > 32000) return 32000;
  return limit;
}

}  // namespace wp
