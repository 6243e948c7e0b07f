#include "wpdb/update_queue.h"

#include <memory>
#include <string>

#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/line_reader.h"

namespace wp {

namespace {

constexpr long kConsolidatedMessage = 2000;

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

// Writes the consolidated messages of SOLVEN.OUT to `out`.
void write_consolidated(Run& run, WriteFile& out) {
  const std::string header = queue_file_header(run);
  std::unique_ptr<ReadFile> in = run.disk.open_read(kQueueFile);
  LineReader lines(*in);
  out.write(header);
  long counter = 0;
  while (!lines.at_end()) {
    std::string text = lines.read_line();
    if (text.size() > 10 && text.compare(0, 2, "C~") == 0) {
      out.write(text);
      out.write(kLineBreak);
      counter += static_cast<long>(text.size());
    }
    if (counter >= kConsolidatedMessage) {
      counter = 0;
      out.write(line("/EX") + header);
    }
  }
  out.write(line("/EX"));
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
  {
    std::unique_ptr<WriteFile> out = run.disk.open_write(kQueueFile, WriteMode::kAppend);
    out->write(queue_file_header(run));
    out->write(run.queue.text);
    out->write(line(""));
    out->write(line("/EX"));
    out->close();
  }
  if (run.disk.exists(kQueueFile)) consolidate_queue_file(run);
}

void consolidate_queue_file(Run& run) {
  // SOLVEN.OUT still holds everything until the work file replaces it.
  write_replacing(run.disk, kQueueFile, kQueueWorkFile, [&](WriteFile& out) { write_consolidated(run, out); });
}

}  // namespace wp
