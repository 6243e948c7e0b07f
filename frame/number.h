#pragma once

#include <string>
#include <string_view>

namespace wp {

/// Counts, limits, message numbers and dates read as numbers: floats on purpose,
/// since the host keeps them in single precision and they round and print as it does.
using HostNumber = float;

/// A number as the host language prints it: a leading space (or minus sign),
/// whole values below 10,000,000 without a decimal point, others with up to
/// seven significant digits, in exponent form (E+nn, E-nn) when fixed form
/// would need more digits; no leading zero before the point (" .5").
std::string number_text(HostNumber value);

/// A number printed item by item into a report line: number_text and a space.
inline std::string printed_number(HostNumber value) { return number_text(value) + " "; }

/// The number that `text` begins with. Spaces, tabs, CR and LF are skipped
/// anywhere; then an optional sign, digits with an optional point, an
/// optional E or D exponent; "&H" and "&O" start a hexadecimal or octal whole
/// number. Reading stops at the first character that cannot continue the
/// number; no number gives 0. Never fails: a value beyond single precision
/// reads as the largest single-precision value of its sign.
HostNumber read_number(std::string_view text);

/// True when read_number finds a number in `text` and reads `text` to its
/// end doing so: nothing but blanks stands before or after the number.
bool is_number_text(std::string_view text);

}  // namespace wp
