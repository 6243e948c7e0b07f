#include "hdrupdate/mirtas_steps.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "frame/progress.h"
#include "frame/recovery.h"
#include "frame/text.h"
#include "hdrupdate/header_parser.h"
#include "hdrupdate/last_seen.h"
#include "hdrupdate/message_file.h"
#include "hdrupdate/mirtas_report.h"
#include "hdrupdate/scan_end.h"
#include "platform/file_ops.h"
#include "wpdb/store_record.h"

namespace wp {
namespace {

// "1234 S": the message number's digits and `mark`, the file type mark
// without its trailing space.
void show_message_progress(Run& run, uint16_t number, std::string_view mark) {
  // Built in place: this runs for every message of a scan.
  char text[16];
  char* end = std::to_chars(text, text + 5, number).ptr;
  const size_t length = std::min(mark.size(), sizeof text - static_cast<size_t>(end - text));
  end = std::copy_n(mark.data(), length, end);
  print_progress(run, std::string_view(text, static_cast<size_t>(end - text)));
}

}  // namespace

void MirtasSteps::read_state(Run& run) {
  std::string path = last_seen_path(run.config.wp_dir);
  run.last_file_name = path;
  LastSeen seen = read_last_seen(run.disk, path);
  run.start_message = seen.newest_message;
  run.queue.length = seen.queue_length;
}

void MirtasSteps::prepare_input(Run& run) {
  if (run.switches.copy) {
    run.screen.move(kStatusRow, 1);
    // A failed copy goes unreported: the scan then reads whatever working
    // copy is there, or an empty one that the open creates.
    const std::string_view working_copy = run.traits.input_file;
    ignoring_failure([&] { copy_file(run.disk, run.config.msg_file, working_copy); });
    run.config.msg_file = working_copy;
  }
  run.print_at(kStatusRow - 1, 1, spaces(79));
  run.print_at(kStatusRow, 1, startup_banner(run.traits));
}

void MirtasSteps::main_loop(Run& run) {
  run.last_file_name = run.config.msg_file;
  MessageFile messages(run.disk, run.config.msg_file);
  const std::string mark = trim_right(type_mark(run.config));
  StoreRequest request;
  StoreRequest probe;
  scan_ = ScanEnd(run.start_message, !run.switches.start_from_letters);
  for (long r = messages.record_count(); r >= 2; --r) {
    run.last_file_name = run.config.msg_file;
    const MessageRecord record = messages.record(r);
    run.results.read_count += 1;
    const ScanStep step = scan_.step_at(record.number);
    if (step == ScanStep::kPass) continue;
    if (step == ScanStep::kEnd) break;
    show_message_progress(run, record.number, mark);
    // Most messages repeat a call the run has weighed already: asked first,
    // the store spares building their records.
    probe_header(record, probe);
    if (changes_nothing(run, buckets_, probe)) continue;
    if (parse_header(record, run.config.bb_sign, run.exclusion, request))
      store_record(run, buckets_, request);
  }
}

void MirtasSteps::write_state(Run& run) {
  std::string path = last_seen_path(run.config.wp_dir);
  run.last_file_name = path;
  write_last_seen(run.disk, path, {scan_.newest(), run.queue.length});
}

std::string MirtasSteps::report_summary(Run& run) { return mirtas_report_summary(run, scan_.newest()); }

std::string MirtasSteps::screen_summary(Run& run) { return mirtas_screen_summary(run); }

}  // namespace wp
