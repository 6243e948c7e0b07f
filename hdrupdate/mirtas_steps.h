#pragma once

#include "hdrupdate/scan_end.h"
#include "wpdb/storing_steps.h"

namespace wp {

/// Mirtas's part of the run: scan the host message file back to the last
/// message seen and store what the headers tell.
class MirtasSteps : public StoringSteps {
 public:
  /// Takes the start message number and the queue length counter from
  /// LAST.WPH.
  void read_state(Run& run) override;
  /// Under the copy switch, copies the message file to MIRTAS.TMP and reads
  /// that instead; then blanks row 23 and shows the banner again.
  void prepare_input(Run& run) override;
  /// Walks the message records from the newest back to the first one seen
  /// before, storing the record each usable header yields.
  void main_loop(Run& run) override;
  /// Writes LAST.WPH anew: the newest message number met, the queue length.
  void write_state(Run& run) override;
  std::string report_summary(Run& run) override;
  std::string screen_summary(Run& run) override;

 private:
  // Where the scan ends, and the newest message number it met.
  ScanEnd scan_;
};

}  // namespace wp
