#include "wpadmin/output.h"

#include "platform/cp437.h"

namespace wp::admin {

void Output::flush() {
  if (file_ == nullptr) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  std::fflush(file_);
  buffer_.clear();
}

namespace {

// True when `text` holds `a` or `b`, ASCII bytes that code page 437 and
// UTF-8 share.
bool holds(std::string_view text, char a, char b) {
  bool found = false;
  for (char c : text) found |= c == a || c == b;
  return found;
}

// Appends `text` as UTF-8, each `a` and `b` in it with `escape` in front.
void append_escaped(std::string& out, std::string_view text, char a, char b, char escape) {
  if (!holds(text, a, b)) {
    append_cp437_as_utf8(out, text);
    return;
  }
  for (char c : cp437_to_utf8(text)) {
    if (c == a || c == b) out += escape;
    out += c;
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  // The code page's glyphs stand for the control bytes, so that only the
  // quote and the backslash need an escape.
  out += '"';
  append_escaped(out, text, '"', '\\', '\\');
  out += '"';
}

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

void append_csv_field(std::string& out, std::string_view text) {
  // Line ends and other control bytes are glyphs in UTF-8: only a comma or
  // a quote needs the quotes.
  if (!holds(text, ',', '"')) {
    append_cp437_as_utf8(out, text);
    return;
  }
  out += '"';
  append_escaped(out, text, '"', '"', '"');
  out += '"';
}

std::string shown(std::string_view text) { return cp437_to_utf8(text); }

std::string padded(std::string_view text, size_t width) {
  size_t characters = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  std::string result(text);
  if (characters < width) result.append(width - characters, ' ');
  return result;
}

}  // namespace wp::admin
