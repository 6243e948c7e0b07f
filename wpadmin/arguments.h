#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wp::admin {

/// An option a subcommand takes: "--zip" with a value, "--count" without.
struct OptionRule {
  std::string_view name;
  bool takes_value = false;
};

/// A subcommand's arguments after parsing.
struct Arguments {
  std::map<std::string, std::string, std::less<>> options;  // by name; "" for one without value
  std::vector<std::string> operands;

  bool has(std::string_view name) const { return options.find(name) != options.end(); }
  /// The value of an option given with one; nothing when not given.
  std::optional<std::string> value(std::string_view name) const;
};

/// What parsing gave: the arguments, or the fault to print.
struct Parsed {
  Arguments arguments;
  std::string error;  // "" when the arguments are fine
};

/// Parses a subcommand's words by its rules: options "--name" and
/// "--name VALUE" or "--name=VALUE" anywhere, "--" ending the options, every
/// other word an operand. "--help" is always taken. An unknown option, a
/// missing value, a value where none is taken and an option given twice are
/// faults.
Parsed parse_arguments(std::span<const std::string> words, std::span<const OptionRule> rules);

}  // namespace wp::admin
