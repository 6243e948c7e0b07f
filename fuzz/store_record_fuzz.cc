// Store record over a raw bucket text and any record: the bucket keeps every
// byte of its old text but the one stored line it replaces, an addition only
// appends, a full bucket is left alone with a notice, nothing else is written,
// storing the same record again changes nothing (unless the line it was
// merged from held tags inside its values), and stores written at the end of
// the run leave the same files as stores each written at once.

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>

#include "frame/config.h"
#include "fuzz/check.h"
#include "fuzz/memory_run.h"
#include "platform/run_error.h"
#include "wpdb/bucket.h"
#include "wpdb/store_record.h"

namespace wp::fuzz {
namespace {

// A value of any bytes but the line ends, which no line of KELDOR.IN holds,
// and the "~" of the tags, which would make the value read as another field.
std::string value(FuzzedDataProvider& input, size_t longest) {
  std::string text = input.ConsumeRandomLengthString(longest);
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '~') c = '_';
  return text;
}

std::string optional_field(FuzzedDataProvider& input, const char* tag) {
  return input.ConsumeBool() ? std::string(tag) + value(input, 12) : std::string();
}

HostNumber total_changes(const Results& results) { return results.added + results.updated; }

// True when every "~" of a record line is the "~" of a field tag standing
// where a field begins, each tag once: "C~" first, the others after a space.
bool tags_in_place(std::string_view line) {
  std::string seen;
  for (size_t at = line.find('~'); at != std::string_view::npos; at = line.find('~', at + 1)) {
    if (at == 1 && line[0] == 'C') continue;
    if (at < 2 || line[at - 2] != ' ' ||
        std::string_view("QOENZL").find(line[at - 1]) == std::string_view::npos ||
        seen.find(line[at - 1]) != std::string::npos)
      return false;
    seen += line[at - 1];
  }
  return true;
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  FuzzedDataProvider input(data, size);
  const Program program = input.ConsumeBool() ? Program::kKeldor : Program::kMirtas;
  StoreRequest request;
  request.fields.call = "C~" + value(input, 10);
  request.fields.home = " Q~" + value(input, 12);
  if (input.ConsumeBool())
    request.fields.date = " O~" + std::to_string(input.ConsumeIntegralInRange(0, 999999));
  request.fields.expiry = optional_field(input, " E~");
  request.fields.name = optional_field(input, " N~");
  request.fields.zip = optional_field(input, " Z~");
  request.fields.location = optional_field(input, " L~");
  request.partial = program == Program::kMirtas && request.fields.date.empty();
  const bool add_only = program == Program::kMirtas && input.ConsumeBool();
  const std::string file_type = input.ConsumeBool() ? "S" : "L";
  const HostNumber size_limit = apply_size_limit_default(input.ConsumeIntegralInRange(-10, 600));
  const std::string old_text = input.ConsumeRemainingBytesAsString();

  const std::string text = record_text(request.fields);
  const std::string key = record_key(text);
  const std::string name = bucket_name(file_type, key);
  // A run with the bucket as it was before the store.
  auto store = [&] {
    auto made = std::make_unique<MemoryRun>(program);
    if (!refused_bucket_name(name)) made->disk.put(name, old_text);
    wp::Run& run = made->run;
    run.config.file_type = file_type;
    run.config.size_limit = size_limit;
    run.switches.add_only = add_only;
    run.report_name = run.traits.report_file;
    return made;
  };

  // Stores written at the end of the run end as stores each written at once.
  {
    auto one_by_one = store();
    auto held = store();
    for (int i = 0; i < 2; ++i) {
      store_record(one_by_one->run, one_by_one->buckets, request);
      one_by_one->write_pending();
      store_record(held->run, held->buckets, request);
    }
    FUZZ_CHECK(held->disk.get(name) == old_text || refused_bucket_name(name));
    held->write_pending();
    FUZZ_CHECK(held->disk.files() == one_by_one->disk.files());
    FUZZ_CHECK(total_changes(held->run.results) == total_changes(one_by_one->run.results));
  }

  auto single = store();
  MemoryDisk& disk = single->disk;
  wp::Run& run = single->run;
  store_record(run, single->buckets, request);
  single->write_pending();
  const Results first = run.results;
  FUZZ_CHECK(total_changes(first) <= 1);
  if (refused_bucket_name(name)) {
    FUZZ_CHECK(disk.files().empty() && total_changes(first) == 0);
    return 0;
  }
  const std::string new_text = disk.get(name);
  const auto files = disk.files();
  FUZZ_CHECK(files.size() <= 2);  // the bucket and, for a full one, the report
  for (const auto& [file, content] : files) FUZZ_CHECK(file == name || file == run.report_name);

  // The stored line of the key: the first key + " " that starts a line.
  size_t found = std::string::npos;
  if (old_text.size() >= 5) {
    for (size_t at = old_text.find(key + " "); at != std::string::npos;
         at = old_text.find(key + " ", at + 1)) {
      if (at == 0 || old_text[at - 1] == '\r' || old_text[at - 1] == '\n') {
        found = at;
        break;
      }
    }
  }
  if (old_text.size() >= 5 && old_text.size() > size_limit) {
    FUZZ_CHECK(new_text == old_text && total_changes(first) == 0);
    FUZZ_CHECK(disk.get(run.report_name).find(text) != std::string::npos);
    return 0;
  }
  FUZZ_CHECK(files.size() == 1);
  if (first.added == 1) {
    FUZZ_CHECK(found == std::string::npos);
    const bool open_line = !old_text.empty() && old_text.back() != '\r' && old_text.back() != '\n';
    FUZZ_CHECK(new_text == (old_text.size() < 5 ? text : old_text + (open_line ? "\r\n" : "") + text));
    FUZZ_CHECK(first.partial == (add_only ? 1 : 0));
  } else if (first.updated == 1) {
    FUZZ_CHECK(found != std::string::npos && !request.partial && !add_only);
    // Everything before the stored line and after its line end stays.
    const size_t end = old_text.find_first_of("\r\n", found);
    size_t after = end == std::string::npos ? old_text.size() : end + 1;
    if (end != std::string::npos && old_text[end] == '\r' && after < old_text.size() &&
        old_text[after] == '\n')
      ++after;
    const std::string tail = old_text.substr(after);
    FUZZ_CHECK(new_text.compare(0, found, old_text, 0, found) == 0);
    FUZZ_CHECK(new_text.size() >= found + tail.size() &&
               new_text.compare(new_text.size() - tail.size(), tail.size(), tail) == 0);
    const std::string rebuilt = new_text.substr(found, new_text.size() - found - tail.size());
    FUZZ_CHECK(
        rebuilt.compare(0,
                        request.fields.call.size() + request.fields.home.size() + request.fields.date.size(),
                        request.fields.call + request.fields.home + request.fields.date) == 0);
    FUZZ_CHECK(rebuilt.ends_with("\r\n"));
    // Text kept from a stored line whose values hold tags is glued on as it
    // stands, and the next store may read its date from there.
    if (!tags_in_place(rebuilt)) return 0;
  } else {
    FUZZ_CHECK(new_text == old_text);
    FUZZ_CHECK(found != std::string::npos);
  }

  store_record(run, single->buckets, request);
  single->write_pending();
  FUZZ_CHECK(disk.get(name) == new_text);
  FUZZ_CHECK(total_changes(run.results) == total_changes(first));
  return 0;
}
