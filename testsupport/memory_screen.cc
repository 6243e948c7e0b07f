/*
 * Renders printed text into a grid of bytes, turning 1-based cursor positions into 0-based
 * indexes.
 */
#include "testsupport/memory_screen.h"

namespace wp {

MemoryScreen::MemoryScreen(Cursor start) : cursor_(start) {
  for (auto& r : rows_) r.assign(kScreenColumns, ' ');
}

void MemoryScreen::move(int row, int column) {
  check_position(row, column);
  cursor_ = {row, column};
}

void MemoryScreen::print(std::string_view text) {
  for (char c : text) {
    // The wrap waits for the next character, so a full row leaves the cursor one past the last
    // column. On the bottom row it returns to column 1 and overwrites that row.
    if (cursor_.column > kScreenColumns) {
      cursor_.column = 1;
      if (cursor_.row < kScreenRows) ++cursor_.row;
    }
    rows_[static_cast<size_t>(cursor_.row - 1)][static_cast<size_t>(cursor_.column - 1)] = c;
    ++cursor_.column;
  }
}

void MemoryScreen::clear() {
  for (auto& r : rows_) r.assign(kScreenColumns, ' ');
  cursor_ = {1, 1};
  ++clears_;
}

void MemoryScreen::print_status_line(int row, int column, std::string_view text) {
  Screen::print_status_line(row, column, text);
  status_line_ = std::string(text);
}

}  // namespace wp
