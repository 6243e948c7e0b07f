#pragma once

#include <string_view>

namespace wp {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Cursor {
  int row = kScreenRows;  // 1 to 25
  int column = 1;         // 1 to 80
  bool operator==(const Cursor&) const = default;
};

/// The host's 80 x 25 text screen. Texts are bytes of code page 437; every
/// print leaves the cursor after the text and adds no line break.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual Cursor cursor() = 0;
  /// Moves the cursor; throws RunError 5 outside the screen.
  virtual void move(int row, int column) = 0;
  virtual void print(std::string_view text) = 0;
  virtual void clear() = 0;
  virtual void bell() = 0;
  /// Prints the run's closing status line (the summary, or the error line)
  /// at `row`, `column`. A screen that shows only one line keeps this one.
  virtual void print_status_line(int row, int column, std::string_view text) {
    move(row, column);
    print(text);
  }
  /// Called once as the program exits, after the cursor is put back.
  virtual void finish() {}
};

/// Throws RunError 5 unless `row`, `column` lie on the screen.
void check_position(int row, int column);

}  // namespace wp
