#pragma once

#include "frame/run.h"

namespace wp {

/// Sets the switches from the command letters: the upper-cased tail searched
/// for M and O and, for a program with scan letters, R with its number, A and
/// DV, with no word splitting. Sets the report name (and names it as the last
/// file) and takes the keep-report decision; the scan letters also raise the
/// start message to 2.
void read_command_letters(Run& run);

}  // namespace wp
