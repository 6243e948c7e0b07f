#pragma once

#include "wpdb/storing_steps.h"

namespace wp {

/// Keldor's part of the run: read KELDOR.IN, complete the routes, store.
class KeldorSteps : public StoringSteps {
 public:
  void main_loop(Run& run) override;
  std::string report_summary(Run& run) override;
  std::string screen_summary(Run& run) override;
};

}  // namespace wp
