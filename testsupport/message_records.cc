#include "testsupport/message_records.h"

#include <stdexcept>

#include "hdrupdate/message_record.h"

namespace wp::testing {
namespace {

// The encoder cuts a text to its area; a test that gives a wider one is
// itself wrong.
const std::string& fitting(const std::string& text, MessageTextArea area) {
  if (text.size() > area.width) throw std::invalid_argument("text wider than its area: " + text);
  return text;
}

}  // namespace

std::string message_file(const std::vector<TestMessage>& messages) {
  std::string file(kMessageRecordSize, '\0');
  for (const TestMessage& m : messages) {
    file += encode_message_record({m.number,
                                   fitting(m.call, kMessageCallArea),
                                   fitting(m.bbs, kMessageBbsArea),
                                   fitting(m.route, kMessageRouteArea),
                                   m.date_count});
  }
  return file;
}

}  // namespace wp::testing
