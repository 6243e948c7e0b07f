#pragma once

#include "frame/run_frame.h"

namespace wp {

/// Keldor's part of the run: read KELDOR.IN, complete the routes, store.
class KeldorSteps : public ProgramSteps {
 public:
  void main_loop(Run& run) override;
  void flush_queue(Run& run) override;
  void write_report_summary(Run& run) override;
  std::string screen_summary(Run& run) override;
};

}  // namespace wp
