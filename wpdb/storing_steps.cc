#include "wpdb/storing_steps.h"

#include "wpdb/update_queue.h"

namespace wp {

void StoringSteps::write_pending(Run& run) { buckets_.write_pending(run); }

void StoringSteps::flush_queue(Run& run) { flush_update_queue(run); }

}  // namespace wp
