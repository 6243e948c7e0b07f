#pragma once

#include <string_view>

#include "frame/run.h"

namespace wp {

/// Appends one item to a call list of the report summary: `mark` (" :" or
/// " *") and the call sign, then CR LF when the item is a tenth one.
void add_to_call_list(CallList& list, std::string_view mark, std::string_view call);

}  // namespace wp
