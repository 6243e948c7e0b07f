// Writes a host message file of 272-byte records from a readable
// description, one message a line:
//
//   number  call  bbs  route  yyyy-mm-dd  hh:mm
//
// "-" stands for an empty text. Blank lines and lines starting with "#" are
// skipped. Only the fields that mirtas reads are filled; every other byte of a
// record is 0.
//
// usage: make_message_file DESCRIPTION OUTPUT

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "hdrupdate/message_record.h"

namespace {

// The text of `word` ("-" for an empty one), which must fit `area`.
std::string text_for(const std::string& word, wp::MessageTextArea area, const char* what) {
  std::string text = word == "-" ? "" : word;
  if (text.size() > area.width)
    throw std::runtime_error(std::string(what) + " \"" + text + "\" is longer than " +
                             std::to_string(area.width) + " characters");
  return text;
}

// The host counts time in two-second steps from 1 January 1981, 00:00.
int32_t date_count(const std::string& date, const std::string& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  char dash1 = 0, dash2 = 0, colon = 0;
  std::istringstream d(date), t(time);
  // eof() makes sure that nothing follows the day, so "1995-01-02x" is refused. Leading zeros may
  // be left out.
  if (!(d >> year >> dash1 >> month >> dash2 >> day) || dash1 != '-' || dash2 != '-' || !d.eof())
    throw std::runtime_error("date \"" + date + "\" is not yyyy-mm-dd");
  if (!(t >> hour >> colon >> minute) || colon != ':' || !t.eof() || hour > 23 || minute > 59)
    throw std::runtime_error("time \"" + time + "\" is not hh:mm");
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // ok() refuses days such as 30 February, and the year test keeps the day count below from
  // becoming negative.
  if (!ymd.ok() || ymd.year() < std::chrono::year(1981))
    throw std::runtime_error("date \"" + date + "\" is no valid date from 1981 on");
  long days = (sys_days(ymd) - sys_days(1981y / January / 1)).count();
  // A day has 43200 steps: 1995-01-01 12:30 is 5113 days and 22500 steps, which gives 220904100.
  long count = days * 43200L + (hour * 3600L + minute * 60L) / 2;
  // The field is a signed 32-bit number, which lasts until early 2117.
  if (count > INT32_MAX) throw std::runtime_error("date \"" + date + "\" is too late for the host");
  return static_cast<int32_t>(count);
}

std::string record_from(const std::string& line) {
  std::istringstream words(line);
  std::string number, call, bbs, route, date, time, extra;
  if (!(words >> number >> call >> bbs >> route >> date >> time) || (words >> extra))
    throw std::runtime_error("expected: number call bbs route yyyy-mm-dd hh:mm");
  if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 5 ||
      std::stoul(number) > 65535)
    throw std::runtime_error("message number \"" + number + "\" is not 0 to 65535");

  const std::string call_text = text_for(call, wp::kMessageCallArea, "call");
  const std::string bbs_text = text_for(bbs, wp::kMessageBbsArea, "bbs");
  const std::string route_text = text_for(route, wp::kMessageRouteArea, "route");
  return wp::encode_message_record(
      {static_cast<uint16_t>(std::stoul(number)), call_text, bbs_text, route_text, date_count(date, time)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_message_file DESCRIPTION OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_message_file: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string bytes;
  std::string line;
  for (int line_number = 1; std::getline(in, line); ++line_number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
      continue;
    try {
      bytes += record_from(line);
    } catch (const std::exception& e) {
      std::cerr << argv[1] << ":" << line_number << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "make_message_file: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
