/*
 * Turns the command tail into switches by substring searches, so letters inside words and paths
 * count too.
 */
#include "frame/commands.h"

#include "frame/number.h"
#include "frame/text.h"

namespace wp {

void read_command_letters(Run& run) {
  const std::string tail = upper(run.command_tail);
  auto has = [&tail](std::string_view letters) { return tail.find(letters) != std::string::npos; };

  run.switches.queue = has("M");
  if (run.traits.scan_letters) {
    size_t r = tail.find('R');
    run.switches.start_from_letters = r != std::string::npos;
    if (run.switches.start_from_letters)
      run.start_message = read_number(std::string_view(tail).substr(r + 1));
    // Applies without an R as well: a start of 0 becomes 2, while 500 set before the call stays.
    if (run.start_message <= 2) run.start_message = 2;
    run.switches.add_only = has("A");
  }
  run.report_name = run.traits.report_file;
  run.last_file_name = run.report_name;
  // Needs report_name from above; O without an existing report leaves the switch false.
  run.switches.keep_report = has("O") && run.disk.exists(run.report_name);
  if (run.traits.scan_letters) run.switches.copy = has("DV");
}

}  // namespace wp
