// wpadmin list: every record that matches the sysop's filters, by call.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "frame/text.h"
#include "platform/cp437.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/date_option.h"
#include "wpadmin/output.h"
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

// A record that matches: its line and where it stands.
struct Match {
  std::string_view line;
  RecordPlace place;
};

// The first eight bytes of the call, in an integer that orders as they do.
uint64_t call_prefix(std::string_view call) {
  uint64_t prefix = 0;
  for (size_t i = 0; i < 8; ++i)
    prefix = prefix << 8 | (i < call.size() ? static_cast<unsigned char>(call[i]) : 0u);
  return prefix;
}

// The matches sorted by call, those of one call in the order of the files.
std::vector<uint32_t> by_call(const std::vector<Match>& matches) {
  struct Sorted {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Sorted> sorted(matches.size());
  // The call of a record line is its key without the "C~".
  auto call_of = [&](uint32_t index) { return line_key(matches[index].line).substr(2); };
  for (uint32_t i = 0; i < matches.size(); ++i) sorted[i] = {call_prefix(call_of(i)), i};
  std::sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::string_view call_a = call_of(a.index), call_b = call_of(b.index);
    return call_a != call_b ? call_a < call_b : a.index < b.index;
  });
  std::vector<uint32_t> order(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) order[i] = sorted[i].index;
  return order;
}

// The matches in a table, columns as wide as their widest text; every byte
// of code page 437 shows as one character.
void print_table(Tool& tool, const std::vector<Match>& matches, const std::vector<uint32_t>& order) {
  constexpr std::string_view ShownRecord::*kPadded[] = {&ShownRecord::call, &ShownRecord::home, &ShownRecord::date,
                                                        &ShownRecord::name, &ShownRecord::zip};
  size_t widths[std::size(kPadded)] = {};
  for (const Match& match : matches) {
    const ShownRecord record = shown_record(match.line);
    for (size_t i = 0; i < std::size(kPadded); ++i) widths[i] = std::max(widths[i], (record.*kPadded[i]).size());
  }
  std::string row;
  for (size_t i = 0; i < order.size(); ++i) {
    // In the order of the calls the lines stand all over the database: the
    // lines a few rows ahead are fetched while this one is written.
    constexpr size_t kAhead = 16;
    if (i + 2 * kAhead < order.size()) __builtin_prefetch(&matches[order[i + 2 * kAhead]]);
    if (i + kAhead < order.size()) __builtin_prefetch(matches[order[i + kAhead]].line.data());
    const ShownRecord record = shown_record(matches[order[i]].line);
    row.clear();
    for (size_t i = 0; i < std::size(kPadded); ++i) {
      const std::string_view text = record.*kPadded[i];
      append_cp437_as_utf8(row, text);
      row.append(widths[i] + 2 - text.size(), ' ');
    }
    append_cp437_as_utf8(row, record.location);
    row.erase(row.find_last_not_of(' ') + 1);
    row += '\n';
    tool.out << row;
  }
}

int run_list(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kListCommand, "list takes no operands");
  std::string error;
  const std::vector<Filter> filters = filters_of(arguments, error);
  if (!error.empty()) return usage_error(tool, kListCommand, error);
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  const std::deque<BucketFile> buckets = read_buckets(tool, directory);
  std::vector<Match> matches;
  for (const BucketFile& bucket : buckets) {
    for (const BucketLine& line : bucket.lines) {
      if (line.kind != LineKind::kRecord) continue;
      if (!filters.empty()) {
        const ShownRecord record = shown_record(line.text);
        if (!std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return f(record); })) continue;
      }
      matches.push_back({line.text, {bucket.entry->path, line.number}});
    }
  }
  if (arguments.has("--count")) {
    tool.out << static_cast<long>(matches.size()) << '\n';
    return matches.empty() ? kExitFound : kExitFine;
  }
  const std::vector<uint32_t> order = by_call(matches);
  if (arguments.has("--json")) {
    std::string object;
    tool.out << "[";
    for (size_t i = 0; i < order.size(); ++i) {
      object = i == 0 ? "\n  " : ",\n  ";
      append_json_object(object, matches[order[i]].line, matches[order[i]].place);
      tool.out << object;
    }
    tool.out << (matches.empty() ? "]\n" : "\n]\n");
  } else {
    print_table(tool, matches, order);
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
