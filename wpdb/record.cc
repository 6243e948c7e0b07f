#include "wpdb/record.h"

#include "frame/number.h"
#include "frame/text.h"

namespace wp {

std::string record_text(const RecordFields& fields) {
  std::string text;
  text.reserve(fields.call.size() + fields.home.size() + fields.date.size() + fields.expiry.size() +
               fields.name.size() + fields.zip.size() + fields.location.size() + kLineBreak.size());
  text += fields.call;
  text += fields.home;
  text += fields.date;
  text += fields.expiry;
  text += fields.name;
  text += fields.zip;
  text += fields.location;
  text += kLineBreak;
  return text;
}

std::string record_key(std::string_view record_text) {
  return std::string(record_text.substr(0, record_text.find(' ')));
}

std::string call_of_key(std::string_view key) { return key.size() <= 2 ? std::string() : std::string(key.substr(2)); }

float date_value(std::string_view date_field) { return read_number(right(date_field, 6)); }

double century_date(float date) {
  double value = date;
  if (value > 0 && value < 800000) value += 1000000;
  return value;
}

}  // namespace wp
