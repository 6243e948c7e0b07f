#include "platform/line_end.h"

namespace wp {

size_t find_line_end(std::string_view text, size_t from) {
  // Windows of a few lines, each searched for each byte: find_first_of tests
  // every byte against the set in turn, which costs far more, and a search
  // for the LF alone would run on through a text whose lines end in CR only.
  constexpr size_t kWindow = 256;
  for (size_t at = from; at < text.size(); at += kWindow) {
    std::string_view window = text.substr(at, kWindow);
    size_t lf = window.find('\n');
    size_t cr = window.substr(0, lf).find('\r');
    if (cr != std::string_view::npos) return at + cr;
    if (lf != std::string_view::npos) return at + lf;
  }
  return std::string_view::npos;
}

}  // namespace wp
