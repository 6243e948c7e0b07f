/*
 * Keeps the files in one map under a normalised key, with the spelling each was created with
 * beside the content. Opening for reading copies the content, so later changes do not reach that
 * reader; opening for writing hands out a pointer to the live content, so appended bytes show at
 * once to anyone who opens the file next. Failures are thrown as RunError, but a refused lock is a
 * null handle.
 */
#include "testsupport/memory_disk.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/run_error.h"

namespace wp {

namespace {

class MemoryReadFile : public ReadFile {
 public:
  explicit MemoryReadFile(std::string content) : content_(std::move(content)) {}
  uint64_t size() override { return content_.size(); }
  size_t read_at(uint64_t offset, char* buffer, size_t count) override {
    if (offset >= content_.size()) return 0;
    // A read that crosses the end is cut short: of 10 bytes, asking for 4 at offset 8 gives 2.
    size_t n = std::min<uint64_t>(count, content_.size() - offset);
    std::memcpy(buffer, content_.data() + offset, n);
    return n;
  }

 private:
  std::string content_;  // a snapshot taken at open
};

// Appends straight to the disk's own string, so the disk must outlive this file and the entry must
// not be removed or renamed while it is open. A null content_ means closed: it makes further calls
// throw and tells the destructor to keep what was written.
class MemoryWriteFile : public WriteFile {
 public:
  /// `content` is cut back to the length it has now unless close() is
  /// reached, as on the real disk.
  explicit MemoryWriteFile(std::string* content) : content_(content), opened_at_(content->size()) {}
  ~MemoryWriteFile() override {
    if (content_ != nullptr) content_->resize(opened_at_);
  }
  void write(std::string_view bytes) override {
    if (content_ == nullptr) throw RunError(err::kBadFileNumber);
    content_->append(bytes);
  }
  uint64_t size() override {
    if (content_ == nullptr) throw RunError(err::kBadFileNumber);
    return content_->size();
  }
  void close() override {
    if (content_ == nullptr) throw RunError(err::kBadFileNumber);
    content_ = nullptr;
  }

 private:
  std::string* content_;  // entries of a std::map stay put
  size_t opened_at_;
};

// The lock is nothing but its key's presence in the shared set, which the destructor ends.
class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(std::shared_ptr<std::set<std::string>> locked, std::string key)
      : locked_(std::move(locked)), key_(std::move(key)) {}
  ~MemoryFileLock() override { locked_->erase(key_); }

 private:
  std::shared_ptr<std::set<std::string>> locked_;
  std::string key_;
};

}  // namespace

std::string MemoryDisk::key_for(std::string_view name) {
  std::string key(name);
  // One byte becomes one byte, so "wp\0l.wp" turns into "WP/0L.WP" of the same length; entry_names
  // relies on that.
  for (char& c : key) c = c == '\\' ? '/' : upper(c);
  return key;
}

bool MemoryDisk::exists(std::string_view name) { return entries_.count(key_for(name)) != 0; }

std::unique_ptr<ReadFile> MemoryDisk::open_read(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  auto it = entries_.find(key_for(name));
  if (it == entries_.end()) throw RunError(err::kFileNotFound);
  return std::make_unique<MemoryReadFile>(it->second.content);
}

std::unique_ptr<WriteFile> MemoryDisk::open_write(std::string_view name, WriteMode mode) {
  if (name.empty()) throw RunError(err::kBadFileName);
  // An existing entry is left as it is, with its first spelling and the content that an append
  // continues.
  auto [it, added] = entries_.try_emplace(key_for(name), Entry{std::string(name), {}});
  // Clearing comes before the write file notes its starting length, so a created file that is
  // never closed ends up empty.
  if (mode == WriteMode::kCreate) it->second.content.clear();
  return std::make_unique<MemoryWriteFile>(&it->second.content);
}

void MemoryDisk::remove(std::string_view name) {
  if (entries_.erase(key_for(name)) == 0) throw RunError(err::kFileNotFound);
}

void MemoryDisk::rename(std::string_view from, std::string_view to) {
  auto it = entries_.find(key_for(from));
  if (it == entries_.end()) throw RunError(err::kFileNotFound);
  Entry moved{std::string(to), std::move(it->second.content)};
  // Erasing before inserting lets a rename that changes only letter case work, since both names
  // then have the same key. A different file already at `to` is replaced.
  entries_.erase(it);
  entries_.insert_or_assign(key_for(to), std::move(moved));
}

std::unique_ptr<FileLock> MemoryDisk::try_lock(std::string_view name) {
  if (name.empty()) throw RunError(err::kBadFileName);
  std::string key = key_for(name);
  // Locking a missing file creates it empty, and it remains after the lock is gone.
  entries_.try_emplace(key, Entry{std::string(name), {}});
  if (!locked_->insert(key).second) return nullptr;
  return std::make_unique<MemoryFileLock>(locked_, std::move(key));
}

std::vector<std::string> MemoryDisk::entry_names(std::string_view directory) {
  const std::string prefix = key_for(directory);
  std::vector<std::string> names;
  for (const auto& [key, entry] : entries_) {
    // The directory is a plain prefix and needs its trailing separator: "WP/" finds "WP/0L.WP",
    // but "WP" does not, as a slash follows the prefix. An empty one lists the names without any
    // separator.
    if (!key.starts_with(prefix) || key.find('/', prefix.size()) != std::string::npos) continue;
    // The tail is cut from the created name by length, which keeps its original letter case.
    names.push_back(entry.name.substr(entry.name.size() - (key.size() - prefix.size())));
  }
  return names;
}

void MemoryDisk::put(std::string_view name, std::string_view content) {
  entries_.insert_or_assign(key_for(name), Entry{std::string(name), std::string(content)});
}

std::string MemoryDisk::get(std::string_view name) const {
  auto it = entries_.find(key_for(name));
  // A missing file and an empty one look the same here; exists() tells them apart.
  return it == entries_.end() ? std::string() : it->second.content;
}

std::map<std::string, std::string> MemoryDisk::files() const {
  std::map<std::string, std::string> out;
  for (const auto& [key, entry] : entries_) out[entry.name] = entry.content;
  return out;
}

uint64_t MemoryDisk::bytes_held() const {
  uint64_t held = 0;
  for (const auto& [key, entry] : entries_) held += entry.content.size();
  return held;
}

}  // namespace wp
