#include "frame/number.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace wp {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Walks a text character by character, passing over blanks.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  // Moves past blanks and returns the next character without consuming it, or -1 at the end. The
  // cast keeps bytes above 127 from turning negative and looking like the end. advance() relies on
  // a peek() before it to have passed the blanks.
  int peek() {
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1;
  }
  void advance() { ++at_; }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

HostNumber clamp_to_single(double value) {
  if (std::isnan(value)) return 0;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<HostNumber>(value);
}

// Reads the digits of a whole number in `radix`; `found` tells whether
// there was one.
HostNumber read_radix_number(Cursor& cursor, int radix, bool& found) {
  double value = 0;
  for (;;) {
    int c = cursor.peek();
    int digit = -1;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (radix == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (radix == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    if (digit < 0 || digit >= radix) break;
    value = std::fmin(value * radix + digit, 1e300);
    cursor.advance();
    found = true;
  }
  return clamp_to_single(value);
}

// Reads the number at the cursor as read_number says, leaving the cursor
// where reading stopped; `found` tells whether there was a number.
HostNumber read_number_at(Cursor& cursor, bool& found) {
  found = false;
  if (cursor.peek() == '&') {
    cursor.advance();
    int letter = cursor.peek();
    if (letter == 'H') {
      cursor.advance();
      return read_radix_number(cursor, 16, found);
    }
    if (letter == 'O') {
      cursor.advance();
      return read_radix_number(cursor, 8, found);
    }
    return 0;  // "&" begins no number unless the H or O of a prefix follows
  }

  // Collect the number as a plain decimal text and let strtod do the rounding.
  std::string number;
  int c = cursor.peek();
  if (c == '+' || c == '-') {
    number += static_cast<char>(c);
    cursor.advance();
  }
  bool digits = false;
  bool point = false;
  for (c = cursor.peek(); (c >= '0' && c <= '9') || (c == '.' && !point); c = cursor.peek()) {
    if (c == '.')
      point = true;
    else
      digits = true;
    number += static_cast<char>(c);
    cursor.advance();
  }
  if (!digits) return 0;
  found = true;
  // The exponent letters count in upper case only: "9e0601" is 9, not a
  // number too large to be a date.
  if (c == 'E' || c == 'D') {
    cursor.advance();
    long exponent = 0;
    bool negative = false;
    c = cursor.peek();
    if (c == '+' || c == '-') {
      negative = c == '-';
      cursor.advance();
    }
    for (c = cursor.peek(); c >= '0' && c <= '9'; c = cursor.peek()) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      cursor.advance();
    }
    number += 'e';
    number += std::to_string(negative ? -exponent : exponent);
  }
  return clamp_to_single(std::strtod(number.c_str(), nullptr));
}

}  // namespace

HostNumber read_number(std::string_view text) {
  Cursor cursor(text);
  bool found;
  return read_number_at(cursor, found);
}

bool is_number_text(std::string_view text) {
  Cursor cursor(text);
  bool found;
  read_number_at(cursor, found);
  return found && cursor.peek() == -1;
}

std::string number_text(HostNumber value) {
  std::string sign = value < 0 ? "-" : " ";
  double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0";
  if (magnitude < 1e7 && magnitude == std::floor(magnitude))
    return sign + std::to_string(static_cast<long>(magnitude));

  // Seven significant digits and the decimal exponent.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 6);
  int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int count = static_cast<int>(digits.size());

  if (exponent >= 0 && exponent < 7) {
    // Fixed form: the digits with the point after exponent + 1 of them.
    std::string whole = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
    whole.append(static_cast<size_t>(std::max(0, exponent + 1 - count)), '0');
    if (count > exponent + 1) whole.append(".").append(digits, static_cast<size_t>(exponent + 1));
    return sign + whole;
  }
  if (exponent < 0 && -exponent - 1 + count <= 7)
    return sign + "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;

  std::string mantissa = digits.substr(0, 1);
  if (count > 1) mantissa.append(".").append(digits, 1);
  char exponent_text[16];
  std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return sign + mantissa + exponent_text;
}

}  // namespace wp
