// A run of store requests on one bucket, written at the end of the run and
// each written at once: both leave the same files, counts, call lists and
// queue. The calls repeat, so that a request finds what an earlier one
// stored, replaced or was refused for.

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/config.h"
#include "fuzz/check.h"
#include "fuzz/memory_run.h"
#include "wpdb/store_record.h"

namespace wp::fuzz {
namespace {

// Calls that all go to bucket 0L.WP of file type "S".
constexpr const char* kCalls[] = {"N0CALL", "K1ALL", "W2L", "A3BL"};

std::string any_text(FuzzedDataProvider& input, size_t longest) {
  std::string text = input.ConsumeRandomLengthString(longest);
  for (char& c : text)
    if (c == '~') c = '_';
  return text;
}

StoreRequest any_request(FuzzedDataProvider& input, Program program) {
  StoreRequest request;
  // Mostly the calls above; now and then any bytes before the last "L".
  const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(kCalls));
  const std::string call = pick < std::size(kCalls) ? kCalls[pick] : any_text(input, 8) + "L";
  request.fields.call = "C~" + call;
  request.fields.home = " Q~" + (input.ConsumeBool() ? std::string("N0BBS") : any_text(input, 12));
  if (input.ConsumeBool())
    request.fields.date = " O~" + std::to_string(930101 + input.ConsumeIntegralInRange(0, 4));
  if (input.ConsumeBool()) request.fields.name = " N~" + any_text(input, 10);
  request.partial = program == Program::kMirtas && request.fields.date.empty();
  return request;
}

// A run over bucket 0L.WP holding `old_text`.
std::unique_ptr<MemoryRun> store_run(Program program, const std::string& old_text, HostNumber size_limit,
                                     bool add_only) {
  auto made = std::make_unique<MemoryRun>(program);
  made->disk.put("0L.WP", old_text);
  wp::Run& run = made->run;
  run.config.file_type = "S";
  run.config.size_limit = size_limit;
  run.switches.add_only = add_only;
  run.switches.queue = true;
  run.report_name = run.traits.report_file;
  return made;
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  FuzzedDataProvider input(data, size);
  const Program program = input.ConsumeBool() ? Program::kKeldor : Program::kMirtas;
  const bool add_only = program == Program::kMirtas && input.ConsumeBool();
  const HostNumber size_limit = apply_size_limit_default(input.ConsumeIntegralInRange(0, 700));
  std::vector<StoreRequest> requests(input.ConsumeIntegralInRange(1, 16));
  for (StoreRequest& request : requests) request = any_request(input, program);
  const std::string old_text = input.ConsumeRemainingBytesAsString();

  auto one_by_one = store_run(program, old_text, size_limit, add_only);
  auto held = store_run(program, old_text, size_limit, add_only);
  for (const StoreRequest& request : requests) {
    store_record(one_by_one->run, one_by_one->buckets, request);
    one_by_one->write_pending();
    store_record(held->run, held->buckets, request);
  }
  held->write_pending();
  FUZZ_CHECK(held->disk.files() == one_by_one->disk.files());
  const Results& a = held->run.results;
  const Results& b = one_by_one->run.results;
  FUZZ_CHECK(a.added == b.added && a.updated == b.updated && a.partial == b.partial);
  FUZZ_CHECK(a.added_calls.text == b.added_calls.text && a.updated_calls.text == b.updated_calls.text);
  FUZZ_CHECK(held->run.queue.text == one_by_one->run.queue.text);
  FUZZ_CHECK(held->run.last_file_name == one_by_one->run.last_file_name);
  return 0;
}
