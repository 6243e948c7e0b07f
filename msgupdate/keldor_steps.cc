#include "msgupdate/keldor_steps.h"

#include "frame/report.h"
#include "frame/summary.h"

namespace wp {

void KeldorSteps::main_loop(Run&) {}

void KeldorSteps::flush_queue(Run&) {}

void KeldorSteps::write_report_summary(Run& run) {
  run.last_file_name = run.report_name;
  append_to_report(run, keldor_report_summary(run));
}

std::string KeldorSteps::screen_summary(Run& run) { return keldor_screen_summary(run); }

}  // namespace wp
