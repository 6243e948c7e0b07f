/*
 * Turns the counts and call lists gathered in the run's results into text: several lines for the
 * report, one line for the screen.
 */
#include "hdrupdate/mirtas_report.h"

#include "frame/number.h"
#include "frame/summary.h"
#include "frame/text.h"

namespace wp {

std::string mirtas_report_summary(Run& run, HostNumber newest_message) {
  const Results& r = run.results;
  // Partial files alone give no report.
  if (r.updated <= 0 && r.added <= 0) return "";
  const std::string line_break(kLineBreak);
  std::string text = "Mirtas checked from msg.#" + printed_number(run.start_message) + " to  " +
                     printed_number(newest_message) + " on " + run.clock.date_text() + " at " +
                     run.clock.time_text() + line_break;
  if (r.updated > 0) {
    // printed_number puts a space on each side, so 2 gives "Updated 2  files".
    text += "Mirtas Updated" + printed_number(r.updated) + " files" + line_break;
    text += call_list_lines(r.updated_calls);
  }
  if (r.added > 0) text += "Mirtas added " + printed_number(r.added) + " files total" + line_break;
  if (r.partial > 0)
    text += "There were   " + printed_number(r.partial) + " * partial files from msg. headers" + line_break;
  if (r.added > 0) text += call_list_lines(r.added_calls);
  return text;
}

std::string mirtas_screen_summary(Run& run) {
  const Results& r = run.results;
  // The added spaces let left cut even a short line at the full width: one-digit counts make 71
  // characters, padded to 91, then cut to 78.
  return left("SRV>:Mirtas at (" + run.clock.time_text() + ") " + kMark + number_text(r.read_count) +
                  " msgs." + number_text(r.updated) + " updates" + number_text(r.added) + " added " +
                  number_text(r.partial) + " using headers." + spaces(20),
              run.traits.status_width);
}

}  // namespace wp
