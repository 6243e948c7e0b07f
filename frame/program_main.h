#pragma once

#include "frame/run_frame.h"

namespace wp {

/// The whole of a program's main(): builds the command tail from the
/// arguments, answers --help and --version (status 0), refuses a tail whose
/// first word is any other option beginning with "--" (usage on standard
/// error, status 2, no file touched), and otherwise runs the program on this
/// machine's disk, clock and screen (a plain one-line screen when standard
/// output is no terminal) and returns 0, also after an error.
int program_main(Program program, int argc, char** argv, ProgramSteps& steps);

}  // namespace wp
