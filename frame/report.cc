/*
 * Writes the sysop report in separate steps that each open the file, write and close it. Size
 * notices take a detour through run.notices, which hold_size_notice fills and write_held_notices
 * empties. start_report has to run before anything is appended, since it may replace the file, and
 * remove_short_report after the last append, since it judges the final length.
 */
#include "frame/report.h"

#include <memory>

#include "frame/text.h"
#include "platform/file_ops.h"

namespace wp {
namespace {

// Held size notices are written once they reach this size, which keeps a
// run that refuses thousands of records small.
constexpr size_t kNoticesHeld = 1 << 16;

}  // namespace

std::string message_header(std::string_view to, std::string_view from, bool held) {
  return "SP " + std::string(to) + (held ? " $ < " : " < ") + std::string(from);
}

void start_report(Run& run) {
  if (run.switches.keep_report) return;
  const std::string& sysop = run.config.bb_sign;
  std::string header = message_header(sysop, sysop, false) + std::string(kLineBreak) +
                       std::string(run.traits.name) + " update report >" + std::string(kLineBreak) +
                       std::string(kLineBreak);
  std::unique_ptr<WriteFile> file = run.disk.open_write(run.report_name, WriteMode::kCreate);
  file->write(header);
  file->close();
}

void append_to_report(Run& run, std::string_view text) { append_text(run.disk, run.report_name, text); }

void hold_size_notice(Run& run, std::string_view bucket_path, std::string_view record) {
  HeldNotices& notices = run.notices;
  if (notices.text.empty()) notices.first_path = bucket_path;
  const std::string_view parts[] = {"Your filesize has been exceeded in file ",
                                    bucket_path,
                                    kLineBreak,
                                    run.traits.name,
                                    " was unable to add the following file to your database",
                                    kLineBreak,
                                    record,
                                    kLineBreak};
  for (std::string_view part : parts) notices.text += part;
  // Tested after the whole notice is added, so no notice is split between batches and a batch may
  // run past 65536 bytes.
  if (notices.text.size() >= kNoticesHeld) write_held_notices(run);
}

void write_held_notices(Run& run) {
  HeldNotices& notices = run.notices;
  if (notices.text.empty()) return;
  const std::string last_file_name = run.last_file_name;
  run.last_file_name = notices.first_path;
  // A throw here skips the lines below, which is how the notices stay held for the stop handler to
  // try again.
  append_to_report(run, notices.text);
  // Emptied, its room kept for the next notices.
  notices.text.clear();
  notices.first_path.clear();
  run.last_file_name = last_file_name;
}

void remove_short_report(Run& run) {
  uint64_t length;
  {
    // Opening for append creates a missing report, which then measures 0 and is removed below.
    std::unique_ptr<WriteFile> file = run.disk.open_write(run.report_name, WriteMode::kAppend);
    length = file->size();
    file->close();
  }
  // A header alone is 34 bytes plus twice the sysop call, 44 for N0SYS, so a report holding
  // nothing else goes.
  if (length < 120) run.disk.remove(run.report_name);
}

}  // namespace wp
