/*
 * Builds the call lists of the report, counting items so that every tenth one closes its line.
 */
#include "frame/summary.h"

#include "frame/text.h"

namespace wp {

void add_to_call_list(CallList& list, std::string_view mark, std::string_view call) {
  list.text += mark;
  list.text += call;
  if (++list.items % 10 == 0) list.text += kLineBreak;
}

std::string call_list_lines(const CallList& list) { return list.text + std::string(kLineBreak); }

}  // namespace wp
