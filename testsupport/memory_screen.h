#pragma once

#include <array>
#include <string>

#include "platform/screen.h"

namespace wp {

/// An 80 x 25 screen in memory, for tests: prints land in a grid of bytes
/// (wrapping at column 80, never scrolling), and the bells, clears and the
/// closing status line are recorded.
class MemoryScreen : public Screen {
 public:
  explicit MemoryScreen(Cursor start = {});
  Cursor cursor() override { return cursor_; }
  void move(int row, int column) override;
  void print(std::string_view text) override;
  void clear() override;
  void bell() override { ++bells_; }
  void print_status_line(int row, int column, std::string_view text) override;

  /// Row `row` (1-based) as 80 bytes.
  std::string row(int row) const { return rows_[static_cast<size_t>(row - 1)]; }
  int bells() const { return bells_; }
  int clears() const { return clears_; }
  const std::string& status_line() const { return status_line_; }

 private:
  std::array<std::string, kScreenRows> rows_;
  Cursor cursor_;
  int bells_ = 0;
  int clears_ = 0;
  std::string status_line_;
};

}  // namespace wp
