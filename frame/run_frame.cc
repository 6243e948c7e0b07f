#include "frame/run_frame.h"

#include <algorithm>
#include <memory>
#include <new>

#include "frame/commands.h"
#include "frame/error_table.h"
#include "frame/number.h"
#include "frame/progress.h"
#include "frame/recovery.h"
#include "frame/report.h"
#include "frame/text.h"
#include "frame/wp_lock.h"
#include "platform/file_ops.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"

namespace wp {
namespace {

// A program that needs its input file does nothing without it.
bool input_missing(Run& run) { return run.traits.needs_input && !run.disk.exists(run.traits.input_file); }

void put_cursor_back(Run& run) {
  run.screen.move(run.saved_cursor.row, run.saved_cursor.column);
  run.screen.finish();
}

void append_error_log(Run& run, int number) {
  std::string block = "*** " + std::string(run.traits.name) + " *** Execution error #" +
                      number_text(static_cast<HostNumber>(number)) + std::string(kLineBreak) +
                      std::string(kLineBreak) + std::string(kLineBreak);
  if (!run.last_file_name.empty())
    block += "Last file opened " + run.last_file_name + std::string(kLineBreak);
  block += std::string(66, '-') + std::string(kLineBreak);
  append_text(run.disk, "ERROR.LOG", block);
}

// True when the file `name` holds text whose last line has no line end.
bool ends_in_open_line(Disk& disk, std::string_view name) {
  if (!disk.exists(name)) return false;
  std::unique_ptr<ReadFile> file = disk.open_read(name);
  const uint64_t size = file->size();
  if (size == 0) return false;
  char last = 0;
  return file->read_at(size - 1, &last, 1) == 1 && last != '\r' && last != '\n';
}

// Keeps the input of a stopped run at the end of the file that keeps it, and
// only once it is there deletes it. What is kept is what a run reads of the
// input (up to the byte that ends a text file), after a line end where the
// text kept before lacks one: fed back whole, each kept batch reads as it
// did, and none ends the file or runs into the next.
void keep_input(Run& run) {
  const std::string_view input = run.traits.input_file;
  const std::string_view kept_in = run.traits.input_kept_in;
  run.last_file_name = input;
  if (!run.disk.exists(input)) return;
  std::string bytes = read_whole_file(run.disk, input);
  bytes.resize(std::min(bytes.find(kEndOfFileMark), bytes.size()));
  if (!bytes.empty()) {
    if (ends_in_open_line(run.disk, kept_in)) bytes.insert(0, kLineBreak);
    append_text(run.disk, kept_in, bytes);
  }
  run.disk.remove(input);
}

// Writes what the steps and the report hold for the files of the run, all of
// it even past a failure, which is then rethrown.
void write_pending(Run& run, ProgramSteps& steps) {
  CarryOn writes(run.last_file_name);
  writes.attempt([&] { steps.write_pending(run); });
  writes.attempt([&] { write_held_notices(run); });
  writes.finish();
}

// The stop handler: shows the error, logs it, writes what the run stored and
// ends the run. Each part is on its own, so that a failure of one (a failure
// while reporting a failure) keeps none of the others from its work.
void stop(Run& run, ProgramSteps& steps, int number) noexcept {
  auto attempt = [](auto&& part) {
    try {
      part();
      return true;
    } catch (...) {
      return false;
    }
  };
  attempt([&] {
    run.screen.clear();
    run.screen.print_status_line(12,
                                 12,
                                 "Execution Error #" + printed_number(static_cast<HostNumber>(number)) + " " +
                                     error_text(number, run.last_file_name));
    run.screen.move(13, 1);
  });
  attempt([&] { run.screen.bell(); });
  // The block first: it needs little room, and the held buckets may take
  // what is left of a filling disk.
  attempt([&] { append_error_log(run, number); });
  const bool stored = attempt([&] { steps.write_pending(run); });
  attempt([&] { write_held_notices(run); });
  // What the buckets took goes to the distribution server, as at a normal end.
  if (stored && run.switches.queue) attempt([&] { steps.flush_queue(run); });
  if (!run.traits.input_kept_in.empty()) attempt([&] { keep_input(run); });
  attempt([&] { put_cursor_back(run); });
}

void armed_steps(Run& run, ProgramSteps& steps) {
  run.last_file_name = "PARMS.BB";
  run.config = read_config(run.disk, run.traits.config_keys);
  hold_wp_directory(run);
  // A run that waited may find its input used up by the run it waited for,
  // and then ends as a run that never found it.
  if (input_missing(run)) {
    put_cursor_back(run);
    return;
  }
  run.exclusion = read_exclusion_list(run.disk, run.config.wp_dir);
  steps.read_state(run);
  run.config.size_limit = apply_size_limit_default(run.config.size_limit);
  read_command_letters(run);
  start_report(run);
  steps.prepare_input(run);
  steps.main_loop(run);
  write_pending(run, steps);

  steps.write_state(run);
  run.last_file_name = run.report_name;
  if (const std::string summary = steps.report_summary(run); !summary.empty()) append_to_report(run, summary);
  if (run.switches.queue) steps.flush_queue(run);
  run.last_file_name = run.report_name;
  remove_short_report(run);
  run.last_file_name = run.traits.input_file;
  remove_if_exists(run.disk, run.traits.input_file);
  run.screen.print_status_line(kStatusRow, 1, steps.screen_summary(run));
  put_cursor_back(run);
}

}  // namespace

std::string startup_banner(const ProgramTraits& traits) {
  const std::string_view parts[] = {
      "SRV>:", traits.name, " V", kVersion, traits.banner_mark, ": processing started - White Pages update"};
  return left(concatenated(parts) + spaces(20), traits.status_width);
}

void run_program(Run& run, ProgramSteps& steps) {
  // Unarmed: nothing here may fail but the screen, which then ends the run quietly.
  try {
    run.saved_cursor = run.screen.cursor();
    if (run.saved_cursor.row == kStatusRow) run.saved_cursor.row = kStatusRow + 1;
    if (input_missing(run)) {
      put_cursor_back(run);
      return;
    }
    run.print_at(kStatusRow, 1, startup_banner(run.traits));
    if (run.traits.progress == ProgressStyle::kStatusText) {
      run.status_text = "Get cfg." + spaces(10);
      print_progress(run, left(run.status_text, 8));
    }
  } catch (...) {
    return;
  }

  try {
    armed_steps(run, steps);
  } catch (const RunError& error) {
    stop(run, steps, error.number());
  } catch (const std::bad_alloc&) {
    stop(run, steps, err::kOutOfMemory);
  } catch (const std::exception&) {
    stop(run, steps, err::kInternalError);
  }
  run.wp_lock.reset();
}

}  // namespace wp
