#pragma once

#include <string>
#include <string_view>

namespace wp {

/// The seven field texts of a WP record: tag and value, with a leading space
/// for every field but the call sign (" Q~N0BBS"); an absent field is "".
struct RecordFields {
  std::string call;  // "C~N0CALL", never empty
  std::string home;
  std::string date;
  std::string expiry;
  std::string name;
  std::string zip;
  std::string location;
};

/// The record text: the field texts in order, then CR LF.
std::string record_text(const RecordFields& fields);

/// The record key: the text before the first space of a record text.
std::string record_key(std::string_view record_text);

}  // namespace wp
