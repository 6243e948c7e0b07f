#pragma once

#include <chrono>
#include <string>

namespace wp {

/// The local time and date as the host prints them, and the passing of time
/// for a run that waits.
class Clock {
 public:
  virtual ~Clock() = default;
  /// "hh:mm:ss", 24-hour clock.
  virtual std::string time_text() = 0;
  /// "mm-dd-yyyy".
  virtual std::string date_text() = 0;
  /// The time since a fixed moment, on a clock that never goes back.
  virtual std::chrono::milliseconds elapsed() = 0;
  /// Returns after `duration`.
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
 public:
  std::string time_text() override;
  std::string date_text() override;
  std::chrono::milliseconds elapsed() override;
  void sleep_for(std::chrono::milliseconds duration) override;
};

/// A clock that always tells the same time, for tests. Its elapsed time
/// moves only by its sleeps, which return at once: a wait costs a test
/// nothing.
class FixedClock : public Clock {
 public:
  FixedClock(std::string time, std::string date) : time_(std::move(time)), date_(std::move(date)) {}
  std::string time_text() override { return time_; }
  std::string date_text() override { return date_; }
  std::chrono::milliseconds elapsed() override { return elapsed_; }
  void sleep_for(std::chrono::milliseconds duration) override { elapsed_ += duration; }

 private:
  std::string time_;
  std::string date_;
  std::chrono::milliseconds elapsed_{0};
};

}  // namespace wp
