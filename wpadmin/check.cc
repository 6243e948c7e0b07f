// wpadmin check: every problem of the database, and a summary.

#include <array>

#include "frame/number.h"
#include "frame/text.h"
#include "wpadmin/command.h"
#include "wpadmin/output.h"
#include "wpadmin/problems.h"

namespace wp::admin {

namespace {

// The rule leaves takes_value false, so the parser refuses "--json=x" before run_check is called.
constexpr OptionRule kOptions[] = {{"--json"}};

// Uses the value of each kind as its index, so the kinds must be numbered from 0 and stay below
// kProblemKinds; a kind added beyond that would be counted outside the array.
std::array<long, kProblemKinds> counts_by_kind(const Survey& survey) {
  std::array<long, kProblemKinds> counts{};
  for (const Problem& problem : survey.problems) ++counts[static_cast<size_t>(problem.kind)];
  return counts;
}

// Prints the problems in the survey's order and counts the mendable ones on the way, so that the
// summary after them needs no second pass for that number.
void print_for_people(Tool& tool, const Host& host, const Survey& survey) {
  long mendable = 0;
  for (const Problem& problem : survey.problems) {
    tool.out << shown(problem.file);
    if (problem.line > 0) tool.out << ':' << static_cast<long>(problem.line);
    tool.out << ": " << kind_name(problem.kind) << ": " << shown(problem.message) << '\n';
    // The line itself follows only when the problem carries its text.
    if (!problem.text.empty()) tool.out << "  | " << shown(problem.text) << '\n';
    if (problem.mendable) ++mendable;
  }
  tool.out << survey.buckets << " bucket files ("
           << shown(host.config.wp_dir.empty() ? "." : host.config.wp_dir) << ", file type "
           << shown(host.config.file_type) << ", size limit" << number_text(host.config.size_limit) << "), "
           << survey.records << " records, " << survey.bytes << " bytes; ";
  // The summary line is already begun, so this only finishes it; the counts by kind below would be
  // empty.
  if (survey.problems.empty()) {
    tool.out << "no problems\n";
    return;
  }
  tool.out << static_cast<long>(survey.problems.size()) << " problems:";
  const std::array<long, kProblemKinds> counts = counts_by_kind(survey);
  // The first count follows "problems:" after a space and later ones follow a comma: " 2 of one
  // kind, 1 of another" for three problems of two kinds.
  const char* separator = " ";
  for (size_t kind = 0; kind < kProblemKinds; ++kind) {
    if (counts[kind] == 0) continue;
    tool.out << separator << counts[kind] << ' ' << kind_name(static_cast<ProblemKind>(kind));
    separator = ", ";
  }
  tool.out << "; " << mendable << " of them mended by wpadmin repair\n";
}

// Builds the whole document in a string and prints it in one piece at the end. Texts go through
// append_json_string, which also supplies their quotes, while numbers are appended as they are.
void print_json(Tool& tool, const Host& host, const Survey& survey) {
  std::string document = "{\n  \"wp_directory\": ";
  append_json_string(document, host.config.wp_dir);
  document += ",\n  \"file_type\": ";
  append_json_string(document, host.config.file_type);
  // Trimmed because number_text's result goes in as a bare number; the summary for people instead
  // sets it directly after "size limit", with no space of its own.
  document += ",\n  \"size_limit\": " + trim(number_text(host.config.size_limit));
  document += ",\n  \"buckets\": " + std::to_string(survey.buckets);
  document += ",\n  \"records\": " + std::to_string(survey.records);
  document += ",\n  \"bytes\": " + std::to_string(survey.bytes);
  document += ",\n  \"problems\": [";
  for (size_t i = 0; i < survey.problems.size(); ++i) {
    const Problem& problem = survey.problems[i];
    // The comma goes before each problem but the first, so none is left after the last, which JSON
    // does not allow.
    document += i == 0 ? "\n    {\"kind\": " : ",\n    {\"kind\": ";
    append_json_string(document, kind_name(problem.kind));
    document += ", \"file\": ";
    append_json_string(document, problem.file);
    document += ", \"line\": " + std::to_string(problem.line) + ", \"text\": ";
    append_json_string(document, problem.text);
    document += ", \"message\": ";
    append_json_string(document, problem.message);
    document += problem.mendable ? ", \"mendable\": true}" : ", \"mendable\": false}";
  }
  // Without problems the bracket closes on the same line and gives "[]"; otherwise it goes on a
  // line of its own below the last object.
  document += survey.problems.empty() ? "],\n  \"problems_by_kind\": {" : "\n  ],\n  \"problems_by_kind\": {";
  const std::array<long, kProblemKinds> counts = counts_by_kind(survey);
  const char* separator = "";
  for (size_t kind = 0; kind < kProblemKinds; ++kind) {
    // Kinds without a problem are left out, so a reader of the JSON must take a missing key as 0.
    if (counts[kind] == 0) continue;
    document += separator;
    append_json_string(document, kind_name(static_cast<ProblemKind>(kind)));
    document += ": " + std::to_string(counts[kind]);
    separator = ", ";
  }
  document += "}\n}\n";
  tool.out << document;
}

int run_check(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kCheckCommand, "check takes no operands");
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  // The survey is complete before either form is printed, so an error thrown while reading comes
  // before the first line of the report.
  const Survey found = survey(tool, host, directory);
  if (arguments.has("--json"))
    print_json(tool, host, found);
  else
    print_for_people(tool, host, found);
  // The status depends on the survey alone and is the same for both forms of output.
  return found.problems.empty() ? kExitFine : kExitFound;
}

}  // namespace

// The extern declaration in the header gives this const object external linkage and lets run_check
// name it above its definition.
const Command kCheckCommand{
    "check",
    "check [--json]",
    "report every problem of the database",
    "Reads every bucket file and reports each problem with its file, line number\n"
    "and line: a record in the wrong bucket, a key found twice, a line that is no\n"
    "record, an empty line, a date that is no day, a line without CR LF or ended by\n"
    "a lone CR or LF, bytes below 32, a bucket over the size limit; a file in the WP\n"
    "directory that is not a bucket, UPDATE.NOT, LAST.WPH or WP.LCK (such as a\n"
    "temporary file of a killed run); a LAST.WPH that is not two numbers or is ahead\n"
    "of the host message file; a SOLVEN.OUT message not closed by /EX; PARMS.BB\n"
    "settings that keldor and mirtas read differently. Ends with a summary.\n"
    "\n"
    "  --json  print the same as one JSON document\n"
    "\n"
    "Exit status 1 when there are problems.\n",
    kOptions,
    run_check,
};

}  // namespace wp::admin
