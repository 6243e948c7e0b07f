#pragma once

#include "frame/run_frame.h"

namespace wp {

/// Mirtas's part of the run: scan the host message file back to the last
/// message seen and store what the headers tell.
class MirtasSteps : public ProgramSteps {
 public:
  void read_state(Run& run) override;
  void prepare_input(Run& run) override;
  void main_loop(Run& run) override;
  void write_state(Run& run) override;
  void flush_queue(Run& run) override;
  void write_report_summary(Run& run) override;
  std::string screen_summary(Run& run) override;
};

}  // namespace wp
