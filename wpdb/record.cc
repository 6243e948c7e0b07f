#include "wpdb/record.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "frame/number.h"
#include "frame/text.h"

namespace wp {

namespace {

// The texts that make up the record text, in order.
std::array<std::string_view, 8> parts_of(const RecordFields& fields) {
  return {fields.call,
          fields.home,
          fields.date,
          fields.expiry,
          fields.name,
          fields.zip,
          fields.location,
          kLineBreak};
}

}  // namespace

std::string record_text(const RecordFields& fields) { return concatenated(parts_of(fields)); }

bool too_long_for_a_record(const RecordFields& fields) {
  size_t length = 0;
  for (std::string_view part : parts_of(fields)) length += part.size();
  return length - kLineBreak.size() > 255;
}

void trim_suffix(std::string& field) {
  if (field.find('-') == std::string::npos) return;
  while (!field.empty() && static_cast<unsigned char>(field.back()) <= '@') field.pop_back();
}

bool holds_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string record_key(std::string_view record_text) {
  return std::string(record_text.substr(0, record_text.find(' ')));
}

std::string record_key(const RecordFields& fields) {
  // The usual record: the call holds no space and the next field text
  // starts with one.
  if (!fields.home.empty() && fields.home.front() == ' ' && fields.call.find(' ') == std::string::npos)
    return fields.call;
  std::string key;
  for (std::string_view part : parts_of(fields)) {
    size_t space = part.find(' ');
    key += part.substr(0, space);
    if (space != std::string_view::npos) break;
  }
  return key;
}

std::string call_of_key(std::string_view key) {
  return key.size() <= 2 ? std::string() : std::string(key.substr(2));
}

HostNumber date_value(std::string_view date_field) {
  return date_number(date_field.substr(date_field.size() - std::min<size_t>(date_field.size(), 6)));
}

HostNumber date_number(std::string_view text) {
  // Nine digits at most: their value fits the integer, and as a float it
  // rounds as strtod's exact double does.
  uint32_t value = 0;
  size_t digits = 0;
  while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + static_cast<uint32_t>(text[digits++] - '0');
  if (digits == 0) return read_number(text);
  for (char c : text.substr(digits))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return read_number(text);
  return static_cast<HostNumber>(value);
}

double comparable_date(HostNumber date) {
  double value = date;
  if (value > 999999) return 0;
  if (value > 0 && value < 800000) value += 1000000;
  return value;
}

}  // namespace wp
