#pragma once

#include <span>
#include <string>

#include "wpadmin/tool.h"

namespace wp::admin {

/// Runs wpadmin on its words (the arguments after the program name, with
/// any -C DIR already taken) and gives its exit status. Never throws: a
/// RunError ends it with a message on standard error and status 2.
int run_wpadmin(Tool& tool, std::span<const std::string> words);

/// The whole of main(): takes -C DIR (changing to DIR, as git and make do),
/// then runs wpadmin on this machine's disk and clock, with standard output
/// and standard error.
int wpadmin_main(int argc, char** argv);

}  // namespace wp::admin
