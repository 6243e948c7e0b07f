#pragma once

#include "platform/run_error.h"

namespace wp {

// Scoped handlers for the steps where a failure must not stop the run. Out
// of them, a RunError reaches the run frame's trap, which stops the run.

/// Runs `step`; a RunError abandons the failed operation and nothing else:
/// whatever it was to produce keeps its previous value.
template <typename Step>
void ignoring_failure(Step&& step) {
  try {
    step();
  } catch (const RunError&) {
  }
}

/// Runs `step` for one input item; returns false when a RunError gave up on
/// the item, which the caller then drops.
template <typename Step>
bool item_completed(Step&& step) {
  try {
    step();
    return true;
  } catch (const RunError&) {
    return false;
  }
}

}  // namespace wp
