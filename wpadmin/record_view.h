#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "wpadmin/bucket_lines.h"
#include "wpadmin/output.h"

namespace wp::admin {

/// The fields of a record line as wpadmin shows them: values without their
/// tags ("" for an absent field), read by the rule that storing reads them.
struct ShownRecord {
  std::string_view call;
  std::string_view home;  // the home BBS with its route
  std::string_view date;
  std::string_view expiry;
  std::string_view name;
  std::string_view zip;
  std::string_view location;

  /// The home BBS: the home field up to its first ".".
  std::string_view home_bbs() const { return home.substr(0, home.find('.')); }
  /// The route: what follows that ".".
  std::string_view route() const {
    const size_t dot = home.find('.');
    return dot == std::string_view::npos ? std::string_view() : home.substr(dot + 1);
  }
};

/// The fields of a record line.
ShownRecord shown_record(std::string_view line);

/// The fields of `line` when it is a record line (it begins with "C~" and
/// has a home BBS field, as line_kind tells); nothing for any other line.
std::optional<ShownRecord> record_of(std::string_view line);

/// Calls `visit(line, record)` with each line of a bucket text in order, as
/// for_each_line does, and the fields of a record line (nullptr for any
/// other line): the kind of each line is read from its fields.
template <typename Visit>
void for_each_shown_line(std::string_view content, Visit visit) {
  size_t number = 0;
  for (size_t start = 0; start < content.size();) {
    BucketLine line = line_text_at(content, start, ++number);
    const std::optional<ShownRecord> record = record_of(line.text);
    line.kind = record ? LineKind::kRecord : line.text.empty() ? LineKind::kEmpty : LineKind::kNotRecord;
    visit(std::as_const(line), record ? &*record : nullptr);
    start = line.after;
  }
}

/// A date value for people: "240312 (2024-03-12)", "2403 (not a date)", or
/// "" when there is none.
std::string date_for_people(std::string_view date);

/// The names of the columns of export's CSV and the keys of the JSON
/// objects of a record, in order.
std::string csv_header();

/// The formats of export's rows.
enum class RowFormat {
  kCsv,   // a CSV row ending in CR LF
  kJson,  // a JSON object
};

/// A bucket file whose records become rows of export: its path as each
/// row names it, and what holds for all its lines.
class RowFile {
 public:
  /// The file at `path`, whose text is `text` (or holds it).
  RowFile(RowFormat format, std::string_view path, std::string_view text);

  /// Writes the record of its line `line`, the `number`th, whose fields are
  /// `record`, as a row.
  void put_row(Output& out, std::string_view line, const ShownRecord& record, size_t number) const;

 private:
  RowFormat format_;
  std::string path_;  // as the format writes it
  bool no_escapes_;   // no byte of the text is one that the format escapes
};

/// The record as find prints it: one field a line, each indented.
std::string record_for_people(const ShownRecord& record);

}  // namespace wp::admin
