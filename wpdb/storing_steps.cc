#include "wpdb/storing_steps.h"

#include "wpdb/update_queue.h"

namespace wp {

void StoringSteps::write_pending(Run& run) { buckets_.write_pending(run); }

void StoringSteps::flush_queue(Run& run) {
  // A second try could add what the first one wrote before it failed.
  if (queue_flush_tried_) return;
  queue_flush_tried_ = true;
  flush_update_queue(run);
}

}  // namespace wp
