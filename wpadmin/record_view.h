#pragma once

#include <string>
#include <string_view>

namespace wp::admin {

/// The fields of a record line as wpadmin shows them: values without their
/// tags ("" for an absent field), read by the rule that storing reads them.
struct ShownRecord {
  std::string_view call;
  std::string_view home;      // the home BBS with its route
  std::string_view home_bbs;  // up to its first "."
  std::string_view route;     // after that "."
  std::string_view date;
  std::string_view expiry;
  std::string_view name;
  std::string_view zip;
  std::string_view location;
};

ShownRecord shown_record(std::string_view line);

/// A date value for people: "240312 (2024-03-12)", "2403 (not a date)", or
/// "" when there is none.
std::string date_for_people(std::string_view date);

/// The date as "YYYY-MM-DD", or "" when it is no date.
std::string iso_date(std::string_view date);

/// Where a record stands: its bucket file's path and its line number.
struct RecordPlace {
  std::string_view file;
  size_t line = 0;
};

/// The names of the columns of export's CSV and the keys of the JSON
/// objects of a record, in order.
std::string csv_header();

/// Appends the record of the line `line` as a CSV row (ending in CR LF) or
/// a JSON object.
void append_csv_row(std::string& out, std::string_view line, const RecordPlace& place);
void append_json_object(std::string& out, std::string_view line, const RecordPlace& place);

/// The record as find prints it: one field a line, each indented.
std::string record_for_people(const ShownRecord& record);

}  // namespace wp::admin
