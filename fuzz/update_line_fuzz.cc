// The update line parser on any line: the outcome follows the form of the
// line, and an accepted line yields well-formed field texts whose values all
// stand in the line.

#include <string>

#include "fuzz/check.h"
#include "msgupdate/update_line_parser.h"

namespace wp::fuzz {
namespace {

// A present field text is `tag` and a value that stands in `line`.
void check_field(const std::string& field, std::string_view tag, std::string_view line) {
  if (field.empty()) return;
  FUZZ_CHECK(field.starts_with(tag));
  FUZZ_CHECK(line.find(std::string_view(field).substr(tag.size())) != std::string_view::npos);
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  // A line of KELDOR.IN never holds its line end; the loop appends a space.
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\r') != std::string::npos) return 0;
  line += ' ';

  const ParsedLine parsed = parse_update_line(line);
  const bool keyword_line = line.find("Expires") != std::string::npos;
  const bool on_line = !keyword_line && line.starts_with("On");
  if (!keyword_line && !on_line) FUZZ_CHECK(parsed.outcome == LineOutcome::kIgnored);
  if (keyword_line) FUZZ_CHECK(parsed.outcome != LineOutcome::kDropped);
  if (parsed.outcome != LineOutcome::kAccepted) return 0;

  const RecordFields& f = parsed.fields;
  check_field(f.call, "C~", line);
  FUZZ_CHECK(f.call.starts_with("C~"));
  // The digit rule is applied before a station suffix is cut off the call
  // and after it is cut off the home BBS.
  FUZZ_CHECK(has_digit(f.call) || line.find('-') != std::string::npos);
  check_field(f.home, " Q~", line);
  FUZZ_CHECK(has_digit(f.home));
  check_field(f.date, " O~", line);
  check_field(f.expiry, " E~", line);
  check_field(f.name, " N~", line);
  check_field(f.zip, " Z~", line);
  check_field(f.location, " L~", line);
  // The call sign stands at a fixed place: the first word of a keyword
  // line, position 11 on of an On line, whose date is at positions 4 to 9.
  const std::string_view call = std::string_view(f.call).substr(2);
  if (keyword_line) {
    FUZZ_CHECK(line.starts_with(call) && line.find(" QTH ") != std::string::npos);
    FUZZ_CHECK(f.location.empty());
  }
  if (on_line) {
    FUZZ_CHECK(line.size() > 10 && std::string_view(line).substr(10).starts_with(call));
    FUZZ_CHECK(f.date == " O~" + line.substr(3, 6));
    FUZZ_CHECK(f.expiry.empty());
  }

  // A trimmed field stays as it is when trimmed again.
  for (std::string field : {f.call, f.home}) {
    std::string again = field;
    trim_suffix(again);
    FUZZ_CHECK(again == field);
  }
  const std::string text = record_text(f);
  FUZZ_CHECK(text.ends_with("\r\n"));
  FUZZ_CHECK(std::string_view(record_key(text)).starts_with("C~"));
  // The parser keeps nothing from one line to the next.
  const ParsedLine again = parse_update_line(line);
  FUZZ_CHECK(record_text(again.fields) == text);
  return 0;
}
