// wpadmin list: every record that matches the sysop's filters, by call.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/byte_scan.h"
#include "platform/cp437.h"
#include "wpadmin/arena.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/output.h"
#include "wpadmin/radix_sort.h"
#include "wpadmin/record_filters.h"
#include "wpadmin/record_view.h"

namespace wp::admin {

namespace {

constexpr OptionRule kOptions[] = {
    {"--zip", true},
    {"--home", true},
    {"--name", true},
    {"--location", true},
    {"--before", true},
    {"--after", true},
    {"--count"},
    {"--json"},
};

// The fields of the table: call, home BBS with route, date, name, zip code
// and location; all but the last are padded to the width of their column.
constexpr size_t kTableFieldCount = 6;
constexpr size_t kPaddedFields = kTableFieldCount - 1;
using TableFields = std::array<std::string_view, kTableFieldCount>;

TableFields table_fields(const ShownRecord& record) {
  return {record.call, record.home, record.date, record.name, record.zip, record.location};
}

// A record that matches, as it is kept in its arena: this header, then the
// table's fields one after the other, or a WholeLine and the line's bytes.
struct Row {
  uint8_t size[kTableFieldCount];  // of the fields that follow
  bool plain;                      // the line is printable ASCII
  bool whole_line;                 // for JSON, or a field too long for `size`

  /// The rest of a row of a whole line.
  struct WholeLine {
    uint32_t length;
    uint32_t number;  // of the line in its bucket file
    uint32_t bucket;  // the index of its bucket file among those read
  };

  const char* after() const { return reinterpret_cast<const char*>(this + 1); }

  WholeLine whole() const {
    WholeLine whole;
    std::memcpy(&whole, after(), sizeof whole);
    return whole;
  }
  std::string_view line() const { return std::string_view(after() + sizeof(WholeLine), whole().length); }

  /// The bytes the row takes in its arena.
  size_t stored_size() const {
    if (whole_line) return sizeof(Row) + sizeof(WholeLine) + whole().length;
    size_t bytes = sizeof(Row);
    for (uint8_t field : size) bytes += field;
    return bytes;
  }

  TableFields fields() const {
    if (whole_line) return table_fields(shown_record(line()));
    TableFields fields;
    const char* at = after();
    for (size_t i = 0; i < kTableFieldCount; ++i) {
      fields[i] = std::string_view(at, size[i]);
      at += size[i];
    }
    return fields;
  }

  std::string_view call() const { return whole_line ? fields()[0] : std::string_view(after(), size[0]); }
};

// A row in the order of the table: the first eight bytes of its call in an
// integer that orders as they do, and the row.
struct Key {
  uint64_t prefix;
  const Row* row;
};

uint64_t call_prefix(std::string_view call) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  uint64_t bytes = 0;
  if (!call.empty()) std::memcpy(&bytes, call.data(), std::min<size_t>(call.size(), 8));
  return __builtin_bswap64(bytes);  // the first byte the highest, the missing ones 0
}

// Spaces for padding.
constexpr std::string_view kSpaces = "                                                                ";

char* put_spaces(char* at, size_t count) {
  for (; count > kSpaces.size(); count -= kSpaces.size()) at = put(at, kSpaces);
  return put(at, std::string_view(kSpaces.data(), count));
}

// The records that match, kept as rows. The rows of the calls that begin
// with one byte are kept together: in the order of calls the rows are read
// from few places in memory, which the processor's caches hold better than
// rows read from all over a whole database.
class Matches {
 public:
  /// `keep`: the rows are kept to be printed, else only counted; `json`:
  /// printed as JSON.
  Matches(const RecordFilters& filters, bool keep, bool json) : filters_(filters), keep_(keep), json_(json) {}

  /// Reads the bucket file of `entry` and keeps its records that match.
  void read(Tool& tool, const WpEntry& entry) {
    const std::string& text = stream_.read(tool, entry).content;
    const auto bucket = static_cast<uint32_t>(buckets_++);
    if (json_) files_.emplace_back(RowFormat::kJson, entry.path, text);
    for_each_shown_line(text, [&](const BucketLine& line, const ShownRecord* record) {
      if (record == nullptr || !filters_.match(*record)) return;
      ++count_;
      const TableFields fields = table_fields(*record);
      for (size_t field = 0; field < kPaddedFields; ++field)
        widths_[field] = std::max(widths_[field], fields[field].size());
      if (keep_) keep(line, bucket, fields);
    });
  }

  size_t count() const { return count_; }

  /// The rows as a table, each padded field as wide as the widest of its
  /// column; every byte of code page 437 shows as one character.
  void print_table(Output& out) const {
    // Where each field starts in a row of printable ASCII: the padded
    // columns are filled with spaces first, then the fields put in place.
    size_t column[kTableFieldCount] = {};
    for (size_t field = 0; field < kPaddedFields; ++field)
      column[field + 1] = column[field] + widths_[field] + 2;
    const size_t padded = column[kPaddedFields];
    for_each_in_order([&](const Row& row) {
      const TableFields fields = row.fields();
      size_t bytes = 0;
      for (std::string_view field : fields) bytes += field.size();
      char* const start = out.room(kMostUtf8BytesOfCp437 * bytes + padded + 1);
      char* at = start;
      if (row.plain) {
        std::memset(start, ' ', padded);
        for (size_t field = 0; field < kPaddedFields; ++field) put(start + column[field], fields[field]);
        at = put(start + padded, fields[kPaddedFields]);
      } else {
        for (size_t field = 0; field < kTableFieldCount; ++field) {
          at = write_cp437_as_utf8(at, fields[field]);
          if (field < kPaddedFields) at = put_spaces(at, widths_[field] + 2 - fields[field].size());
        }
      }
      while (at > start && at[-1] == ' ') --at;
      *at++ = '\n';
      out.commit(at);
    });
  }

  /// The rows as one JSON array of the objects of export --json.
  void print_json(Output& out) const {
    out << '[';
    bool first = true;
    for_each_in_order([&](const Row& row) {
      out << (first ? "\n  " : ",\n  ");
      first = false;
      const Row::WholeLine whole = row.whole();
      files_[whole.bucket].put_row(out, row.line(), shown_record(row.line()), whole.number);
    });
    out << (first ? "]\n" : "\n]\n");
  }

 private:
  // Calls `visit` with each row in the order of calls, those of one call
  // in the order of the files. The rows of one first byte of the call stand
  // in one arena: its keys are made, sorted and visited before the next's,
  // in memory used again for each.
  template <typename Visit>
  void for_each_in_order(Visit visit) const {
    size_t most = 0;
    for (size_t rows : rows_in_) most = std::max(most, rows);
    const std::unique_ptr<Key[]> keys = std::make_unique_for_overwrite<Key[]>(most);
    const std::unique_ptr<Key[]> spare = std::make_unique_for_overwrite<Key[]>(most);
    for (size_t first = 0; first < std::size(arenas_); ++first) {
      // In the arena's order: the order of the files.
      size_t count = 0;
      arenas_[first].for_each_block([&](std::string_view block) {
        for (size_t at = 0; at < block.size();) {
          const Row* row = reinterpret_cast<const Row*>(block.data() + at);
          keys[count++] = {call_prefix(row->call()), row};
          at += row->stored_size();
        }
      });
      const std::span<Key> sorted(keys.get(), count);
      radix_sort(sorted, std::span<Key>(spare.get(), count), [](const Key& key) { return key.prefix; });
      // Calls of eight bytes and more that begin alike are ordered by the
      // rest of their bytes; the sort kept each call's rows in file order.
      for (auto run = sorted.begin(); run != sorted.end();) {
        auto end = std::find_if(run, sorted.end(), [&](const Key& key) { return key.prefix != run->prefix; });
        if ((run->prefix & 0xFF) != 0 && end - run > 1)
          std::stable_sort(
              run, end, [](const Key& a, const Key& b) { return a.row->call() < b.row->call(); });
        run = end;
      }
      // In the order of calls the rows are read from all over their arena,
      // and each would wait for memory: the row some keys ahead is fetched
      // while one is visited. (The fetch is written in the loop itself: GCC
      // drops it from a helper function, which it takes for one without
      // effect.)
      for (size_t i = 0; i < count; ++i) {
        const char* ahead =
            reinterpret_cast<const char*>(keys[std::min(i + kPrefetchDistance, count - 1)].row);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        visit(*keys[i].row);
      }
    }
  }
  static constexpr size_t kPrefetchDistance = 16;

  // Copies the record into the arena of its call's first byte.
  void keep(const BucketLine& line, uint32_t bucket, const TableFields& fields) {
    Row header{};
    // Read from the line, not from the copy being written, whose bytes the
    // processor has not yet stored where a load finds them at once.
    header.plain = printable_ascii(line.text);
    header.whole_line = json_;
    size_t bytes = 0;
    for (size_t i = 0; i < kTableFieldCount; ++i) {
      header.whole_line = header.whole_line || fields[i].size() > UINT8_MAX;
      header.size[i] = static_cast<uint8_t>(fields[i].size());
      bytes += fields[i].size();
    }
    const unsigned char first = fields[0].empty() ? 0 : static_cast<unsigned char>(fields[0][0]);
    Arena& arena = arenas_[first];
    ++rows_in_[first];
    if (header.whole_line) {
      const Row::WholeLine whole{
          static_cast<uint32_t>(line.text.size()), static_cast<uint32_t>(line.number), bucket};
      char* const start = arena.take(sizeof(Row) + sizeof whole + line.text.size());
      std::memcpy(start, &header, sizeof header);
      std::memcpy(start + sizeof header, &whole, sizeof whole);
      put(start + sizeof header + sizeof whole, line.text);
      return;
    }
    char* const start = arena.take(sizeof(Row) + bytes);
    char* at = start + sizeof(Row);
    for (std::string_view field : fields) at = put(at, field);
    std::memcpy(start, &header, sizeof header);
  }

  const RecordFilters& filters_;
  const bool keep_;
  const bool json_;
  BucketStream stream_;
  std::vector<RowFile> files_;  // of the bucket files read, in order, for JSON
  Arena arenas_[256];           // the rows, by the first byte of their calls
  size_t rows_in_[256] = {};    // of each arena
  size_t buckets_ = 0;          // read so far
  size_t count_ = 0;
  size_t widths_[kPaddedFields] = {};
};

int run_list(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kListCommand, "list takes no operands");
  std::string error;
  const RecordFilters filters = record_filters(arguments, error);
  if (!error.empty()) return usage_error(tool, kListCommand, error);
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  const bool count_only = arguments.has("--count");
  const bool json = arguments.has("--json");
  Matches matches(filters, !count_only, json);
  for (const WpEntry& entry : directory.entries)
    if (entry.kind == EntryKind::kBucket) matches.read(tool, entry);
  const int status = matches.count() == 0 ? kExitFound : kExitFine;
  if (count_only) {
    tool.out << static_cast<long>(matches.count()) << '\n';
    return status;
  }
  if (json)
    matches.print_json(tool.out);
  else
    matches.print_table(tool.out);
  return status;
}

}  // namespace

const Command kListCommand{
    "list",
    "list [--zip Z | --zip LOW-HIGH] [--home BBS] [--name TEXT] [--location TEXT]\n"
    "            [--before YYMMDD] [--after YYMMDD] [--count | --json]",
    "list the records that match, sorted by call",
    "Lists every record that matches all the filters given (every record when none\n"
    "is), sorted by call: call, home BBS with route, date, name, zip code, location.\n"
    "\n"
    "  --zip Z           the zip code is Z (letter case does not matter)\n"
    "  --zip LOW-HIGH    the zip code begins with a number from LOW to HIGH\n"
    "  --home BBS        the home BBS is BBS, whatever its route\n"
    "  --name TEXT       the name holds TEXT (letter case does not matter)\n"
    "  --location TEXT   the location holds TEXT (letter case does not matter)\n"
    "  --before YYMMDD   dated before that day (years 00-79 are 2000-2079)\n"
    "  --after YYMMDD    dated after that day\n"
    "  --count           print only the number of records that match\n"
    "  --json            print one JSON array of the records\n"
    "\n"
    "Exit status 1 when no record matches.\n",
    kOptions,
    run_list,
};

}  // namespace wp::admin
