#pragma once

#include "frame/run_frame.h"

namespace wp {

/// The whole of a program's main(): builds the command tail from the
/// arguments, answers --help and --version, and otherwise runs the program
/// on this machine's disk, clock and screen (a plain one-line screen when
/// standard output is no terminal). Always returns 0.
int program_main(Program program, int argc, char** argv, ProgramSteps& steps);

}  // namespace wp
