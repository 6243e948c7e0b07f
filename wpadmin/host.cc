/*
 * Turns the host's PARMS.BB and its WP directory into what the commands work on. read_host reads
 * the settings once for each of the two programs and notes where the readings differ.
 * list_wp_directory takes the resulting Config, splits its directory text and gives each name that
 * fits a kind through kind_of. The functions that read from the disk first set tool.file to what
 * they are about to read.
 */
#include "wpadmin/host.h"

#include <algorithm>
#include <array>

#include "frame/number.h"
#include "frame/program.h"
#include "frame/text.h"
#include "frame/wp_lock.h"
#include "platform/ascii_case.h"
#include "platform/file_ops.h"
#include "wpdb/bucket.h"

namespace wp::admin {

namespace {

// How the WP settings of `other` differ from those of `config`, "" when not.
std::string settings_difference(const Config& config, const Config& other) {
  std::string difference;
  auto note = [&](std::string_view key, const std::string& ours, const std::string& theirs) {
    if (ours == theirs) return;
    if (!difference.empty()) difference += "; ";
    difference += std::string(key) + ": keldor reads \"" + ours + "\", mirtas \"" + theirs + "\"";
  };
  note(";DARVIK_DIR", config.wp_dir, other.wp_dir);
  // Compared as the text number_text gives, so two limits count as different only when they would
  // print differently.
  note(";WP_FILE_SIZE", trim(number_text(config.size_limit)), trim(number_text(other.size_limit)));
  note(";WP_FILE_TYPE", config.file_type, other.file_type);
  return difference;
}

// The directory part of a WP directory text, up to its last separator or
// drive colon, and the rest.
std::pair<std::string, std::string> split_directory(std::string_view wp_dir) {
  // "C:\BBS\WP\" gives itself and an empty rest; "C:\BBS\WPX" gives "C:\BBS\" and "WPX". The
  // separator stays with the directory, so the two parts joined are the text again.
  const size_t cut = wp_dir.find_last_of("\\/:");
  if (cut == std::string_view::npos) return {"", std::string(wp_dir)};
  return {std::string(wp_dir.substr(0, cut + 1)), std::string(wp_dir.substr(cut + 1))};
}

bool has_prefix_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

EntryKind kind_of(std::string_view name, std::string_view file_type) {
  if (equal_ignoring_case(name, "UPDATE.NOT")) return EntryKind::kExclusionList;
  if (equal_ignoring_case(name, "LAST.WPH")) return EntryKind::kLastSeen;
  if (equal_ignoring_case(name, wp_lock_name(""))) return EntryKind::kLock;
  if (is_bucket_name(name, file_type)) return EntryKind::kBucket;
  if (is_wp_temporary(name)) return EntryKind::kTemporary;
  return EntryKind::kOther;
}

}  // namespace

Host read_host(Tool& tool) {
  tool.file = "PARMS.BB";
  Host host;
  host.config = read_config(tool.disk, traits_of(Program::kKeldor).config_keys);
  Config mirtas = read_config(tool.disk, traits_of(Program::kMirtas).config_keys);
  host.config.size_limit = apply_size_limit_default(host.config.size_limit);
  mirtas.size_limit = apply_size_limit_default(mirtas.size_limit);
  host.mismatch = settings_difference(host.config, mirtas);
  return host;
}

bool is_bucket_name(std::string_view name, std::string_view file_type) {
  // The first characters that bucket_name can give, by file type.
  static const std::array<bool, 256> kClassCharacters = [] {
    // Built once by running every byte value through bucket_class, so it follows that function
    // when it changes.
    std::array<bool, 256> possible{};
    for (int c = 0; c < 256; ++c)
      possible[static_cast<unsigned char>(upper(bucket_class(static_cast<char>(c))))] = true;
    return possible;
  }();
  // The length is tested first: substr(2) throws on a name shorter than two characters.
  if (name.size() != 5 || !equal_ignoring_case(name.substr(2), ".WP") ||
      refused_bucket_name(name.substr(0, 2)))
    return false;
  const char first = upper(name[0]);
  return file_type == "S" ? first == '0' : kClassCharacters[static_cast<unsigned char>(first)];
}

WpDirectory list_wp_directory(Tool& tool, const Config& config) {
  const auto [directory, prefix] = split_directory(config.wp_dir);
  tool.file = directory.empty() ? "." : directory;
  WpDirectory listing;
  // "", ".\" and "./" count as the host directory; "X" does not, as it only selects names
  // beginning with X.
  listing.host_directory = prefix.empty() && (directory.empty() || directory == ".\\" || directory == "./");
  std::vector<WpEntry>& entries = listing.entries;
  for (std::string& listed : tool.disk.entry_names(directory)) {
    if (!has_prefix_ignoring_case(listed, prefix)) continue;
    // With "C:\BBS\WPX" a listed "wpx0A.WP" becomes the name "0A.WP" and the path
    // "C:\BBS\WPX0A.WP": the prefix in the path has the letter case of the setting.
    std::string name = listed.substr(prefix.size());
    std::string path = config.wp_dir + name;
    // Files only: a directory (".", "..", any other) is no file of the programs.
    if (name.empty() || !tool.disk.exists(path)) continue;
    // Settled before name is moved into the entry.
    const EntryKind kind = kind_of(name, config.file_type);
    entries.push_back({std::move(name), std::move(path), kind});
  }
  // Byte order, whatever order the disk lists in; upper case comes before lower.
  std::sort(
      entries.begin(), entries.end(), [](const WpEntry& a, const WpEntry& b) { return a.name < b.name; });
  return listing;
}

std::string read_file(Tool& tool, const std::string& path) {
  tool.file = path;
  return read_whole_file(tool.disk, path);
}

}  // namespace wp::admin
