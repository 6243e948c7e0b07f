#include "wpadmin/record_view.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/byte_scan.h"
#include "wpdb/record_date.h"
#include "wpdb/stored_line.h"

namespace wp::admin {

namespace {

// The value of a field text: without its leading space and tag.
std::string_view value_of(std::string_view field, size_t tag_length) {
  return field.size() <= tag_length ? std::string_view()
                                    : std::string_view(field.data() + tag_length, field.size() - tag_length);
}

// Where the text of a column comes from.
enum class Source {
  kLine,    // the record line
  kMade,    // made here, printable ASCII without quotes
  kFile,    // the path of the bucket file, as the format writes it
  kNumber,  // the line number: a JSON number
};
struct Column {
  std::string_view name;
  Source source;
};
constexpr Column kColumns[] = {
    {"call", Source::kLine},
    {"home_bbs", Source::kLine},
    {"route", Source::kLine},
    {"date", Source::kLine},
    {"date_iso", Source::kMade},
    {"expires", Source::kLine},
    {"expires_iso", Source::kMade},
    {"name", Source::kLine},
    {"zip", Source::kLine},
    {"location", Source::kLine},
    {"file", Source::kFile},
    {"line", Source::kNumber},
};
constexpr size_t kColumnCount = std::size(kColumns);

// The texts of the columns of a record, in order.
class ColumnTexts {
 public:
  ColumnTexts(const ShownRecord& record, std::string_view file, size_t number) {
    const std::string_view texts[] = {record.call,
                                      record.home_bbs(),
                                      record.route(),
                                      record.date,
                                      iso(record.date, date_iso_),
                                      record.expiry,
                                      iso(record.expiry, expiry_iso_),
                                      record.name,
                                      record.zip,
                                      record.location,
                                      file,
                                      put_number(number)};
    std::copy(std::begin(texts), std::end(texts), text_);
  }
  ColumnTexts(const ColumnTexts&) = delete;  // the texts point into this one
  ColumnTexts& operator=(const ColumnTexts&) = delete;

  std::string_view operator[](size_t column) const { return text_[column]; }

 private:
  // The day of a date value as "YYYY-MM-DD" in `buffer`; "" when it is none.
  static std::string_view iso(std::string_view date, char (&buffer)[kIsoDateLength]) {
    const std::optional<CalendarDate> day = calendar_date(date);
    if (!day) return {};
    write_iso_date(*day, buffer);
    return std::string_view(buffer, kIsoDateLength);
  }
  std::string_view put_number(size_t value) {
    const char* end = std::to_chars(line_, line_ + sizeof line_, value).ptr;
    return std::string_view(line_, static_cast<size_t>(end - line_));
  }

  char date_iso_[kIsoDateLength];
  char expiry_iso_[kIsoDateLength];
  char line_[24];
  std::string_view text_[kColumnCount];
};

// The most bytes a row of the record `line` takes, its file's path being
// `path_bytes` long as the format writes it.
size_t most_row_bytes(std::string_view line, size_t path_bytes) {
  constexpr size_t kMostPerColumn = 40;  // a key, quotes, separators, a made text
  return most_escaped_bytes(line.size()) + path_bytes + kColumnCount * kMostPerColumn;
}

// Writes column `I` of a row at `at`, with what goes before it; gives the
// end. A text of the record line is written as it stands in a `plain`
// line, else escaped.
template <RowFormat kFormat, size_t I>
char* put_column(char* at, const ColumnTexts& texts, bool plain) {
  constexpr Column kColumn = kColumns[I];
  const std::string_view text = texts[I];
  if constexpr (kFormat == RowFormat::kCsv) {
    if constexpr (I > 0) *at++ = ',';
    if constexpr (kColumn.source == Source::kLine) return plain ? put(at, text) : put_csv_field(at, text);
    return put(at, text);
  } else {
    at = put(put(put(at, I == 0 ? "{\"" : ", \""), kColumn.name), "\": ");
    if constexpr (kColumn.source == Source::kLine)
      if (!plain) return put_json_string(at, text);
    if constexpr (kColumn.source == Source::kLine || kColumn.source == Source::kMade)
      return put(put(put(at, "\""), text), "\"");
    return put(at, text);
  }
}

// Writes a whole row at `at`: its columns, then its end; gives the end.
template <RowFormat kFormat, size_t... I>
char* put_columns(char* at, const ColumnTexts& texts, bool plain, std::index_sequence<I...>) {
  ((at = put_column<kFormat, I>(at, texts, plain)), ...);
  return put(at, kFormat == RowFormat::kCsv ? "\r\n" : "}");
}

}  // namespace

namespace {

ShownRecord shown_fields(const StoredFieldViews& views) {
  ShownRecord record;
  record.call = value_of(views.call, 2);
  record.home = value_of(views.home, 3);
  record.date = value_of(views.date, 3);
  record.expiry = value_of(views.expiry, 3);
  record.name = value_of(views.name, 3);
  record.zip = value_of(views.zip, 3);
  record.location = value_of(views.location, 3);
  return record;
}

}  // namespace

ShownRecord shown_record(std::string_view line) { return shown_fields(stored_field_views(line)); }

std::optional<ShownRecord> record_of(std::string_view line) {
  if (!line.starts_with("C~")) return std::nullopt;
  const StoredFieldViews views = stored_field_views(line);
  if (views.home.empty()) return std::nullopt;
  return shown_fields(views);
}

std::string date_for_people(std::string_view date) {
  if (date.empty()) return {};
  const std::optional<CalendarDate> day = calendar_date(date);
  return shown(date) + (day ? " (" + iso_date_text(*day) + ")" : " (not a date)");
}

std::string csv_header() {
  std::string header;
  for (const Column& column : kColumns) {
    if (!header.empty()) header += ',';
    header += column.name;
  }
  return header + "\r\n";
}

RowFile::RowFile(RowFormat format, std::string_view path, std::string_view text) : format_(format) {
  path_.resize(most_escaped_bytes(path.size()));
  char* end =
      format == RowFormat::kCsv ? put_csv_field(path_.data(), path) : put_json_string(path_.data(), path);
  path_.resize(static_cast<size_t>(end - path_.data()));
  // Bytes that the format escapes are searched for in the whole text at
  // once, which costs little; the lines are then tested for printable bytes.
  const std::string_view escaped = format == RowFormat::kCsv ? ",\"" : "\"\\";
  no_escapes_ =
      text.find(escaped[0]) == std::string_view::npos && text.find(escaped[1]) == std::string_view::npos;
}

void RowFile::put_row(Output& out, std::string_view line, const ShownRecord& record, size_t number) const {
  const ColumnTexts texts(record, path_, number);
  char* at = out.room(most_row_bytes(line, path_.size()));
  if (format_ == RowFormat::kCsv) {
    // A line of printable ASCII without the bytes that the format escapes,
    // as most are, is written as it stands, field by field.
    const bool plain = no_escapes_ ? printable_ascii(line) : printable_ascii_without(line, ',', '"');
    at = put_columns<RowFormat::kCsv>(at, texts, plain, std::make_index_sequence<kColumnCount>());
  } else {
    const bool plain = no_escapes_ ? printable_ascii(line) : printable_ascii_without(line, '"', '\\');
    at = put_columns<RowFormat::kJson>(at, texts, plain, std::make_index_sequence<kColumnCount>());
  }
  out.commit(at);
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
  field("home BBS", shown(record.home_bbs()));
  field("route", shown(record.route()));
  field("date", date_for_people(record.date));
  field("expires", date_for_people(record.expiry));
  field("name", shown(record.name));
  field("zip", shown(record.zip));
  field("location", shown(record.location));
  return text;
}

}  // namespace wp::admin
