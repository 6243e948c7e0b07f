#include "platform/host_path.h"

#include <sys/stat.h>

#include <utility>

#include "platform/directory_listings.h"
#include "platform/posix_files.h"

namespace wp {

namespace {

bool path_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool has_drive_prefix(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// `name` with slashes for backslashes.
std::string with_slashes(std::string_view name) {
  std::string text(name);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// `text` (slashes, no drive prefix) with its components joined as the
// resolution below joins them: empty ones dropped, one leading "/" kept.
std::string joined_as_written(std::string_view text) {
  std::string joined = !text.empty() && text.front() == '/' ? "/" : "";
  while (!text.empty()) {
    size_t slash = text.find('/');
    std::string_view component = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    if (component.empty()) continue;
    joined += component;
    if (slash != std::string_view::npos) joined += '/';
  }
  return joined;
}

}  // namespace

std::optional<std::string> written_path(std::string_view name) {
  std::string text = with_slashes(name);
  if (has_drive_prefix(text)) return std::nullopt;
  return joined_as_written(text);
}

std::optional<WrittenParts> written_parts(std::string_view name) {
  std::optional<std::string> written = written_path(name);
  if (!written) return std::nullopt;
  const size_t slash = written->rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string last = written->substr(start);
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  written->resize(start);
  return WrittenParts{std::move(*written), std::move(last)};
}

std::string resolve_host_path(std::string_view name, DirectoryListings& listings) {
  // A name that stands as written had every component match exactly, which
  // one system call shows instead of one per component.
  const std::optional<std::string> written = written_path(name);
  if (written && path_exists(*written)) return *written;
  const bool missing_as_written = written.has_value();
  const std::string text = with_slashes(name);

  std::string resolved;  // what is known to stand, ending in '/' unless empty
  std::string_view rest(text);
  if (has_drive_prefix(rest)) {
    std::string drive(rest.substr(0, 2));
    std::optional<std::string> local;
    if (is_directory(drive)) {
      local = drive;
    } else if (auto other = listings.find("", drive); other && is_directory(*other)) {
      local = other;
    }
    resolved = local ? *local + "/" : "/";
    rest.remove_prefix(2);
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  } else if (!rest.empty() && rest.front() == '/') {
    resolved = "/";
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  }

  bool matching = true;    // once a component is missing, the rest is kept as given
  bool as_written = true;  // every component so far stands as given
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view component = rest.substr(0, slash);
    bool last = slash == std::string_view::npos;
    rest = last ? std::string_view() : rest.substr(slash + 1);
    if (component.empty()) continue;
    std::string piece(component);
    if (matching && component != "." && component != "..") {
      // The whole name as written was just found missing: no need to ask again.
      bool known_missing = last && as_written && missing_as_written;
      if (known_missing || !path_exists(resolved + piece)) {
        if (auto found = listings.find(resolved, component)) {
          piece = *found;
          as_written = false;
        } else {
          matching = false;
        }
      }
    }
    resolved += piece;
    if (!last) resolved += '/';
  }
  return resolved;
}

}  // namespace wp
