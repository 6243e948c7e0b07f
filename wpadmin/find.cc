// wpadmin find: the record of each call asked for, from its bucket alone.

#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "wpadmin/bucket_lines.h"
#include "wpadmin/command.h"
#include "wpadmin/host.h"
#include "wpadmin/output.h"
#include "wpadmin/record_view.h"
#include "wpdb/bucket.h"
#include "wpdb/record.h"

namespace wp::admin {

namespace {

// Both are flags without a value, so the word after one of them is read as a call and not as its
// value.
constexpr OptionRule kOptions[] = {{"--raw"}, {"--json"}};

// What was found for one call asked for.
struct Answer {
  std::string call;  // as the programs store it
  // Stays empty when the call gives no usable bucket name. It names the usual bucket even if the
  // record was found in another; the file in each found record is the actual one.
  std::string file;  // the bucket file it belongs in
  struct Found {
    std::string file;
    size_t line;
    std::string text;
  };
  // Holds more than one when the key stands on several lines of the bucket.
  std::vector<Found> records;
};

// The records of `key` (upper case), any letter case, in the bucket `name`.
void look_in(Tool& tool, const Host& host, const std::string& key, const std::string& name, Answer& answer) {
  const std::string path = host.config.wp_dir + name;
  tool.file = path;
  // A bucket that does not exist means no record, not an error.
  if (!tool.disk.exists(path)) return;
  const std::string content = read_file(tool, path);
  // The stored key is raised to upper case for the comparison, so `key` must already be upper case
  // or nothing matches. The text is copied because the line is only a view into `content`, which
  // ends with this function.
  for (const BucketLine& line : bucket_lines(content))
    if (line.kind == LineKind::kRecord && upper(line_key(line.text)) == key)
      answer.records.push_back({path, line.number, std::string(line.text)});
}

// The key of the asked call as the programs store it: SSID dropped, upper case.
std::string key_of_call(std::string_view call) {
  std::string key = "C~" + upper(call);
  trim_suffix(key);
  return key;
}

// Works out the one bucket the key belongs in and searches that, then at most one more. The early
// returns give an answer without records, which the callers print as not found.
Answer find_call(Tool& tool, const Host& host, std::string_view asked) {
  Answer answer;
  const std::string key = key_of_call(asked);
  answer.call = call_of_key(key);
  // Only "C~" is left, so there is no call to look for.
  if (key.size() <= 2) return answer;
  const std::string& type = host.config.file_type;
  const std::string name = bucket_name(type, key);
  if (refused_bucket_name(name)) return answer;
  answer.file = host.config.wp_dir + name;
  look_in(tool, host, key, name, answer);
  // A call stored with a small letter before its last one has its bucket
  // in class 9: looked for only when the usual bucket has no record.
  if (answer.records.empty()) {
    std::string lowered = key;
    // For "C~W0ABC" this is the 'B', and the key tried is "C~W0AbC". A key of three characters has
    // the '~' here, which is no part of the call.
    char& second_last = lowered[lowered.size() - 2];
    if (second_last >= 'A' && second_last <= 'Z' && lowered.size() > 3) {
      second_last = static_cast<char>(second_last - 'A' + 'a');
      const std::string other = bucket_name(type, lowered);
      // The same name would mean reading the bucket just searched. The upper-case key is passed
      // on, not the lowered one, since look_in compares in upper case.
      if (other != name) look_in(tool, host, key, other, answer);
    }
  }
  return answer;
}

// A call without a record gets its "no record" line even with `raw`; otherwise `raw` reduces each
// record to its stored line.
void print_for_people(Tool& tool, const Answer& answer, bool raw) {
  if (answer.records.empty()) {
    tool.out << shown(answer.call) << ": no record";
    if (!answer.file.empty()) tool.out << " (its bucket is " << shown(answer.file) << ")";
    tool.out << '\n';
    return;
  }
  for (const Answer::Found& found : answer.records) {
    if (raw) {
      tool.out << shown(found.text) << '\n';
      continue;
    }
    tool.out << shown(answer.call) << ": " << shown(found.file) << " line " << static_cast<long>(found.line)
             << '\n'
             << record_for_people(shown_record(found.text));
  }
  if (!raw && answer.records.size() > 1)
    tool.out << "  (" << static_cast<long>(answer.records.size())
             << " records of this call: wpadmin repair merges them)\n";
}

// Writes one object without a line end or comma around it; run_find places those between the
// objects.
void print_json(Output& out, const Answer& answer) {
  std::string head = "{\"call\": ";
  append_json_string(head, answer.call);
  head += ", \"bucket\": ";
  append_json_string(head, answer.file);
  head += answer.records.empty() ? ", \"found\": false" : ", \"found\": true";
  out << head << ", \"records\": [";
  for (size_t i = 0; i < answer.records.size(); ++i) {
    if (i > 0) out << ", ";
    const Answer::Found& found = answer.records[i];
    // The RowFile is a temporary that lives to the end of this statement, long enough for the row
    // to be written.
    RowFile(RowFormat::kJson, found.file, found.text)
        .put_row(out, found.text, shown_record(found.text), found.line);
  }
  out << "]}";
}

int run_find(Tool& tool, const Arguments& arguments) {
  if (arguments.operands.empty()) return usage_error(tool, kFindCommand, "name at least one call");
  const bool json = arguments.has("--json");
  const bool raw = arguments.has("--raw");
  if (json && raw) return usage_error(tool, kFindCommand, "--raw and --json do not go together");
  const Host host = read_host(tool);
  bool all_found = true;
  for (size_t i = 0; i < arguments.operands.size(); ++i) {
    const Answer answer = find_call(tool, host, arguments.operands[i]);
    // One call without a record settles the exit status, but the loop goes on and answers the
    // remaining calls.
    all_found = all_found && !answer.records.empty();
    if (json) {
      // The first answer opens the array. There is at least one, as an empty list of calls was
      // refused above, so the closing bracket below has its partner.
      tool.out << (i == 0 ? "[\n  " : ",\n  ");
      print_json(tool.out, answer);
    } else {
      // An empty line separates the answers for people; raw output has none, so that it holds no
      // lines besides the stored ones and the "no record" notes.
      if (i > 0 && !raw) tool.out << '\n';
      print_for_people(tool, answer, raw);
    }
  }
  if (json) tool.out << "\n]\n";
  return all_found ? kExitFine : kExitFound;
}

}  // namespace

// The help text's exit status 1 is the kExitFound that run_find returns when any call is missing.
const Command kFindCommand{
    "find",
    "find [--raw | --json] CALL...",
    "show the record of each call",
    "For each call (an SSID such as -7 is dropped, letter case does not matter) shows\n"
    "the bucket file it belongs in and its record, field by field, with the bucket\n"
    "file and line it stands in. Reads only the bucket files of the calls asked for.\n"
    "\n"
    "  --raw   print each stored line as it stands instead\n"
    "  --json  print one JSON array, an object for each call\n"
    "\n"
    "Exit status 1 when a call has no record.\n",
    kOptions,
    run_find,
};

}  // namespace wp::admin
