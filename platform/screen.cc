/*
 * Bounds count from 1: row 25, column 80 passes; column 81 throws.
 */
#include "platform/screen.h"

#include "platform/run_error.h"

namespace wp {

void check_position(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns)
    throw RunError(err::kIllegalFunctionCall);
}

}  // namespace wp
