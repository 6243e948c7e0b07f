#include "frame/program_main.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/large_pages.h"
#include "platform/real_disk.h"
#include "platform/terminal_screen.h"

namespace wp {
namespace {

void print_usage(Program program) {
  if (program == Program::kKeldor) {
    std::printf(
        "usage: keldor [letters]\n"
        "Stores the WP update messages of KELDOR.IN in the White Pages database.\n"
        "Run in the host directory that holds PARMS.BB. Letters, anywhere in the tail:\n"
        "  M  queue the changes for the distribution server in SOLVEN.OUT\n"
        "  O  append to an existing KELDOR.OUT instead of starting it afresh\n");
  } else {
    std::printf(
        "usage: mirtas [letters]\n"
        "Stores what the headers of the host's new messages tell in the White Pages database.\n"
        "Run in the host directory that holds PARMS.BB. Letters, anywhere in the tail:\n"
        "  M   queue the changes for the distribution server in SOLVEN.OUT\n"
        "  O   append to an existing MIRTAS.OUT instead of starting it afresh\n"
        "  Rn  scan back to message number n instead of the one in LAST.WPH\n"
        "  A   only add calls that have no record yet\n"
        "  DV  read a copy of the message file (MIRTAS.TMP)\n");
  }
}

}  // namespace

int program_main(Program program, int argc, char** argv, ProgramSteps& steps) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  if (tail == "--help" || tail == "-h" || tail == "/?") {
    print_usage(program);
    return 0;
  }
  if (tail == "--version") {
    std::puts((std::string(traits_of(program).command) + " " + std::string(kVersion)).c_str());
    return 0;
  }

  prefer_large_pages();
  RealDisk disk;
  SystemClock clock;
  std::unique_ptr<Screen> screen;
  if (isatty(STDOUT_FILENO))
    screen = std::make_unique<TerminalScreen>();
  else
    screen = std::make_unique<PlainScreen>();
  Platform platform{disk, *screen, clock};
  Run run(program, platform, tail);
  run_program(run, steps);
  return 0;
}

}  // namespace wp
