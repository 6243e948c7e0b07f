#pragma once

#include <span>
#include <string>
#include <string_view>

#include "wpadmin/arguments.h"
#include "wpadmin/tool.h"

namespace wp::admin {

/// A subcommand of wpadmin.
struct Command {
  std::string_view name;
  std::string_view usage;    // what follows "usage: wpadmin "
  std::string_view summary;  // one line for the list of subcommands
  std::string_view help;     // what --help prints after the usage line
  std::span<const OptionRule> options;
  /// Runs it; gives the exit status. A RunError ends wpadmin with status 2.
  int (*run)(Tool& tool, const Arguments& arguments);
};

extern const Command kFindCommand;
extern const Command kListCommand;
extern const Command kCheckCommand;
extern const Command kRepairCommand;
extern const Command kPruneCommand;
extern const Command kMapCommand;
extern const Command kExportCommand;

/// Prints "wpadmin: " and `message` on standard error, then where to find
/// help on `command`; gives status 2.
int usage_error(Tool& tool, const Command& command, std::string_view message);

}  // namespace wp::admin
