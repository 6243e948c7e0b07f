/*
 * Sorts a subcommand's words into options and operands in one pass from left to right, checking
 * each option against the caller's rules. The first fault ends the pass with the arguments only
 * partly filled, so a caller must look at the error before using them.
 */
#include "wpadmin/arguments.h"

namespace wp::admin {

std::optional<std::string> Arguments::value(std::string_view name) const {
  auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

Parsed parse_arguments(std::span<const std::string> words, std::span<const OptionRule> rules) {
  Parsed parsed;
  Arguments& arguments = parsed.arguments;
  bool options_ended = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options_ended || word == "-" || !word.starts_with("-")) {
      arguments.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = word.find('=');
    // Without an '=' the position is npos and substr gives the whole word. As "-h" becomes
    // "--help" here, giving both counts as the same option given twice.
    const std::string name = word == "-h" ? "--help" : word.substr(0, equals);
    const OptionRule* rule = nullptr;
    for (const OptionRule& candidate : rules)
      if (candidate.name == name) rule = &candidate;
    // Help needs no rule from the caller, and this one replaces any of that name, so "--help=x" is
    // a fault.
    if (name == "--help") {
      static constexpr OptionRule kHelp{"--help", false};
      rule = &kHelp;
    }
    if (rule == nullptr) {
      parsed.error = "unknown option " + name;
      return parsed;
    }
    if (arguments.has(name)) {
      parsed.error = "option " + name + " given twice";
      return parsed;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (!rule->takes_value) {
        parsed.error = "option " + name + " takes no value";
        return parsed;
      }
      // "--zip=" gives an empty value, which still counts as given.
      value = word.substr(equals + 1);
    } else if (rule->takes_value) {
      if (i + 1 >= words.size()) {
        parsed.error = "option " + name + " needs a value";
        return parsed;
      }
      // The next word is the value whatever it looks like, even "--" or another option; moving i
      // on keeps it from being parsed again.
      value = words[++i];
    }
    arguments.options.emplace(name, std::move(value));
  }
  return parsed;
}

}  // namespace wp::admin
