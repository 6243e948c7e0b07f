// The number reading rule and number printing on any text and any float:
// reading never fails and ignores blanks anywhere; a printed number reads
// back as itself to its seven digits.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "frame/number.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  FuzzedDataProvider input(data, size);
  const float value = input.ConsumeFloatingPoint<float>();
  const size_t blank_at = input.ConsumeIntegral<size_t>();
  const char blank = " \t\r\n"[input.ConsumeIntegralInRange<int>(0, 3)];
  const std::string text = input.ConsumeRemainingBytesAsString();

  const float read = read_number(text);
  FUZZ_CHECK(std::isfinite(read));
  // Blanks are skipped before and between the characters of a number.
  std::string spaced = text;
  spaced.insert(text.empty() ? 0 : blank_at % (text.size() + 1), 1, blank);
  FUZZ_CHECK(read_number(spaced) == read);
  FUZZ_CHECK(read_number(" \t" + text) == read);

  if (!std::isfinite(value)) return 0;
  const std::string printed = number_text(value);
  FUZZ_CHECK(printed[0] == (value < 0 ? '-' : ' '));
  FUZZ_CHECK(printed.size() <= 14);
  const float back = read_number(printed);
  if (value == std::floor(value) && std::fabs(value) < 1e7f) {
    FUZZ_CHECK(back == value);
    FUZZ_CHECK(printed.find('.') == std::string::npos && printed.find('E') == std::string::npos);
  } else {
    // Half a unit of the seventh digit, and the rounding to single precision.
    FUZZ_CHECK(std::fabs(double(back) - value) <= 6e-7 * std::fabs(value) || std::fabs(value) < 1e-37f);
  }
  FUZZ_CHECK(printed_number(value) == printed + " ");
  return 0;
}
