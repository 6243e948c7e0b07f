/*
 * Builds the two texts that sum up a keldor run from its counts in run.results and the time of its
 * clock. The report text adds the lists of updated and added calls, while the screen text is a
 * single line. Both only read the results, so they must be called after the counting is done.
 */
#include "msgupdate/keldor_report.h"

#include "frame/number.h"
#include "frame/summary.h"
#include "frame/text.h"

namespace wp {

std::string keldor_report_summary(Run& run) {
  const Results& r = run.results;
  const std::string line_break(kLineBreak);
  // The 40 spaces fill up a short line, and left then cuts it to 79.
  std::string text =
      left("Keldor at (" + run.clock.time_text() + ") " + kMark + number_text(r.message_count) + " msg(s)." +
               number_text(r.updated) + " updates" + number_text(r.added) + " added " + spaces(40),
           79) +
      line_break;
  if (r.updated > 0) {
    text += "Keldor Updated" + printed_number(r.updated) + " files from Wpage msgs." + line_break;
    text += call_list_lines(r.updated_calls);
  }
  if (r.added > 0) {
    text += "Keldor added " + printed_number(r.added) + "files from Wpage msgs." + line_break;
    text += call_list_lines(r.added_calls);
  }
  return text;
}

// Cuts to the status width of the run's traits, not to 79.
std::string keldor_screen_summary(Run& run) {
  const Results& r = run.results;
  return left("SRV>:Keldor at (" + run.clock.time_text() + ") " + kMark + number_text(r.message_count) +
                  " msgs." + number_text(r.updated) + " updates" + number_text(r.added) + " added " +
                  spaces(40),
              run.traits.status_width);
}

}  // namespace wp
