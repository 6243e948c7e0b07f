#include "hdrupdate/mirtas_steps.h"

#include "frame/run_frame.h"
#include "frame/summary.h"
#include "frame/text.h"

namespace wp {

void MirtasSteps::read_state(Run&) {}

void MirtasSteps::prepare_input(Run& run) {
  run.print_at(23, 1, spaces(79));
  run.print_at(24, 1, startup_banner(run.program));
}

void MirtasSteps::main_loop(Run&) {}

void MirtasSteps::write_state(Run&) {}

void MirtasSteps::flush_queue(Run&) {}

void MirtasSteps::write_report_summary(Run&) {}

std::string MirtasSteps::screen_summary(Run& run) { return mirtas_screen_summary(run); }

}  // namespace wp
