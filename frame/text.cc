#include "frame/text.h"

#include <cstdint>
#include <cstring>

#include "platform/run_error.h"

namespace wp {

std::string mid(std::string_view text, long start, long length) {
  if (start < 1 || length < 0) throw RunError(err::kIllegalFunctionCall);
  size_t from = static_cast<size_t>(start - 1);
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
  if (n >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

long find_text(std::string_view text, std::string_view pattern, long start) {
  if (start < 1) throw RunError(err::kIllegalFunctionCall);
  size_t from = static_cast<size_t>(start - 1);
  if (text.empty() || from >= text.size()) return 0;
  size_t at = text.find(pattern, from);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string upper(std::string_view text) {
  std::string result(text);
  upper_in_place(result, 0, result.size());
  return result;
}

void upper_in_place(std::string& text, size_t from, size_t count) {
  // Eight bytes at a time: the route lookup upper-cases megabytes, where a
  // byte at a time costs more than all the rest of its search.
  constexpr uint64_t kEach = 0x0101010101010101ull;
  char* at = text.data() + from;
  char* const end = at + count;
  for (; end - at >= 8; at += 8) {
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // Per byte, with no carry between bytes: the top bit of `from_a` is set
    // where the low seven bits are 'a' or above, that of `past_z` where they
    // are above 'z'; a letter also has its own top bit clear.
    const uint64_t low = word & (0x7f * kEach);
    const uint64_t from_a = low + (0x80 - 'a') * kEach;
    const uint64_t past_z = low + (0x80 - 'z' - 1) * kEach;
    const uint64_t letters = from_a & ~past_z & ~word & (0x80 * kEach);
    word ^= letters >> 2;  // 0x20, the bit that makes a letter lower case
    std::memcpy(at, &word, sizeof word);
  }
  for (; at < end; ++at)
    if (static_cast<unsigned char>(*at - 'a') < 26) *at = static_cast<char>(*at - ('a' - 'A'));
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

}  // namespace wp
