#pragma once

#include "frame/run_frame.h"
#include "wpdb/bucket_cache.h"

namespace wp {

/// The steps of a program that stores records in the WP database: its main
/// loop stores into the buckets held here, which are written where the frame
/// writes what is pending, and the update queue goes to SOLVEN.OUT.
class StoringSteps : public ProgramSteps {
 public:
  void write_pending(Run& run) override;
  void flush_queue(Run& run) override;

 protected:
  /// The run's buckets, held across its store requests.
  BucketCache buckets_;

 private:
  bool queue_flush_tried_ = false;
};

}  // namespace wp
