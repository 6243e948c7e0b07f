#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wp::testing {

/// A message of the host message file as tests describe it.
struct TestMessage {
  uint16_t number = 0;
  std::string call;
  std::string bbs;
  std::string route;
  int32_t date_count = 0;
};

/// A host message file: an unused record 1 (zeros), then one record per
/// message in order, so that `messages[i]` is record i + 2. Throws
/// std::invalid_argument for a text wider than its area of the record.
std::string message_file(const std::vector<TestMessage>& messages);

}  // namespace wp::testing
