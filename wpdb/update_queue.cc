#include "wpdb/update_queue.h"

#include <algorithm>
#include <memory>
#include <string>

#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/line_end.h"

namespace wp {

namespace {

constexpr size_t kConsolidatedMessage = 2000;

std::string line(std::string_view text) { return std::string(text) + std::string(kLineBreak); }

// The message break inside the queue text.
std::string message_break(const Run& run) {
  return line("") + line("/EX") + line(message_header("SOLVEN", run.config.bb_sign, false)) +
         line("Wpage update");
}

// The header lines of every message that the queue files hold.
std::string queue_file_header(const Run& run) {
  return line(message_header("SOLVEN", run.config.bb_sign, true)) + line("Wpage update") + line("");
}

constexpr size_t kReadBlock = 1 << 20;
constexpr char kEndOfFileMark = 26;

// Writes the consolidated messages of the texts it takes, in turn: every
// record line (one that begins with "C~" and is longer than 10 characters)
// of them, in messages of at least 2000 characters of record lines. The
// texts are read in the host's line convention: a line ends at CR, CR LF or
// LF, NUL bytes are dropped, and byte 26 ends the text.
class Consolidation {
 public:
  Consolidation(WriteFile& out, std::string header)
      : out_(out), header_(std::move(header)), message_break_(line("/EX") + header_) {
    out_.write(header_);
  }

  /// Takes the next block of the current text.
  void take(std::string_view block);
  /// Takes the whole file `in` as a text of its own.
  void take_file(ReadFile& in);
  /// Ends the current text. Its last line, when it has no line end, is no
  /// record but what an interrupted write left.
  void end_text();
  /// Ends the last message.
  void finish() { out_.write(line("/EX")); }

 private:
  // Takes the lines of `text` that end in it; at the `last` block of a text
  // it takes everything. Returns how much of `text` it took: the rest is a
  // line that the next block goes on with.
  size_t take_lines(std::string_view text, bool last);
  // Keeps the record line text[start, end) whose line end reaches to `next`.
  void keep(std::string_view text, size_t start, size_t end, size_t next);
  // Keeps `line` when it is a record line once its NUL bytes are dropped.
  void keep_without_nul(std::string_view line);
  // Counts a record line of `length` characters into the current message.
  void count(size_t length);
  // Writes out the record lines that go out as they stand in the text.
  void write_unchanged();

  WriteFile& out_;
  const std::string header_;
  const std::string message_break_;
  size_t counter_ = 0;  // characters of record lines in the current message
  std::string carried_;  // the start of a line that the next block goes on with
  bool text_ended_ = false;  // byte 26 met: the rest of the text is not read
  // Record lines with their CR LF, as they stand in the text, not yet written.
  const char* unchanged_begin_ = nullptr;
  const char* unchanged_end_ = nullptr;
};

bool is_record_line(std::string_view line) { return line.size() > 10 && line.starts_with("C~"); }

void Consolidation::take(std::string_view block) {
  while (!block.empty() && !text_ended_) {
    if (carried_.empty()) {
      carried_.assign(block.substr(take_lines(block, false)));
      return;
    }
    // The carried line goes on up to its line end in this block, and the
    // byte after it, which may be the LF of a CR LF.
    const size_t end = find_line_end(block, 0);
    const size_t through = end == std::string_view::npos ? block.size() : std::min(block.size(), end + 2);
    carried_.append(block.substr(0, through));
    block.remove_prefix(through);
    carried_.erase(0, take_lines(carried_, false));
  }
}

void Consolidation::take_file(ReadFile& in) {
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

void Consolidation::end_text() {
  if (!text_ended_) take_lines(carried_, true);
  carried_.clear();
  text_ended_ = false;
}

size_t Consolidation::take_lines(std::string_view text, bool last) {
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
    size_t next = end + 1;
    if (text[end] == '\r') {
      if (next == text.size() && !last) break;  // a LF may begin the next block
      if (next < text.size() && text[next] == '\n') ++next;
    }
    if (next_nul < start) next_nul = text.find('\0', start);
    if (next_nul < end)
      keep_without_nul(text.substr(start, end - start));
    else if (is_record_line(text.substr(start, end - start)))
      keep(text, start, end, next);
    start = next;
  }
  write_unchanged();
  return last ? whole : start;
}

void Consolidation::keep(std::string_view text, size_t start, size_t end, size_t next) {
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

void Consolidation::keep_without_nul(std::string_view line) {
  std::string text(line);
  std::erase(text, '\0');
  if (!is_record_line(text)) return;
  write_unchanged();
  out_.write(text);
  out_.write(kLineBreak);
  count(text.size());
}

void Consolidation::count(size_t length) {
  counter_ += length;
  if (counter_ < kConsolidatedMessage) return;
  write_unchanged();
  counter_ = 0;
  out_.write(message_break_);
}

void Consolidation::write_unchanged() {
  if (unchanged_begin_ != unchanged_end_)
    out_.write(std::string_view(unchanged_begin_, static_cast<size_t>(unchanged_end_ - unchanged_begin_)));
  unchanged_begin_ = unchanged_end_ = nullptr;
}

}  // namespace

void offer_to_queue(Run& run, std::string_view record_text, std::string_view key, HostNumber break_threshold) {
  if (!run.switches.queue) return;
  QueueState& queue = run.queue;
  if (!queue.keys.emplace(key).second) return;
  queue.text += record_text;
  queue.length += static_cast<HostNumber>(record_text.size());
  if (queue.length > break_threshold) {
    queue.length = 0;
    queue.text += message_break(run);
  }
}

void flush_update_queue(Run& run) {
  if (run.queue.text.empty() || !run.switches.queue) return;
  // The messages already queued and this run's go to SOLVEN.TMP in one
  // pass, and SOLVEN.TMP then takes the place of SOLVEN.OUT: whatever fails,
  // SOLVEN.OUT holds what it held or that and the whole new messages.
  write_replacing(run.disk, kQueueFile, kQueueWorkFile, [&](WriteFile& out) {
    const std::string header = queue_file_header(run);
    Consolidation consolidation(out, header);
    if (run.disk.exists(kQueueFile)) consolidation.take_file(*run.disk.open_read(kQueueFile));
    // This run's messages, as one message of the form the file holds.
    consolidation.take(header);
    consolidation.take(run.queue.text);
    consolidation.take(line("") + line("/EX"));
    consolidation.end_text();
    consolidation.finish();
  });
}

}  // namespace wp
