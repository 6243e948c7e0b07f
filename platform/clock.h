#pragma once

#include <string>

namespace wp {

/// The local time and date as the host prints them.
class Clock {
 public:
  virtual ~Clock() = default;
  /// "hh:mm:ss", 24-hour clock.
  virtual std::string time_text() = 0;
  /// "mm-dd-yyyy".
  virtual std::string date_text() = 0;
};

class SystemClock : public Clock {
 public:
  std::string time_text() override;
  std::string date_text() override;
};

/// A clock that always tells the same time, for tests.
class FixedClock : public Clock {
 public:
  FixedClock(std::string time, std::string date) : time_(std::move(time)), date_(std::move(date)) {}
  std::string time_text() override { return time_; }
  std::string date_text() override { return date_; }

 private:
  std::string time_;
  std::string date_;
};

}  // namespace wp
