#pragma once

#include <string>
#include <string_view>

#include "frame/number.h"

namespace wp {

// The counts and call lists of a run that its end-of-run summaries print;
// the summary texts themselves are each program's own.

/// The mark of the summaries: byte 251, the square-root sign of the host's
/// code page.
inline constexpr char kMark = static_cast<char>(251);

/// A list of calls for the report summary: items " :CALL" or " *CALL", with
/// a line break after every tenth item.
struct CallList {
  std::string text;
  long items = 0;  // items listed so far
};

/// Appends one item: `mark` (" :" or " *") and the call sign, then CR LF
/// when the item is a tenth one.
void add_to_call_list(CallList& list, std::string_view mark, std::string_view call);

/// A call list as the report prints it: the list, then a line break.
std::string call_list_lines(const CallList& list);

/// What the run did, as the summaries print it.
struct Results {
  HostNumber message_count = 0;  // keldor: input lines holding "UPDATE"
  HostNumber read_count = 0;     // mirtas: message records read
  HostNumber updated = 0;
  HostNumber added = 0;
  HostNumber partial = 0;  // mirtas: records added under the add-only switch
  CallList updated_calls;
  CallList added_calls;
};

}  // namespace wp
