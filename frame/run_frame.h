#pragma once

#include <string>

#include "frame/run.h"

namespace wp {

/// The steps of a run that each program does its own way. The run frame
/// calls them in order; a RunError from any of them goes to the frame's trap.
/// A steps object serves one run.
class ProgramSteps {
 public:
  virtual ~ProgramSteps() = default;
  /// After the exclusion list is read: state kept from the previous run.
  virtual void read_state(Run&) {}
  /// After the report is prepared: anything the input needs first.
  virtual void prepare_input(Run&) {}
  /// Opens the input and works through it.
  virtual void main_loop(Run& run) = 0;
  /// Writes out what the steps hold in memory for the files of the run. The
  /// frame calls it where the run closes all its files: after the main loop
  /// and when the trap stops the run, so perhaps twice; a call after one
  /// that succeeded writes nothing.
  virtual void write_pending(Run&) {}
  /// First of the end of run: state kept for the next run.
  virtual void write_state(Run&) {}
  /// Writes the update queue to SOLVEN.OUT; called only under the queue
  /// switch, at the end of the run or, when the trap stops the run, after a
  /// write_pending that succeeded. Writes once a run at most: a call after
  /// the first, whether that succeeded or failed, writes nothing, so that a
  /// stop never queues a change twice.
  virtual void flush_queue(Run& run) = 0;
  /// The report summary lines, with their line breaks; empty: none.
  virtual std::string report_summary(Run& run) = 0;
  /// The screen summary: the closing status line of a normal run.
  virtual std::string screen_summary(Run& run) = 0;
};

/// The start-up banner on the status line.
std::string startup_banner(const ProgramTraits& traits);

/// Runs the program from start to exit. Never throws: a failure after the
/// trap is armed ends the run through the trap (error screen, ERROR.LOG).
void run_program(Run& run, ProgramSteps& steps);

}  // namespace wp
