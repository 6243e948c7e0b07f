#include "wpdb/update_queue.h"

#include <memory>
#include <string>

#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "wpdb/queue_consolidation.h"

namespace wp {

namespace {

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

}  // namespace

void offer_to_queue(Run& run, std::string_view record_text, std::string_view key,
                    HostNumber break_threshold) {
  if (!run.switches.queue) return;
  QueueState& queue = run.queue;
  if (!queue.keys.emplace(key).second) return;
  queue.text.append(record_text);
  queue.length += static_cast<HostNumber>(record_text.size());
  if (queue.length > break_threshold) {
    queue.length = 0;
    queue.text.append(message_break(run));
  }
}

void flush_update_queue(Run& run) {
  if (run.queue.text.empty() || !run.switches.queue) return;
  // The messages already queued and this run's go to SOLVEN.TMP in one
  // pass, and SOLVEN.TMP then takes the place of SOLVEN.OUT: whatever fails,
  // SOLVEN.OUT holds what it held or that and the whole new messages.
  write_replacing(run.disk, kQueueFile, kQueueWorkFile, [&](WriteFile& out) {
    const std::string header = queue_file_header(run);
    QueueConsolidation consolidation(out, header);
    if (run.disk.exists(kQueueFile)) consolidation.take_file(*run.disk.open_read(kQueueFile));
    // This run's messages, as one message of the form the file holds.
    consolidation.take(header);
    for (const std::string& block : run.queue.text.blocks()) consolidation.take(block);
    consolidation.take(line("") + line("/EX"));
    consolidation.end_text();
    consolidation.finish();
  });
}

}  // namespace wp
