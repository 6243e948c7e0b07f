#include "hdrupdate/header_parser.h"

#include <algorithm>
#include <array>

#include "frame/recovery.h"

namespace wp {
namespace {

constexpr int32_t kStepsPerDay = 43200;
constexpr int kDaysPerFourYears = 1461;
constexpr int kDaysPerYear = 365;
constexpr int kFirstYear = 1981;
// The fourth year of each group of four is the leap year.
constexpr int kLeapYearOfGroup = 3;

constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> kDaysBeforeMonthLeap = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// Writes `value` (0 to 99) as two digits at `out`.
void put_two_digits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// The six characters of date_text at `text`.
void put_date_text(int32_t date_count, char* text) {
  int days = std::max(date_count, 0) / kStepsPerDay;
  int groups = days / kDaysPerFourYears;
  int day_of_group = days - kDaysPerFourYears * groups;
  int year_of_group = std::min(day_of_group / kDaysPerYear, kLeapYearOfGroup);
  int year = kFirstYear + 4 * groups + year_of_group;
  int day_of_year = day_of_group - kDaysPerYear * year_of_group + 1;
  const auto& before = year_of_group == kLeapYearOfGroup ? kDaysBeforeMonthLeap : kDaysBeforeMonth;
  int month = 12;
  while (before[static_cast<size_t>(month - 1)] >= day_of_year) --month;
  put_two_digits(text, year % 100);
  put_two_digits(text + 2, month);
  put_two_digits(text + 4, day_of_year - before[static_cast<size_t>(month - 1)]);
}

// A route counts when it sorts above a lone space byte by byte: the empty
// text, a single space and a text starting below the space do not.
bool route_present(std::string_view route) {
  // char_traits<char> compares bytes as unsigned, as the host did.
  return route > std::string_view(" ");
}

// True when `text` holds a control byte. A CR or LF taken from a header
// into a record line would end that line and start a forged record.
bool has_control_byte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return true;
  return false;
}

// The call sign and date fields and the partial mark of the record a
// header teaches, assigned into the texts `request` holds.
void put_call_and_date(const MessageRecord& record, bool with_route, StoreRequest& request) {
  RecordFields& fields = request.fields;
  fields.call.assign("C~").append(record.call);
  trim_suffix(fields.call);
  if (with_route) {
    char date[6];
    put_date_text(record.date_count, date);
    fields.date.assign(" O~").append(date, sizeof date);
  } else {
    fields.date.clear();
  }
  request.partial = !with_route;
}

// Fills `request` with the record a header that passed the sysop test
// teaches; false for a call sign without a digit and for a header whose
// call, home BBS or route holds a control byte. The texts are assigned into
// the ones `request` already holds, as this runs for every message of a long
// scan.
bool build_request(const MessageRecord& record, StoreRequest& request) {
  if (!holds_digit(record.call)) return false;
  const bool with_route = route_present(record.route);
  if (has_control_byte(record.call) || has_control_byte(record.bbs) ||
      (with_route && has_control_byte(record.route)))
    return false;
  put_call_and_date(record, with_route, request);
  RecordFields& fields = request.fields;
  fields.home.assign(" Q~").append(record.bbs);
  if (with_route) {
    if (record.route.front() != '.') fields.home += '.';
    fields.home += record.route;
  }
  for (std::string* absent : {&fields.expiry, &fields.name, &fields.zip, &fields.location}) absent->clear();
  return true;
}

}  // namespace

std::string date_text(int32_t date_count) {
  char text[6];
  put_date_text(date_count, text);
  return std::string(text, sizeof text);
}

bool parse_header(const MessageRecord& record, std::string_view bb_sign, const ExclusionList& exclusion,
                  StoreRequest& request) {
  if (record.call == bb_sign) return false;
  bool built = false;
  // A failure while the record is built passes the message over.
  return item_completed([&] { built = build_request(record, request); }) && built &&
         !exclusion.excludes(request.fields.call);
}

void probe_header(const MessageRecord& record, StoreRequest& probe) {
  put_call_and_date(record, route_present(record.route), probe);
  probe.fields.home = " Q~";
}

}  // namespace wp
