#pragma once

#include "frame/run.h"

namespace wp {

/// Sets the switches from the command letters: the upper-cased tail searched
/// for M, O (both programs) and R with its number, A and DV (mirtas), with no
/// word splitting. Sets the report name (and names it as the last file) and
/// takes the keep-report decision; mirtas raises the start message to 2.
void read_command_letters(Run& run);

}  // namespace wp
