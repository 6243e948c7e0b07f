#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace wp::admin {

/// A stream of text for standard output or standard error, written out in
/// large pieces. Without a file it keeps everything, for tests.
class Output {
 public:
  explicit Output(std::FILE* file = nullptr) : file_(file) {}
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  Output& operator<<(std::string_view text) {
    buffer_.append(text);
    if (file_ != nullptr && buffer_.size() >= kFlushAt) flush();
    return *this;
  }
  Output& operator<<(char c) { return *this << std::string_view(&c, 1); }
  Output& operator<<(long number) { return *this << std::string_view(std::to_string(number)); }

  /// Writes out what is buffered (nothing without a file).
  void flush();
  /// Everything written so far, when there is no file.
  const std::string& text() const { return buffer_; }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  std::FILE* file_;
  std::string buffer_;
};

/// Appends `text`, a host text in code page 437, as a JSON string with its
/// quotes, in UTF-8.
void append_json_string(std::string& out, std::string_view text);
std::string json_string(std::string_view text);

/// Appends `text`, a host text in code page 437, as a field of a CSV file
/// (RFC 4180) in UTF-8: quoted when it holds a comma, a quote or a line
/// end, each quote doubled.
void append_csv_field(std::string& out, std::string_view text);

/// `text`, a host text in code page 437, as UTF-8 for a terminal: control
/// bytes show as their code page glyphs.
std::string shown(std::string_view text);

/// `text` followed by spaces up to `width` characters of a terminal (each
/// UTF-8 sequence one character); longer texts are not cut.
std::string padded(std::string_view text, size_t width);

}  // namespace wp::admin
