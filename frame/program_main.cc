#include "frame/program_main.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/real_disk.h"
#include "platform/terminal_screen.h"

namespace wp {
namespace {

void print_usage(Program program, std::FILE* out) {
  const std::string_view usage = traits_of(program).usage;
  std::fwrite(usage.data(), 1, usage.size(), out);
}

// The first word of the tail, after any leading spaces.
std::string first_word(const std::string& tail) {
  const size_t start = std::min(tail.find_first_not_of(' '), tail.size());
  return tail.substr(start, tail.find(' ', start) - start);
}

}  // namespace

int program_main(Program program, int argc, char** argv, ProgramSteps& steps) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  const std::string name(traits_of(program).command);
  if (tail == "--help" || tail == "-h" || tail == "/?") {
    print_usage(program, stdout);
    return 0;
  }
  if (tail == "--version") {
    std::printf("%s %s\n", name.c_str(), std::string(kVersion).c_str());
    return 0;
  }
  // Read as letters, an option such as --dry-run would set R, O and more and
  // start a real run; it is refused before any file is touched.
  if (const std::string word = first_word(tail); word.starts_with("--")) {
    std::fprintf(stderr, "%s: unknown option %s\n", name.c_str(), word.c_str());
    print_usage(program, stderr);
    return 2;
  }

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
