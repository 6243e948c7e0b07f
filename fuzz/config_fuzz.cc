// The PARMS.BB reader on any file: every value comes out upper case, cut to
// 60 characters and trimmed; and a file of one key line gives exactly the
// value that the line holds.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "frame/config.h"
#include "frame/number.h"
#include "frame/program.h"
#include "fuzz/check.h"
#include "testsupport/memory_disk.h"

namespace wp::fuzz {
namespace {

// Each call fills a fresh disk, so nothing carries over from one reading to the next. The program
// picks the key table, so the same bytes can give the two programs different settings.
Config read_from(Program program, const std::string& parms) {
  MemoryDisk disk;
  disk.put("PARMS.BB", parms);
  return read_config(disk, traits_of(program).config_keys);
}

// Only spaces count for the trimming; a tab at either end passes. The empty test comes first
// because front() and back() need at least one character.
void check_text(const std::string& value) {
  FUZZ_CHECK(value.size() <= 60);
  for (char c : value) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  FUZZ_CHECK(value.empty() || (value.front() != ' ' && value.back() != ' '));
}

void check_config(const Config& config) {
  for (const std::string* text : {&config.wp_dir,
                                  &config.temp_dir,
                                  &config.bb_sign,
                                  &config.lookup_file,
                                  &config.msg_file,
                                  &config.msg_dir})
    check_text(*text);
  FUZZ_CHECK(config.file_type.size() <= 1);
  FUZZ_CHECK(config.file_type.empty() || !(config.file_type[0] >= 'a' && config.file_type[0] <= 'z'));
  // A NaN is the one value unequal to itself, so the first test below rejects it. Zero and
  // anything above 32000 fail too, while a negative limit passes.
  const HostNumber limit = apply_size_limit_default(config.size_limit);
  FUZZ_CHECK(limit == limit && limit != 0 && limit <= 32000);
}

// Text of spaces alone returns early, since substr from npos would throw. Inner spaces stay: "  A
// B " has its first letter at 2 and its last at 4, which gives the 3 characters "A B".
std::string trim_spaces(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A line of one key in any letter case, and the value it must give.
void check_one_line(FuzzedDataProvider& input) {
  // The order matters: the index drawn below also selects the slot in text[] and the branch that
  // checks the value.
  static constexpr const char* kKeys[] = {";DARVIK_DIR",
                                          ";WP_FILE_SIZE",
                                          ";WP_FILE_TYPE",
                                          "TEMP_DIR",
                                          "BB_SIGN",
                                          "H_LOOKUP_FILE",
                                          "MSG_FILE",
                                          "MSG_DIR"};
  const size_t key = input.ConsumeIntegralInRange<size_t>(0, 7);
  std::string word = kKeys[key];
  for (char& c : word)
    if (c >= 'A' && c <= 'Z' && input.ConsumeBool()) c = static_cast<char>(c - 'A' + 'a');
  std::string value = input.ConsumeRandomLengthString(100);
  // Bytes that end a line or the file cannot stand in a value.
  for (char& c : value)
    if (c == '\r' || c == '\n' || c == '\0' || c == 26) c = '.';
  const std::string line = std::string(input.ConsumeIntegralInRange<size_t>(0, 3), ' ') + word + "=" + value;

  // The cut comes before the trim, so leading spaces use up part of the 60: 5 spaces and 58
  // letters leave 55 letters.
  const std::string window = upper_ascii(value.substr(0, 60));
  const std::string expected = trim_spaces(window);
  for (Program program : {Program::kKeldor, Program::kMirtas}) {
    const Config config = read_from(program, line + "\r\n");
    check_config(config);
    // For kMirtas the keys at 3, 5 and 7 must leave their fields empty.
    const bool mirtas_reads = key <= 2 || key == 4 || key == 6;
    // The null slots keep the indexes in step with kKeys; keys 1 and 2 are handled before
    // text[key] is dereferenced.
    const std::string* text[] = {&config.wp_dir,
                                 nullptr,
                                 nullptr,
                                 &config.temp_dir,
                                 &config.bb_sign,
                                 &config.lookup_file,
                                 &config.msg_file,
                                 &config.msg_dir};
    if (key == 1) {
      // The second alternative accepts a NaN on both sides, which == alone would refuse.
      FUZZ_CHECK(config.size_limit == read_number(expected) ||
                 (config.size_limit != config.size_limit && read_number(expected) != read_number(expected)));
    } else if (key == 2) {
      // In a window without a non-space character, min turns npos into the window's size, so
      // substr gives an empty string and no type is expected.
      const std::string left = window.substr(std::min(window.find_first_not_of(' '), window.size()));
      FUZZ_CHECK(config.file_type == left.substr(0, 1));
    } else if (program == Program::kKeldor || mirtas_reads) {
      FUZZ_CHECK(*text[key] == expected);
    } else {
      FUZZ_CHECK(text[key]->empty());
    }
  }
}

}  // namespace
}  // namespace wp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wp;
  using namespace wp::fuzz;
  const std::string parms(reinterpret_cast<const char*>(data), size);
  for (Program program : {Program::kKeldor, Program::kMirtas}) check_config(read_from(program, parms));
  FuzzedDataProvider input(data, size);
  check_one_line(input);
  return 0;
}
