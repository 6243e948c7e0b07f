#include "platform/line_reader.h"

#include "platform/run_error.h"

namespace wp {

namespace {
constexpr size_t kBlock = 1 << 16;

// A byte that read_line does more with than keep: a line end, NUL, the end mark.
bool ends_plain_run(char c) { return c == '\r' || c == '\n' || c == '\0' || c == kEndOfFileMark; }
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
    int byte = peek();  // reads the next block when this one is used up
    if (byte < 0) return line;
    // The run of plain bytes from here within the block, taken at once.
    const size_t at = static_cast<size_t>(position_ - buffer_start_);
    size_t plain = at;
    while (plain < buffer_.size() && !ends_plain_run(buffer_[plain])) ++plain;
    if (plain > at) {
      line.append(buffer_, at, plain - at);
      position_ += plain - at;
      continue;
    }
    advance();
    if (byte == '\r') {
      if (peek() == '\n') advance();
      return line;
    }
    if (byte == '\n') return line;
    // A NUL byte is dropped.
  }
}

}  // namespace wp
