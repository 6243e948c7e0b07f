/*
 * Cuts, searches, trims and joins text by 1-based positions, which become 0-based offsets for the
 * standard string calls. Numbers below the range throw before that conversion, which would turn a
 * negative one into a huge unsigned one.
 */
#include "frame/text.h"

#include <algorithm>

#include "platform/run_error.h"

namespace wp {

std::string mid(std::string_view text, long start, long length) {
  if (start < 1 || length < 0) throw RunError(err::kIllegalFunctionCall);
  size_t from = static_cast<size_t>(start - 1);
  // substr throws std::out_of_range for an offset past the end, so such a start is answered here;
  // a long length it cuts itself: mid("ABC", 3, 5) gives "C".
  if (from >= text.size()) return {};
  return std::string(text.substr(from, static_cast<size_t>(length)));
}

std::string mid(std::string_view text, long start) {
  if (start < 1) throw RunError(err::kIllegalFunctionCall);
  size_t from = static_cast<size_t>(start - 1);
  return from >= text.size() ? std::string() : std::string(text.substr(from));
}

std::string left(std::string_view text, long count) {
  if (count < 0) throw RunError(err::kIllegalFunctionCall);
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string right(std::string_view text, long count) {
  if (count < 0) throw RunError(err::kIllegalFunctionCall);
  size_t n = static_cast<size_t>(count);
  // Without this, text.size() - n would wrap below zero for a count longer than the text.
  if (n >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

long find_text(std::string_view text, std::string_view pattern, long start) {
  if (start < 1) throw RunError(err::kIllegalFunctionCall);
  size_t from = static_cast<size_t>(start - 1);
  // Comes before the search because find reports an empty pattern even at the very end:
  // find_text("AB", "", 3) has to give 0.
  if (text.empty() || from >= text.size()) return 0;
  size_t at = text.find(pattern, from);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string trim_left(std::string_view text) {
  size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string() : std::string(text.substr(at));
}

std::string trim_right(std::string_view text) {
  size_t at = text.find_last_not_of(' ');
  return at == std::string_view::npos ? std::string() : std::string(text.substr(0, at + 1));
}

std::string trim(std::string_view text) { return trim_left(trim_right(text)); }

std::string concatenated(std::span<const std::string_view> parts) {
  size_t length = 0;
  for (std::string_view part : parts) length += part.size();
  // Sized once and filled: appending part by part costs more than the copying.
  std::string text(length, '\0');
  char* out = text.data();
  // std::copy returns the end of what it wrote, where the next part starts.
  for (std::string_view part : parts) out = std::copy(part.begin(), part.end(), out);
  return text;
}

}  // namespace wp
