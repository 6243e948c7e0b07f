#include "platform/line_reader.h"

#include "platform/run_error.h"

namespace wp {

namespace {
constexpr size_t kBlock = 1 << 16;
constexpr int kEndOfFileMark = 26;
}  // namespace

LineReader::LineReader(ReadFile& file) : file_(file) {}

int LineReader::peek() {
  if (ended_) return -1;
  if (position_ >= buffer_start_ + buffer_.size()) {
    buffer_start_ = position_;
    buffer_.resize(kBlock);
    buffer_.resize(file_.read_at(buffer_start_, buffer_.data(), kBlock));
    if (buffer_.empty()) {
      ended_ = true;
      return -1;
    }
  }
  int byte = static_cast<unsigned char>(buffer_[position_ - buffer_start_]);
  if (byte == kEndOfFileMark) {
    ended_ = true;
    return -1;
  }
  return byte;
}

bool LineReader::at_end() { return peek() < 0; }

std::string LineReader::read_line() {
  if (at_end()) throw RunError(err::kInputPastEnd);
  std::string line;
  for (;;) {
    int byte = peek();
    if (byte < 0) return line;
    advance();
    if (byte == '\r') {
      if (peek() == '\n') advance();
      return line;
    }
    if (byte == '\n') return line;
    if (byte != 0) line.push_back(static_cast<char>(byte));
  }
}

}  // namespace wp
