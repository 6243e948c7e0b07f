#include "wpadmin/record_view.h"

#include <optional>

#include "platform/byte_scan.h"
#include "wpadmin/output.h"
#include "wpdb/record_date.h"
#include "wpdb/stored_line.h"

namespace wp::admin {

namespace {

// The value of a field text: without its leading space and tag.
std::string_view value_of(std::string_view field, size_t tag_length) {
  return field.size() <= tag_length ? std::string_view() : field.substr(tag_length);
}

struct Column {
  const char* name;
  bool number;     // a JSON number, not a string
  bool from_line;  // bytes of the record line, not of its place
};
constexpr Column kColumns[] = {
    {"call", false, true},     {"home_bbs", false, true}, {"route", false, true},        {"date", false, true},
    {"date_iso", false, true}, {"expires", false, true},  {"expires_iso", false, true}, {"name", false, true},
    {"zip", false, true},      {"location", false, true}, {"file", false, false},       {"line", true, false},
};

// The texts of the columns, in order.
template <typename Visit>
void for_each_column(const ShownRecord& record, const RecordPlace& place, Visit visit) {
  const std::string line = std::to_string(place.line);
  const std::string date_iso = iso_date(record.date);
  const std::string expiry_iso = iso_date(record.expiry);
  const std::string_view ordered[] = {record.call, record.home_bbs, record.route,    record.date,
                                      date_iso,    record.expiry,   expiry_iso,      record.name,
                                      record.zip,  record.location, place.file,      line};
  for (size_t i = 0; i < std::size(kColumns); ++i) visit(kColumns[i], ordered[i]);
}

}  // namespace

ShownRecord shown_record(std::string_view line) {
  const StoredFieldViews views = stored_field_views(line);
  ShownRecord record;
  record.call = value_of(views.call, 2);
  record.home = value_of(views.home, 3);
  const size_t dot = record.home.find('.');
  record.home_bbs = record.home.substr(0, dot);
  record.route = dot == std::string_view::npos ? std::string_view() : record.home.substr(dot + 1);
  record.date = value_of(views.date, 3);
  record.expiry = value_of(views.expiry, 3);
  record.name = value_of(views.name, 3);
  record.zip = value_of(views.zip, 3);
  record.location = value_of(views.location, 3);
  return record;
}

std::string iso_date(std::string_view date) {
  const std::optional<CalendarDate> day = calendar_date(date);
  return day ? iso_date_text(*day) : std::string();
}

std::string date_for_people(std::string_view date) {
  if (date.empty()) return {};
  const std::string iso = iso_date(date);
  return shown(date) + (iso.empty() ? " (not a date)" : " (" + iso + ")");
}

std::string csv_header() {
  std::string header;
  for (const Column& column : kColumns) {
    if (!header.empty()) header += ',';
    header += column.name;
  }
  return header + "\r\n";
}

void append_csv_row(std::string& out, std::string_view line, const RecordPlace& place) {
  // A line of printable ASCII without commas and quotes, as most are, is
  // written as it stands, field by field.
  const bool plain = printable_ascii_without(line, ',', '"');
  bool first = true;
  for_each_column(shown_record(line), place, [&](const Column& column, std::string_view text) {
    if (!first) out += ',';
    first = false;
    if (plain && column.from_line)
      out += text;
    else
      append_csv_field(out, text);
  });
  out += "\r\n";
}

void append_json_object(std::string& out, std::string_view line, const RecordPlace& place) {
  const bool plain = printable_ascii_without(line, '"', '\\');
  out += '{';
  bool first = true;
  for_each_column(shown_record(line), place, [&](const Column& column, std::string_view text) {
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += column.name;
    out += "\": ";
    if (column.number) {
      out += text;
    } else if (plain && column.from_line) {
      out += '"';
      out += text;
      out += '"';
    } else {
      append_json_string(out, text);
    }
  });
  out += '}';
}

std::string record_for_people(const ShownRecord& record) {
  std::string text;
  auto field = [&](std::string_view label, const std::string& value) {
    if (value.empty()) return;
    text += "  ";
    text += padded(label, 10);
    text += value;
    text += '\n';
  };
  field("call", shown(record.call));
  field("home BBS", shown(record.home_bbs));
  field("route", shown(record.route));
  field("date", date_for_people(record.date));
  field("expires", date_for_people(record.expiry));
  field("name", shown(record.name));
  field("zip", shown(record.zip));
  field("location", shown(record.location));
  return text;
}

}  // namespace wp::admin
