#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace wp::admin {

/// Writes `text` at `out` as it stands; gives the end.
inline char* put(char* out, std::string_view text) {
  const char* from = text.data();
  const size_t size = text.size();
  // Most texts written are fields of a few bytes: fixed-size copies, which
  // become plain loads and stores, cost far less than a call to memcpy.
  if (size >= 8 && size <= 16) {
    std::memcpy(out, from, 8);
    std::memcpy(out + size - 8, from + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    std::memcpy(out, from, 4);
    std::memcpy(out + size - 4, from + size - 4, 4);
  } else if (size > 0 && size < 4) {
    out[0] = from[0];
    out[size / 2] = from[size / 2];
    out[size - 1] = from[size - 1];
  } else if (size > 16) {
    std::memcpy(out, from, size);
  }
  return out + size;
}

/// A stream of text for standard output or standard error, gathered in one
/// large buffer and written out with few write calls. Without a file
/// descriptor it keeps everything, for tests.
class Output {
 public:
  /// Writes to the open file descriptor `fd`; -1 keeps the text.
  explicit Output(int fd = -1);
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    commit(put(room(text.size()), text));
    return *this;
  }
  Output& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Output& operator<<(long number);

  /// Room for `most` bytes after the text, for a caller that writes there
  /// in place and then calls commit() with the end of what it wrote.
  char* room(size_t most) {
    if (most > capacity_ - used_) make_room(most);
    return buffer_.get() + used_;
  }
  void commit(char* end) {
    used_ = static_cast<size_t>(end - buffer_.get());
    if (fd_ >= 0 && used_ >= kFlushAt) flush();
  }

  /// Writes out what is buffered (nothing without a file descriptor).
  void flush();
  /// The errno of the write that failed (a full disk, say), 0 while none
  /// has; what is written after a failure is dropped.
  int failure() const { return failure_; }
  /// Everything written so far, when there is no file descriptor.
  std::string_view text() const { return std::string_view(buffer_.get(), used_); }

 private:
  static constexpr size_t kFlushAt = size_t{1} << 18;
  void make_room(size_t most);

  int fd_;
  int failure_ = 0;
  // Never filled first: only the bytes written are touched.
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t used_ = 0;  // the text is the first used_ bytes
};

/// The most bytes that put_json_string and put_csv_field write for a text of
/// `length` bytes.
inline constexpr size_t most_escaped_bytes(size_t length) { return 3 * length + 2; }

/// Writes `text`, a host text in code page 437, at `out` as a JSON string
/// with its quotes, in UTF-8; gives the end. The code page's glyphs stand
/// for the control bytes, so that only the quote and the backslash need an
/// escape.
char* put_json_string(char* out, std::string_view text);

/// Writes `text`, a host text in code page 437, at `out` as a field of a
/// CSV file (RFC 4180) in UTF-8: quoted when it holds a comma or a quote,
/// each quote doubled; gives the end. Line ends and other control bytes
/// become their code page glyphs, so they need no quotes.
char* put_csv_field(char* out, std::string_view text);

/// Appends put_json_string(text) to `out`.
void append_json_string(std::string& out, std::string_view text);

/// `text`, a host text in code page 437, as UTF-8 for a terminal: control
/// bytes show as their code page glyphs.
std::string shown(std::string_view text);

/// `text` followed by spaces up to `width` characters of a terminal (each
/// UTF-8 sequence one character); longer texts are not cut.
std::string padded(std::string_view text, size_t width);

}  // namespace wp::admin
