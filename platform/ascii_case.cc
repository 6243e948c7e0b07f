/*
 * Folds and compares text byte by byte through the header's inline char overloads, so bytes other
 * than ASCII letters must match exactly.
 */
#include "platform/ascii_case.h"

namespace wp {

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper(c);
  return result;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower(c);
  return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

size_t find_ignoring_case(std::string_view text, std::string_view word) {
  if (word.empty()) return 0;
  const char first_upper = upper(word.front()), first_lower = lower(word.front());
  // Adding to `at`, not subtracting from the text's size, keeps a longer word from wrapping the
  // unsigned bound: 0 + 6 <= 5 fails and npos is returned.
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    const char c = text[at];
    if ((c == first_upper || c == first_lower) && equal_ignoring_case(text.substr(at, word.size()), word))
      return at;
  }
  return std::string_view::npos;
}

}  // namespace wp
