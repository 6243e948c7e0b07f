#pragma once

#include <string>
#include <string_view>

#include "frame/number.h"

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

/// True when record_text(fields) is longer than 255 bytes, its CR LF not
/// counted. Such a text is no WP record (real ones stay well under 150
/// bytes): stored, one would fill its bucket for good, and queued, every
/// receiving host's as well.
bool too_long_for_a_record(const RecordFields& fields);

/// Removes a station suffix from a call sign or home BBS field text: when it
/// holds a "-", characters up to "@" (code 64) are taken off its end. The
/// tag's "~" stops it at the latest.
void trim_suffix(std::string& field);

/// True when `text` holds a digit "0" to "9": a call sign and a home BBS
/// need one.
bool holds_digit(std::string_view text);

/// The record key: the text before the first space of a record text.
std::string record_key(std::string_view record_text);

/// What record_key(record_text(fields)) gives, without building that text.
std::string record_key(const RecordFields& fields);

/// The call sign of a key: the key without its first two characters ("C~").
std::string call_of_key(std::string_view key);

/// The date value of a date field text: its last six characters (all of it
/// when shorter) read by the number reading rule; "" gives 0, and so does a
/// value shorter than six characters, since the "~" of the tag then leads.
HostNumber date_value(std::string_view date_field);

/// What read_number gives for `text`, reading it at once when it is digits
/// followed by blanks at most, as the date texts of records are.
HostNumber date_number(std::string_view text);

/// A date value made comparable across the century: a value above
/// 0 and below 800000 (years 00 to 79) is taken as 2000 to 2079 by adding
/// 1,000,000; a value above 999999 is no YYMMDD date and gives 0, as no date
/// does (else it would beat every real date for good); any other value is
/// returned as it is.
double comparable_date(HostNumber date);

}  // namespace wp
