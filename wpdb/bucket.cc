/*
 * Maps a record key to the bucket file that holds it and judges that file by its length.
 * bucket_path builds on bucket_name, which takes its first character from bucket_class. The name
 * is not checked on the way, so callers ask refused_bucket_name before using it.
 */
#include "wpdb/bucket.h"

#include <array>

#include "frame/text.h"
#include "platform/run_error.h"

namespace wp {

char bucket_class(char source) {
  // Each row: the code lies strictly between two neighbouring codes.
  struct Row {
    // Both bounds are exclusive: {64, 67} takes codes 65 and 66, "A" and "B".
    int above, below;
    char class_char;
  };
  static constexpr Row kRows[] = {
      {47, 58, '0'},
      {64, 67, '1'},
      {66, 70, '2'},
      {69, 73, '3'},
      {72, 76, '4'},
      {75, 79, '5'},
      {78, 82, '6'},
      {81, 85, '7'},
      {84, 88, '8'},
      {87, 123, '9'},
  };
  int code = static_cast<unsigned char>(source);
  for (const Row& row : kRows)
    if (code > row.above && code < row.below) return row.class_char;
  // A character outside every row, such as "-", is its own class.
  return source;
}

std::string bucket_name(std::string_view file_type, std::string_view key) {
  if (key.size() < 2) throw RunError(err::kIllegalFunctionCall);
  // For "AB1CD" the "C" gives class 2, so the name is "2D.WP"; with file type "S" it is "0D.WP".
  char class_char = file_type == "S" ? '0' : bucket_class(key[key.size() - 2]);
  return std::string{upper(class_char), upper(key.back()), '.', 'W', 'P'};
}

std::string bucket_path(std::string_view wp_dir, std::string_view file_type, std::string_view key) {
  return std::string(wp_dir) + bucket_name(file_type, key);
}

namespace {

// The bytes that no file name may hold: those below 32 and " * / : < > ? \ |.
constexpr std::array<bool, 256> kRefusedInNames = [] {
  std::array<bool, 256> refused{};
  for (int c = 0; c < 32; ++c) refused[static_cast<size_t>(c)] = true;
  for (char c : std::string_view("\"*/:<>?\\|")) refused[static_cast<unsigned char>(c)] = true;
  return refused;
}();

}  // namespace

bool refused_bucket_name(std::string_view name) {
  for (char c : name)
    if (kRefusedInNames[static_cast<unsigned char>(c)]) return true;
  return false;
}

BucketState bucket_state(uint64_t length, HostNumber size_limit) {
  // Tested before the limit, so a tiny file is kEmpty even under a smaller limit. A length equal
  // to the limit is still usable.
  if (length < 5) return BucketState::kEmpty;
  if (static_cast<double>(length) > static_cast<double>(size_limit)) return BucketState::kOverLimit;
  return BucketState::kUsable;
}

}  // namespace wp
