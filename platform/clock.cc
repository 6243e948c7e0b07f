/*
 * Reads the system time anew on each call and formats it as local time.
 */
#include "platform/clock.h"

#include <ctime>

namespace wp {

namespace {
std::string format_now(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // A result that does not fit makes strftime return 0, giving an empty string.
  size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}
}  // namespace

std::string SystemClock::time_text() { return format_now("%H:%M:%S"); }
std::string SystemClock::date_text() { return format_now("%m-%d-%Y"); }

}  // namespace wp
