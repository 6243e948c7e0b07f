// wpadmin list: every record that matches the sysop's filters, by call.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/date_option.h"
#include "wpadmin/output.h"
#include "wpadmin/parallel.h"
#include "wpadmin/record_view.h"

namespace wp::admin {

namespace {

constexpr OptionRule kOptions[] = {
    {"--zip", true},    {"--home", true},  {"--name", true}, {"--location", true},
    {"--before", true}, {"--after", true}, {"--count"},      {"--json"},
};

// A test of the fields of one record.
using Filter = std::function<bool(const ShownRecord& record)>;

bool contains_ignoring_case(std::string_view text, const std::string& upper_part) {
  return upper(text).find(upper_part) != std::string::npos;
}

// A zip range "94000-94099": two numbers of as many digits.
struct ZipRange {
  std::string low, high;
};
std::optional<ZipRange> zip_range(std::string_view text) {
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view low = text.substr(0, dash), high = text.substr(dash + 1);
  auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(low) || !digits(high) || low.size() != high.size()) return std::nullopt;
  return ZipRange{std::string(low), std::string(high)};
}

// The filters of the options given; a fault in a value is put in `error`.
std::vector<Filter> filters_of(const Arguments& arguments, std::string& error) {
  std::vector<Filter> filters;
  if (auto zip = arguments.value("--zip")) {
    if (std::optional<ZipRange> range = zip_range(*zip)) {
      filters.push_back([range = *range](const ShownRecord& record) {
        const std::string_view head = record.zip.substr(0, range.low.size());
        return head.size() == range.low.size() &&
               head.find_first_not_of("0123456789") == std::string_view::npos && head >= range.low &&
               head <= range.high;
      });
    } else {
      filters.push_back([wanted = upper(*zip)](const ShownRecord& record) {
        return upper(record.zip) == wanted;
      });
    }
  }
  if (auto home = arguments.value("--home"))
    filters.push_back([wanted = upper(*home)](const ShownRecord& record) {
      return upper(record.home_bbs) == wanted;
    });
  if (auto name = arguments.value("--name"))
    filters.push_back([part = upper(*name)](const ShownRecord& record) {
      return contains_ignoring_case(record.name, part);
    });
  if (auto location = arguments.value("--location"))
    filters.push_back([part = upper(*location)](const ShownRecord& record) {
      return contains_ignoring_case(record.location, part);
    });
  for (const char* option : {"--before", "--after"}) {
    const std::optional<std::string> value = arguments.value(option);
    if (!value) continue;
    const std::optional<CalendarDate> day = day_option(*value);
    if (!day) {
      error = std::string(option) + " takes a day as YYMMDD, not " + *value;
      return {};
    }
    const bool before = std::string_view(option) == "--before";
    filters.push_back([day = *day, before](const ShownRecord& record) {
      return before ? dated_before(record, day) : dated_after(record, day);
    });
  }
  return filters;
}

// The fields that the table pads to the width of their column.
constexpr std::string_view ShownRecord::*kPadded[] = {&ShownRecord::call, &ShownRecord::home, &ShownRecord::date,
                                                      &ShownRecord::name, &ShownRecord::zip};

// A record that matches: its line, where it stands, the first eight bytes
// of its call in an integer that orders as they do, and its place in the
// order of the files.
struct Match {
  uint64_t prefix;
  std::string_view line;
  const std::string* file;
  uint32_t number;
  uint32_t found;
};

uint64_t call_prefix(std::string_view call) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < call.size() ? static_cast<unsigned char>(call[i]) : 0u);
  return prefix;
}

// Sorts the matches by call, those of one call in the order of the files:
// first spread by the call's first byte, then each part sorted on a thread
// of its own.
void sort_by_call(std::vector<Match>& matches) {
  size_t starts[257] = {};
  for (const Match& match : matches) ++starts[(match.prefix >> 56) + 1];
  for (size_t i = 1; i <= 256; ++i) starts[i] += starts[i - 1];
  std::vector<Match> spread(matches.size());
  size_t next[256];
  std::copy(starts, starts + 256, next);
  for (const Match& match : matches) spread[next[match.prefix >> 56]++] = match;
  in_parallel(256, [&](size_t part) {
    std::sort(spread.begin() + static_cast<long>(starts[part]), spread.begin() + static_cast<long>(starts[part + 1]),
              [](const Match& a, const Match& b) {
                if (a.prefix != b.prefix) return a.prefix < b.prefix;
                const std::string_view key_a = line_key(a.line), key_b = line_key(b.line);  // "C~" and the call
                return key_a != key_b ? key_a < key_b : a.found < b.found;
              });
  });
  matches.swap(spread);
}

// The matches as a table, each padded field as wide as the widest of its
// column (`widths`); every byte of code page 437 shows as one character.
// The rows are made in pieces on a few threads, then written in order.
void print_table(Tool& tool, const std::vector<Match>& matches, const size_t (&widths)[std::size(kPadded)]) {
  constexpr size_t kRowsAPiece = 4096;
  std::vector<std::string> pieces((matches.size() + kRowsAPiece - 1) / kRowsAPiece);
  in_parallel(pieces.size(), [&](size_t piece) {
    std::string& rows = pieces[piece];
    const size_t end = std::min(matches.size(), (piece + 1) * kRowsAPiece);
    for (size_t i = piece * kRowsAPiece; i < end; ++i) {
      const ShownRecord record = shown_record(matches[i].line);
      const size_t start = rows.size();
      for (size_t field = 0; field < std::size(kPadded); ++field) {
        const std::string_view text = record.*kPadded[field];
        append_cp437_as_utf8(rows, text);
        rows.append(widths[field] + 2 - text.size(), ' ');
      }
      append_cp437_as_utf8(rows, record.location);
      rows.resize(std::max(start, rows.find_last_not_of(' ') + 1));
      rows += '\n';
    }
  });
  for (const std::string& rows : pieces) tool.out << rows;
}

int run_list(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kListCommand, "list takes no operands");
  std::string error;
  const std::vector<Filter> filters = filters_of(arguments, error);
  if (!error.empty()) return usage_error(tool, kListCommand, error);
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  // Every bucket's bytes stay for the matches. They are read one after the
  // other, then looked through on a few threads, each bucket's matches and
  // column widths apart.
  std::vector<const WpEntry*> entries;
  for (const WpEntry& entry : directory.entries)
    if (entry.kind == EntryKind::kBucket) entries.push_back(&entry);
  std::vector<std::string> contents(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) read_bucket_content(tool, *entries[i], contents[i]);
  struct Found {
    std::vector<Match> matches;
    size_t widths[std::size(kPadded)] = {};
  };
  std::vector<Found> found(entries.size());
  in_parallel(entries.size(), [&](size_t bucket) {
    Found& mine = found[bucket];
    for (const BucketLine& line : bucket_lines(contents[bucket])) {
      if (line.kind != LineKind::kRecord) continue;
      const ShownRecord record = shown_record(line.text);
      if (!std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return f(record); })) continue;
      mine.matches.push_back({call_prefix(record.call), line.text, &entries[bucket]->path,
                              static_cast<uint32_t>(line.number), 0});
      for (size_t field = 0; field < std::size(kPadded); ++field)
        mine.widths[field] = std::max(mine.widths[field], (record.*kPadded[field]).size());
    }
  });
  std::vector<Match> matches;
  size_t widths[std::size(kPadded)] = {};
  for (Found& mine : found) {
    for (Match& match : mine.matches) {
      match.found = static_cast<uint32_t>(matches.size());
      matches.push_back(match);
    }
    for (size_t field = 0; field < std::size(kPadded); ++field) widths[field] = std::max(widths[field], mine.widths[field]);
  }
  if (arguments.has("--count")) {
    tool.out << static_cast<long>(matches.size()) << '\n';
    return matches.empty() ? kExitFound : kExitFine;
  }
  sort_by_call(matches);
  if (arguments.has("--json")) {
    std::string object;
    tool.out << "[";
    for (size_t i = 0; i < matches.size(); ++i) {
      object = i == 0 ? "\n  " : ",\n  ";
      append_json_object(object, matches[i].line, {*matches[i].file, matches[i].number});
      tool.out << object;
    }
    tool.out << (matches.empty() ? "]\n" : "\n]\n");
  } else {
    print_table(tool, matches, widths);
  }
  return matches.empty() ? kExitFound : kExitFine;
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
