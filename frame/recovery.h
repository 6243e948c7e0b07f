#pragma once

#include <exception>
#include <string>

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

/// Tries every part of a step that writes many files, carrying on past a
/// failure, then ends the step as its first failure would have: finish()
/// rethrows that failure with the last file name as the failing part left it
/// or, when all went well, puts the last file name back as it was at the start.
class CarryOn {
 public:
  explicit CarryOn(std::string& last_file_name) : last_file_name_(last_file_name), before_(last_file_name) {}

  template <typename Part>
  void attempt(Part&& part) {
    try {
      part();
    } catch (...) {
      if (first_failure_) return;
      first_failure_ = std::current_exception();
      failed_name_ = last_file_name_;
    }
  }

  void finish() {
    if (!first_failure_) {
      last_file_name_ = before_;
      return;
    }
    last_file_name_ = failed_name_;
    std::rethrow_exception(first_failure_);
  }

 private:
  std::string& last_file_name_;
  const std::string before_;
  std::exception_ptr first_failure_;
  std::string failed_name_;
};

}  // namespace wp
