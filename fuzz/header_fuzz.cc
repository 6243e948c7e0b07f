// The header parser on a raw 272-byte message record, a sysop call and an
// exclusion list: the record it yields is made of the header's own fields as
// the rules say, and the message date is a real calendar date.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "frame/exclusion.h"
#include "fuzz/check.h"
#include "hdrupdate/header_parser.h"
#include "hdrupdate/message_record.h"

namespace wp::fuzz {
namespace {

struct CivilDate {
  int year, month, day;
};

// The Gregorian date `days` days after 1 January 1981.
CivilDate civil_from_days(long days) {
  constexpr long kFrom1970 = 4018;          // 1 January 1970 to 1 January 1981
  constexpr long kFromMarchYear0 = 719468;  // 1 March of year 0 to 1 January 1970
  long z = days + kFrom1970 + kFromMarchYear0;
  long era = z / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::string two_digits(int value) { return std::string{char('0' + value / 10 % 10), char('0' + value % 10)}; }

void check_date(int32_t count) {
  const std::string text = date_text(count);
  FUZZ_CHECK(text.size() == 6);
  for (char c : text) FUZZ_CHECK(c >= '0' && c <= '9');
  const int month = std::stoi(text.substr(2, 2));
  const int day = std::stoi(text.substr(4, 2));
  FUZZ_CHECK(month >= 1 && month <= 12);
  FUZZ_CHECK(day >= 1 && day <= 31);
  // Up to the end of February 2100 the host's calendar is the Gregorian one.
  const long days = count < 0 ? 0 : count / 43200;
  constexpr long kFirstOfMarch2100 = 43523;  // days from 1 January 1981
  if (days < kFirstOfMarch2100) {
    const CivilDate date = civil_from_days(days);
    FUZZ_CHECK(text == two_digits(date.year % 100) + two_digits(date.month) + two_digits(date.day));
  }
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  FuzzedDataProvider input(data, size);
  std::string bytes = input.ConsumeBytesAsString(kMessageRecordSize);
  bytes.resize(kMessageRecordSize, '\0');
  const std::string bb_sign = input.ConsumeRandomLengthString(12);
  ExclusionList exclusion;
  while (input.remaining_bytes() > 0) exclusion.add_line(input.ConsumeRandomLengthString(10));

  const MessageRecord record = decode_message_record(bytes.data());
  FUZZ_CHECK(record.number == (static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8));
  FUZZ_CHECK(record.call.size() <= 6 && record.bbs.size() <= 10 && record.route.size() <= 32);
  FUZZ_CHECK(std::string_view(bytes).substr(61, 6).substr(0, record.call.size()) == record.call);
  check_date(record.date_count);

  StoreRequest request;
  const bool stored = parse_header(record, bb_sign, exclusion, request);
  if (record.call == bb_sign || record.call.find_first_of("0123456789") == std::string::npos) {
    FUZZ_CHECK(!stored);
    return 0;
  }
  std::string call = "C~" + std::string(record.call);
  if (call.find('-') != std::string::npos)
    while (static_cast<unsigned char>(call.back()) <= '@') call.pop_back();
  const auto has_control = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
  };
  const bool route_given =
      !(record.route.empty() || record.route == " " || static_cast<unsigned char>(record.route[0]) < ' ');
  if (!stored) {
    // The only reasons left to pass it over.
    FUZZ_CHECK(exclusion.excludes(call) || has_control(record.call) || has_control(record.bbs) ||
               (route_given && has_control(record.route)));
    return 0;
  }
  const RecordFields& f = request.fields;
  FUZZ_CHECK(!has_control(f.call) && !has_control(f.home));  // no byte can end the record's line
  // The call loses at most a station suffix off its end.
  FUZZ_CHECK(f.call == call);
  FUZZ_CHECK(!exclusion.excludes(f.call));
  FUZZ_CHECK(f.home.starts_with(" Q~" + std::string(record.bbs)));
  FUZZ_CHECK(f.expiry.empty() && f.name.empty() && f.zip.empty() && f.location.empty());
  FUZZ_CHECK(request.partial == f.date.empty());
  FUZZ_CHECK(request.partial == !route_given);
  if (request.partial) {
    FUZZ_CHECK(f.home == " Q~" + std::string(record.bbs));
  } else {
    const std::string dot = record.route[0] == '.' ? "" : ".";
    FUZZ_CHECK(f.home == " Q~" + std::string(record.bbs) + dot + std::string(record.route));
    FUZZ_CHECK(f.date == " O~" + date_text(record.date_count));
  }
  // The probe decides the store as the record does.
  StoreRequest probe;
  probe_header(record, probe);
  FUZZ_CHECK(record_key(probe.fields) == record_key(f));
  FUZZ_CHECK(probe.fields.date == f.date && probe.partial == request.partial);
  return 0;
}
