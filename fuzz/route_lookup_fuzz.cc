// The route lookup over a raw lookup file and a table of records: only the
// home BBS field of an entry changes, only when its value is short and
// starts a line of the file, and then into that value with a route behind
// it, cut to the 60-character window.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz/check.h"
#include "msgupdate/route_lookup.h"
#include "testsupport/memory_disk.h"

namespace wp::fuzz {
namespace {

// True when `value` starts a line of `file` (after optional spaces) and is
// followed there by a space, ".", CR, LF or the end of the file.
bool starts_a_line(const std::string& file, const std::string& value) {
  for (size_t at = file.find(value); at != std::string::npos; at = file.find(value, at + 1)) {
    size_t before = at;
    while (before > 0 && file[before - 1] == ' ') --before;
    const bool line_start = before == 0 || file[before - 1] == '\n' || file[before - 1] == '\r' ||
                            static_cast<unsigned char>(file[before - 1]) < 32;
    const size_t after = at + value.size();
    const bool ended =
        after == file.size() || std::string_view(" .\r\n").find(file[after]) != std::string::npos;
    if (line_start && ended) return true;
  }
  return false;
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  FuzzedDataProvider input(data, size);
  std::vector<RecordFields> table(input.ConsumeIntegralInRange<size_t>(1, 8));
  for (size_t i = 0; i < table.size(); ++i) {
    std::string value = input.ConsumeRandomLengthString(9);
    // A home BBS value ends at a space; a line of KELDOR.IN holds no CR or LF.
    for (char& c : value)
      if (c == ' ' || c == '\r' || c == '\n') c = '-';
    table[i].call = "C~K" + std::to_string(i) + "ABC";
    table[i].home = " Q~" + value;
    if (input.ConsumeBool()) table[i].date = " O~930601";
    if (input.ConsumeBool()) table[i].location = " L~Anytown CA";
  }
  const std::string file = input.ConsumeRemainingBytesAsString();
  MemoryDisk disk;
  disk.put("ROUTES.TXT", file);

  const std::vector<RecordFields> before = table;
  RouteLookup(disk, "ROUTES.TXT").complete(table);
  FUZZ_CHECK(disk.get("ROUTES.TXT") == file);  // the lookup file is only read
  const std::string upper_file = upper_ascii(file);
  for (size_t i = 0; i < table.size(); ++i) {
    const RecordFields& old_fields = before[i];
    const RecordFields& fields = table[i];
    FUZZ_CHECK(fields.call == old_fields.call && fields.date == old_fields.date &&
               fields.expiry == old_fields.expiry && fields.name == old_fields.name &&
               fields.zip == old_fields.zip && fields.location == old_fields.location);
    if (fields.home == old_fields.home) continue;
    const std::string old_value = old_fields.home.substr(3);
    FUZZ_CHECK(!old_value.empty() && old_value.size() <= 6);
    FUZZ_CHECK(starts_a_line(upper_file, old_value));
    FUZZ_CHECK(fields.home.starts_with(" Q~" + old_value));
    FUZZ_CHECK(fields.home.size() <= 3 + 60);
    FUZZ_CHECK(fields.home.find_first_of(" \r\n", 1) == std::string::npos);
  }
  return 0;
}
