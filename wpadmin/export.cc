// wpadmin export: every record as a row, for spreadsheets and scripts.

#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/record_view.h"

namespace wp::admin {

namespace {

// Neither option takes a value. Both have a rule although CSV is the default, so that "--csv" can
// be given explicitly.
constexpr OptionRule kOptions[] = {{"--csv"}, {"--json"}};

// Checks the arguments before any file is read, then goes through the directory's entries once,
// handing each record's row to the output as it is met.
int run_export(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kExportCommand, "export takes no operands");
  const bool json = arguments.has("--json");
  if (json && arguments.has("--csv")) return usage_error(tool, kExportCommand, "choose --csv or --json");
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  // One bucket at a time, its rows made straight into the output.
  const RowFormat format = json ? RowFormat::kJson : RowFormat::kCsv;
  Output& out = tool.out;
  // Written before the first bucket is read, so a database without records still gives the CSV
  // header or an opened array.
  out << (json ? "[" : csv_header());
  bool first = true;
  BucketStream stream;
  for (const WpEntry& entry : directory.entries) {
    if (entry.kind != EntryKind::kBucket) continue;
    // Refers to the stream's own buffer, which the next read overwrites, so nothing that points
    // into it may be kept beyond this turn of the loop.
    const std::string& text = stream.read(tool, entry).content;
    const RowFile file(format, entry.path, text);
    for_each_shown_line(text, [&](const BucketLine& line, const ShownRecord* record) {
      // A line without a record gives no row, but the rows after it keep their true line numbers
      // in the file.
      if (record == nullptr) return;
      // The flag lives outside the loop over the files, so the comma is also right between the
      // last record of one bucket and the first of the next.
      if (json) out << (first ? "\n  " : ",\n  ");
      file.put_row(out, line.text, *record, line.number);
      first = false;
    });
  }
  // With no record the array closes at once as "[]".
  if (json) out << (first ? "]\n" : "\n]\n");
  return kExitFine;
}

}  // namespace

// run_export names this object in its usage errors before it is defined here, which the extern
// declaration in the header allows.
const Command kExportCommand{
    "export",
    "export [--csv | --json]",
    "write every record as CSV or JSON",
    "Writes every record of the database to standard output, one row or object\n"
    "each, in the order of the bucket files and their lines, in UTF-8 (the host's\n"
    "code page 437 converted). Columns: call, home_bbs, route, date, date_iso,\n"
    "expires, expires_iso, name, zip, location, file, line; the _iso columns hold\n"
    "the day as YYYY-MM-DD (years 00-79 are 2000-2079), empty when it is no day.\n"
    "\n"
    "  --csv   comma-separated values with a header line, as RFC 4180 (the default)\n"
    "  --json  one JSON array of objects with those keys\n",
    kOptions,
    run_export,
};

}  // namespace wp::admin
