#include "wpdb/queue_consolidation.h"

#include <algorithm>
#include <utility>

#include "frame/text.h"
#include "platform/line_end.h"

namespace wp {

namespace {

constexpr size_t kConsolidatedMessage = 2000;
// The line that ends a message.
constexpr std::string_view kMessageEnd = "/EX\r\n";
constexpr size_t kReadBlock = 1 << 20;  // of a file, read at a time
constexpr char kEndOfFileMark = 26;

bool is_record_line(std::string_view line) { return line.size() > 10 && line.starts_with("C~"); }

}  // namespace

QueueConsolidation::QueueConsolidation(WriteFile& out, std::string header)
    : out_(out), header_(std::move(header)), message_break_(std::string(kMessageEnd) + header_) {
  out_.write(header_);
}

void QueueConsolidation::finish() { out_.write(kMessageEnd); }

void QueueConsolidation::take(std::string_view block) {
  while (!block.empty() && !text_ended_) {
    if (carried_.empty()) {
      carried_.assign(block.substr(take_lines(block, false)));
      return;
    }
    // The carried line goes on up to its line end in this block.
    const size_t end = find_line_end(block, 0);
    const size_t through = end == std::string_view::npos ? block.size() : end + 1;
    carried_.append(block.substr(0, through));
    block.remove_prefix(through);
    carried_.erase(0, take_lines(carried_, false));
  }
}

void QueueConsolidation::take_file(ReadFile& in) {
  std::string block;
  uint64_t offset = 0;
  while (!text_ended_) {
    // A line longer than a block is read on in ever larger blocks, so that
    // the searches through it cost about twice its length, not its square.
    block.resize(std::max(kReadBlock, carried_.size()));
    const size_t got = in.read_at(offset, block.data(), block.size());
    if (got == 0) break;
    take(std::string_view(block.data(), got));
    offset += got;
  }
  end_text();
}

void QueueConsolidation::end_text() {
  if (!text_ended_) take_lines(carried_, true);
  carried_.clear();
  text_ended_ = false;
}

size_t QueueConsolidation::take_lines(std::string_view text, bool last) {
  const size_t whole = text.size();
  if (const size_t mark = text.find(kEndOfFileMark); mark != std::string_view::npos) {
    text = text.substr(0, mark);
    last = true;
    text_ended_ = true;
  }
  LineEndWalk line_ends(text);
  size_t next_nul = text.find('\0');
  size_t start = 0;
  for (;;) {
    const size_t end = line_ends.next(start);
    if (end == std::string_view::npos) break;
    // A LF that the next block begins with makes an empty line there, which
    // is no record either.
    size_t next = end + 1;
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    if (next_nul < start) next_nul = text.find('\0', start);
    if (next_nul < end) {
      keep_without_nul(text.substr(start, end - start));
    } else if (is_record_line(text.substr(start, end - start))) {
      if (next - end == kLineBreak.size()) {
        // It goes out as it stands, with the record lines before it.
        if (unchanged_end_ != text.data() + start) {
          write_unchanged();
          unchanged_begin_ = text.data() + start;
        }
        unchanged_end_ = text.data() + next;
      } else {
        write_unchanged();
        out_.write(text.substr(start, end - start));
        out_.write(kLineBreak);
      }
      count(end - start);
    }
    start = next;
  }
  write_unchanged();
  return last ? whole : start;
}

void QueueConsolidation::keep_without_nul(std::string_view line) {
  std::string text(line);
  std::erase(text, '\0');
  if (!is_record_line(text)) return;
  write_unchanged();
  out_.write(text);
  out_.write(kLineBreak);
  count(text.size());
}

void QueueConsolidation::count(size_t length) {
  counter_ += length;
  if (counter_ < kConsolidatedMessage) return;
  write_unchanged();
  counter_ = 0;
  out_.write(message_break_);
}

void QueueConsolidation::write_unchanged() {
  if (unchanged_begin_ != unchanged_end_)
    out_.write(std::string_view(unchanged_begin_, static_cast<size_t>(unchanged_end_ - unchanged_begin_)));
  unchanged_begin_ = unchanged_end_ = nullptr;
}

}  // namespace wp
