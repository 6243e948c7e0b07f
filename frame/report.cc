/*
 * Writes the sysop report in steps: start_report gives it a fresh header, append_to_report adds
 * text at its end, and remove_short_report deletes it when it stayed small. No handle is kept
 * between the steps. The file is found again through run.report_name, which must therefore be set
 * before the first call.
 */
#include "frame/report.h"

#include <memory>

#include "frame/text.h"

namespace wp {

std::string message_header(std::string_view to, std::string_view from, bool held) {
  return "SP " + std::string(to) + (held ? " $ < " : " < ") + std::string(from);
}

void start_report(Run& run) {
  if (run.switches.keep_report) return;
  const std::string& sysop = run.config.bb_sign;
  std::string header = message_header(sysop, sysop, false) + std::string(kLineBreak) +
                       program_name(run.program) + " update report >" + std::string(kLineBreak) +
                       std::string(kLineBreak);
  std::unique_ptr<WriteFile> file = run.disk.open_write(run.report_name, WriteMode::kCreate);
  file->write(header);
  file->close();
}

void append_to_report(Run& run, std::string_view text) {
  std::unique_ptr<WriteFile> file = run.disk.open_write(run.report_name, WriteMode::kAppend);
  file->write(text);
  file->close();
}

std::string size_notice(Program program, std::string_view bucket_path, std::string_view record) {
  const std::string name = program_name(program);
  // The parts are views, so `name` has to be a local that outlives the concatenation.
  const std::string_view parts[] = {"Your filesize has been exceeded in file ", bucket_path, kLineBreak, name,
                                    " was unable to add the following file to your database", kLineBreak,
                                    record, kLineBreak};
  return concatenated(parts);
}

void append_size_notice(Run& run, std::string_view bucket_path, std::string_view record) {
  append_to_report(run, size_notice(run.program, bucket_path, record));
}

void remove_short_report(Run& run) {
  uint64_t length;
  {
    // Append mode also creates a missing report, which then measures 0 and is removed below. The
    // inner block destroys the handle before the removal.
    std::unique_ptr<WriteFile> file = run.disk.open_write(run.report_name, WriteMode::kAppend);
    length = file->size();
    file->close();
  }
  if (length < 120) run.disk.remove(run.report_name);
}

}  // namespace wp
