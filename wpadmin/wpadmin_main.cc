/*
 * Turns the program's arguments into one run of a subcommand and its exit status. wpadmin_main
 * takes the leading -C words, changes directory, and builds the Tool that carries disk, clock,
 * streams and colour. run_wpadmin then answers help and version itself, or looks the command up,
 * parses its options and calls its run function. Both streams are flushed at the end, and a failed
 * standard output overrides the command's status.
 */
#include "wpadmin/wpadmin_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/error_table.h"
#include "platform/real_disk.h"
#include "platform/run_error.h"
#include "wpadmin/command.h"

namespace wp::admin {

namespace {

constexpr const char* kVersion = "1.0";

// Searched by exact name and listed by the overview in this order; a command missing here can be
// neither run nor shown.
constexpr const Command* kCommands[] = {&kFindCommand,
                                        &kListCommand,
                                        &kCheckCommand,
                                        &kRepairCommand,
                                        &kPruneCommand,
                                        &kMapCommand,
                                        &kExportCommand};

// Gives nullptr for an unknown name, so callers must test the result before using it.
const Command* command_named(std::string_view name) {
  for (const Command* command : kCommands)
    if (command->name == name) return command;
  return nullptr;
}

void print_overview(Output& out) {
  out << "usage: wpadmin [-C DIR] COMMAND [OPTIONS] [ARGUMENTS]\n"
         "The sysop's tool for the White Pages database of the BBS host. Reads PARMS.BB\n"
         "in the current directory (or in DIR) as keldor and mirtas do, and so works on\n"
         "their WP directory, file type and size limit.\n"
         "\n"
         "Commands:\n";
  for (const Command* command : kCommands)
    out << "  " << padded(command->name, 8) << command->summary << '\n';
  out << "\n"
         "'wpadmin COMMAND --help' shows the options of a command, 'man wpadmin' more.\n"
         "Exit status: 0 done, 1 not found or problems found, 2 cannot run.\n";
}

void print_help(Output& out, const Command& command) {
  out << "usage: wpadmin " << command.usage << "\n\n" << command.help;
}

// The message for a failure on the tool's file.
std::string failure_text(const Tool& tool, int number) {
  // A missing PARMS.BB gets advice instead of an error number, since it mostly means the wrong
  // directory.
  if (number == err::kFileNotFound && tool.file == "PARMS.BB")
    return "no PARMS.BB here: run wpadmin in the host directory, or name that with -C DIR";
  const std::string text = number == err::kFileNotFound ? "File not found" : error_text(number, tool.file);
  // The number is printed even when error_text has no words for it; the text is then "failed".
  return tool.file + ": " + (text.empty() ? "failed" : text) + " (error " + std::to_string(number) + ")";
}

}  // namespace

// Returns the exit status so that a command can end with "return usage_error(...)", as repair does
// when given operands.
int usage_error(Tool& tool, const Command& command, std::string_view message) {
  tool.err << "wpadmin " << command.name << ": " << message << "\n"
           << "usage: wpadmin " << command.usage << "\n"
           << "'wpadmin " << command.name << " --help' tells more.\n";
  return kExitCannotRun;
}

int run_wpadmin(Tool& tool, std::span<const std::string> words) {
  if (words.empty()) {
    print_overview(tool.err);
    return kExitCannotRun;
  }
  const std::string& first = words.front();
  // "help" counts here only when it stands alone; "help repair" passes on to the branch below,
  // which may therefore read words[1] unchecked.
  if (first == "--help" || first == "-h" || (first == "help" && words.size() == 1)) {
    print_overview(tool.out);
    return kExitFine;
  }
  if (first == "--version") {
    tool.out << "wpadmin " << kVersion << '\n';
    return kExitFine;
  }
  if (first == "help") {
    const Command* command = command_named(words[1]);
    if (command == nullptr) {
      tool.err << "wpadmin: no command " << words[1] << "\n";
      return kExitCannotRun;
    }
    print_help(tool.out, *command);
    return kExitFine;
  }
  const Command* command = command_named(first);
  if (command == nullptr) {
    tool.err << "wpadmin: no command " << first << " (see wpadmin --help)\n";
    return kExitCannotRun;
  }
  const Parsed parsed = parse_arguments(words.subspan(1), command->options);
  // Parse errors come before --help, so a command line with both gets the usage error and status
  // 2.
  if (!parsed.error.empty()) return usage_error(tool, *command, parsed.error);
  if (parsed.arguments.has("--help")) {
    print_help(tool.out, *command);
    return kExitFine;
  }
  try {
    return command->run(tool, parsed.arguments);
  } catch (const RunError& error) {
    // What the command printed before it failed goes out first, so the message follows it where
    // both streams share a terminal.
    tool.out.flush();
    tool.err << "wpadmin " << command->name << ": " << failure_text(tool, error.number()) << '\n';
    return kExitCannotRun;
  }
}

int wpadmin_main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  Output out(STDOUT_FILENO);
  Output err(STDERR_FILENO);
  // -C DIR, as often as given, each relative to the one before.
  size_t first = 0;
  // Both spellings work: "-C /a -Cb find" changes to /a, then to b below it, and leaves "find" as
  // the first word. The loop stops at the first word without -C, so later ones belong to the
  // command.
  while (first < words.size() && words[first].starts_with("-C")) {
    std::string directory = words[first].substr(2);
    if (directory.empty()) {
      if (first + 1 >= words.size()) {
        err << "wpadmin: -C needs a directory\n";
        return kExitCannotRun;
      }
      directory = words[++first];
    }
    if (::chdir(directory.c_str()) != 0) {
      err << "wpadmin: cannot change to " << directory << ": " << std::strerror(errno) << '\n';
      return kExitCannotRun;
    }
    ++first;
  }
  RealDisk disk;
  SystemClock clock;
  const char* no_colour = std::getenv("NO_COLOR");
  // Colour needs a terminal on standard output and NO_COLOR unset or empty.
  Tool tool{
      disk, clock, out, err, isatty(STDOUT_FILENO) == 1 && (no_colour == nullptr || *no_colour == '\0'), {}};
  const std::vector<std::string> rest(words.begin() + static_cast<long>(first), words.end());
  const int status = run_wpadmin(tool, rest);
  out.flush();
  // Asked only after the flush, because a write error may not show until then. Status 2 replaces
  // even a 0, so a script does not take cut-off output for a complete one.
  if (out.failure() != 0) {
    err << "wpadmin: cannot write standard output: " << std::strerror(out.failure()) << '\n';
    err.flush();
    return kExitCannotRun;
  }
  err.flush();
  return status;
}

}  // namespace wp::admin
