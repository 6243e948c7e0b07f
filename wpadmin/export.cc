// wpadmin export: every record as a row, for spreadsheets and scripts.

#include <algorithm>
#include <vector>

#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/parallel.h"
#include "wpadmin/record_view.h"

namespace wp::admin {

namespace {

constexpr OptionRule kOptions[] = {{"--csv"}, {"--json"}};

int run_export(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kExportCommand, "export takes no operands");
  const bool json = arguments.has("--json");
  if (json && arguments.has("--csv")) return usage_error(tool, kExportCommand, "choose --csv or --json");
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  // The buckets are read a batch at a time, their rows made on a few
  // threads, one string a bucket, and written in order.
  constexpr size_t kBatch = 32;
  std::vector<const WpEntry*> buckets;
  for (const WpEntry& entry : directory.entries)
    if (entry.kind == EntryKind::kBucket) buckets.push_back(&entry);
  std::vector<std::string> contents(kBatch), rows(kBatch);
  bool first = true;
  tool.out << (json ? "[" : csv_header());
  for (size_t batch = 0; batch < buckets.size(); batch += kBatch) {
    const size_t count = std::min(kBatch, buckets.size() - batch);
    for (size_t i = 0; i < count; ++i) read_bucket_content(tool, *buckets[batch + i], contents[i]);
    in_parallel(count, [&](size_t i) {
      const WpEntry& entry = *buckets[batch + i];
      std::string& out = rows[i];
      out.clear();
      for (const BucketLine& line : bucket_lines(contents[i])) {
        if (line.kind != LineKind::kRecord) continue;
        const RecordPlace place{entry.path, line.number};
        if (json) {
          out += ",\n  ";
          append_json_object(out, line.text, place);
        } else {
          append_csv_row(out, line.text, place);
        }
      }
    });
    for (size_t i = 0; i < count; ++i) {
      // The first JSON object follows the "[" without a comma.
      std::string_view text = rows[i];
      if (json && first && !text.empty()) text.remove_prefix(1);
      first = first && text.empty();
      tool.out << text;
    }
  }
  if (json) tool.out << (first ? "]\n" : "\n]\n");
  return kExitFine;
}

}  // namespace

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
