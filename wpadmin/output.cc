/*
 * Gathers output in a growing buffer before writing it to a file descriptor, and turns code page
 * 437 text into UTF-8 for JSON, CSV and plain display. A writer asks for room for the most bytes
 * it may need, writes through the pointer and commits where it stopped. The put functions check no
 * bounds, so their caller must provide that room first.
 */
#include "wpadmin/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "platform/cp437.h"

namespace wp::admin {

Output::Output(int fd) : fd_(fd) {}

// 24 bytes hold any 64-bit number, which takes at most 20 with its sign.
Output& Output::operator<<(long number) {
  char* at = room(24);
  commit(std::to_chars(at, at + 24, number).ptr);
  return *this;
}

void Output::make_room(size_t most) {
  // Flushing first often frees enough room to avoid growing.
  if (used_ >= kFlushAt) flush();
  if (most <= capacity_ - used_) return;
  // Room for what is written before it is flushed, and the room asked for
  // after that; without a file descriptor, for everything.
  const size_t capacity = std::max({used_ + most, 2 * capacity_, kFlushAt + kFlushAt / 4});
  std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(buffer_.get(), used_, grown.get());
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void Output::flush() {
  if (fd_ < 0) return;
  // A short write goes on from where it stopped. After a failure the loop no longer runs, so later
  // output is dropped.
  for (size_t done = 0; done < used_ && failure_ == 0;) {
    const ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0)
      failure_ = wrote < 0 ? errno : EIO;
    else
      done += static_cast<size_t>(wrote);
  }
  used_ = 0;
}

namespace {

// Writes `text` as UTF-8, each `a` and `b` in it (ASCII bytes, which code
// page 437 and UTF-8 share) with `escape` in front.
char* put_escaped(char* out, std::string_view text, char a, char b, char escape) {
  for (;;) {
    // npos is the largest size_t, so the minimum is the nearer match, and npos only when neither
    // character is left.
    const size_t special = std::min(text.find(a), text.find(b));
    out = write_cp437_as_utf8(out, text.substr(0, special));
    if (special == std::string_view::npos) return out;
    *out++ = escape;
    *out++ = text[special];
    text.remove_prefix(special + 1);
  }
}

}  // namespace

char* put_json_string(char* out, std::string_view text) {
  *out++ = '"';
  out = put_escaped(out, text, '"', '\\', '\\');
  *out++ = '"';
  return out;
}

char* put_csv_field(char* out, std::string_view text) {
  if (text.find(',') == std::string_view::npos && text.find('"') == std::string_view::npos)
    return write_cp437_as_utf8(out, text);
  *out++ = '"';
  out = put_escaped(out, text, '"', '"', '"');
  *out++ = '"';
  return out;
}

void append_json_string(std::string& out, std::string_view text) {
  const size_t start = out.size();
  // Sized for the worst case, then cut back to what was written.
  out.resize(start + most_escaped_bytes(text.size()));
  out.resize(static_cast<size_t>(put_json_string(out.data() + start, text) - out.data()));
}

std::string shown(std::string_view text) { return cp437_to_utf8(text); }

std::string padded(std::string_view text, size_t width) {
  size_t characters = 0;
  // Skips UTF-8 continuation bytes, so a two-byte letter counts as one character.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  std::string result(text);
  if (characters < width) result.append(width - characters, ' ');
  return result;
}

}  // namespace wp::admin
