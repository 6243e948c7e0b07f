/*
 * The time and date texts are the host's local time put through strftime, while elapsed() reads
 * the steady clock, so that setting the host's clock does not disturb a measured wait.
 */
#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace wp {

namespace {
std::string format_now(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // Both formats take at most 11 bytes with the NUL for a four-digit year.
  size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}
}  // namespace

std::string SystemClock::time_text() { return format_now("%H:%M:%S"); }
std::string SystemClock::date_text() { return format_now("%m-%d-%Y"); }

std::chrono::milliseconds SystemClock::elapsed() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleep_for(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace wp
