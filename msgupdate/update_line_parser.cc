#include "msgupdate/update_line_parser.h"

#include <algorithm>

#include "frame/recovery.h"
#include "frame/text.h"
#include "platform/run_error.h"

namespace wp {
namespace {

// Position of the first space at or after `from`. Without one, the host's
// substring up to it would get a negative length: RunError 5.
long space_at_or_after(std::string_view line, long from) {
  long at = find_text(line, " ", from);
  if (at == 0) throw RunError(err::kIllegalFunctionCall);
  return at;
}

// The field text `tag` + the word after the first `keyword`, or "" when the
// line lacks the keyword. The word runs from right after the keyword to the
// first space after its first character; throws when the keyword ends the line.
std::string word_after(std::string_view line, std::string_view keyword, std::string_view tag) {
  long at = find_text(line, keyword);
  if (at == 0) return {};
  long from = at + static_cast<long>(keyword.size());
  return std::string(tag) + mid(line, from, space_at_or_after(line, from + 1) - from);
}

// "?" stands for an unknown value: the field is then absent.
std::string unless_unknown(std::string field) { return field.substr(3) == "?" ? std::string() : field; }

struct KeywordField {
  std::string_view keyword;
  std::string_view tag;
  std::string RecordFields::*field;
};

// The fields of a keyword line that are taken after the home BBS passed.
constexpr KeywordField kLaterKeywordFields[] = {
    {"On ", " O~", &RecordFields::date},
    {"Expires ", " E~", &RecordFields::expiry},
    {"Name ", " N~", &RecordFields::name},
    {"Zip ", " Z~", &RecordFields::zip},
};

LineOutcome parse_keyword_line(std::string_view line, RecordFields& f) {
  if (find_text(line, " QTH ") == 0) return LineOutcome::kRejected;
  f.call = "C~" + left(line, space_at_or_after(line, 1) - 1);
  if (!has_digit(f.call)) return LineOutcome::kRejected;
  // A keyword that ends the line costs only its own field.
  ignoring_failure([&] { f.home = word_after(line, "QTH ", " Q~"); });
  trim_suffix(f.call);
  trim_suffix(f.home);
  if (!has_digit(f.home)) return LineOutcome::kRejected;
  for (const KeywordField& k : kLaterKeywordFields)
    ignoring_failure([&] { f.*k.field = word_after(line, k.keyword, k.tag); });
  return LineOutcome::kAccepted;
}

// Where the call sign of an On line ends: the first "/" or the first " @ ",
// whichever comes first (a "/" in the route after " @ " is not the call's);
// 0 when there is neither.
long call_end(std::string_view line) {
  long slash = find_text(line, "/");
  long at = find_text(line, " @ ");
  if (slash == 0 || at == 0) return std::max(slash, at);
  return std::min(slash, at);
}

// Takes an On line apart; throws RunError where the line cannot be taken
// apart, which drops it.
LineOutcome take_apart_on_line(std::string_view line, RecordFields& f) {
  constexpr long kCallStart = 11;
  f.date = " O~" + mid(line, 4, 6);
  if (long end = call_end(line); end > 0) {
    if (end < kCallStart) throw RunError(err::kIllegalFunctionCall);
    f.call = "C~" + mid(line, kCallStart, end - kCallStart);
  }
  if (!has_digit(f.call)) return LineOutcome::kRejected;

  if (long at = find_text(line, "@"); at > 0) {
    long from = at + 2;  // past "@ "
    f.home = " Q~" + mid(line, from, space_at_or_after(line, from) - from);
  }
  trim_suffix(f.call);
  trim_suffix(f.home);
  if (!has_digit(f.home)) return LineOutcome::kRejected;

  const size_t zip_at = find_ignoring_case(line, "ZIP");
  if (zip_at == std::string_view::npos) return LineOutcome::kRejected;
  long zip_from = static_cast<long>(zip_at) + 5;  // past "ZIP" and one separator, 1-based
  f.zip = unless_unknown(" Z~" + mid(line, zip_from, space_at_or_after(line, zip_from) - zip_from));
  // The name follows the space that ends the zip value; with nothing after
  // "ZIP" and its separator there is no such space, and the line is dropped
  // rather than taking the name from elsewhere.
  long name_from = space_at_or_after(line, zip_from + 1) + 1;
  long name_end = space_at_or_after(line, name_from);
  f.name = unless_unknown(" N~" + mid(line, name_from, name_end - name_from));

  std::string location = trim_left(mid(line, name_end + 1));
  if (!location.empty()) location.pop_back();  // the space appended to the line
  f.location = unless_unknown(" L~" + location);
  return LineOutcome::kAccepted;
}

}  // namespace

bool has_digit(std::string_view field) { return field.size() >= 3 && holds_digit(field.substr(2)); }

ParsedLine parse_update_line(std::string_view line) {
  ParsedLine result;
  if (find_text(line, "Expires") > 0) {
    result.outcome = parse_keyword_line(line, result.fields);
  } else if (left(line, 2) == "On") {
    result.outcome = LineOutcome::kDropped;
    item_completed([&] { result.outcome = take_apart_on_line(line, result.fields); });
  }
  return result;
}

}  // namespace wp
