#include "frame/run_frame.h"

#include <memory>
#include <new>

#include "frame/commands.h"
#include "frame/error_table.h"
#include "frame/number.h"
#include "frame/progress.h"
#include "frame/recovery.h"
#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"

namespace wp {
namespace {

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
  std::unique_ptr<WriteFile> log = run.disk.open_write("ERROR.LOG", WriteMode::kAppend);
  log->write(block);
  log->close();
}

// Writes what the steps and the report hold for the files of the run, all of
// it even past a failure, which is then rethrown.
void write_pending(Run& run, ProgramSteps& steps) {
  CarryOn writes(run.last_file_name);
  writes.attempt([&] { steps.write_pending(run); });
  writes.attempt([&] { write_held_notices(run); });
  writes.finish();
}

// The stop handler: shows the error, logs it and ends the run. Each part is
// on its own, so that a failure while reporting a failure still ends the run.
void stop(Run& run, ProgramSteps& steps, int number) noexcept {
  auto attempt = [](auto&& part) {
    try {
      part();
    } catch (...) {
    }
  };
  attempt([&] {
    run.screen.clear();
    run.screen.print_status_line(12, 12,
                                 "Execution Error #" + printed_number(static_cast<HostNumber>(number)) +
                                     " " + error_text(number, run.last_file_name));
    run.screen.move(13, 1);
  });
  attempt([&] { write_pending(run, steps); });
  attempt([&] { run.screen.bell(); });
  attempt([&] { append_error_log(run, number); });
  if (run.traits.stop_deletes_input) {
    attempt([&] {
      run.last_file_name = run.traits.input_file;
      remove_if_exists(run.disk, run.traits.input_file);
    });
  }
  attempt([&] { put_cursor_back(run); });
}

void armed_steps(Run& run, ProgramSteps& steps) {
  run.last_file_name = "PARMS.BB";
  run.config = read_config(run.disk, run.traits.config_keys);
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
  const std::string_view parts[] = {"SRV>:", traits.name, " V", kVersion, traits.banner_mark,
                                    ": processing started - White Pages update"};
  return left(concatenated(parts) + spaces(20), traits.status_width);
}

void run_program(Run& run, ProgramSteps& steps) {
  // Unarmed: nothing here may fail but the screen, which then ends the run quietly.
  try {
    run.saved_cursor = run.screen.cursor();
    if (run.saved_cursor.row == kStatusRow) run.saved_cursor.row = kStatusRow + 1;
    if (run.traits.needs_input && !run.disk.exists(run.traits.input_file)) {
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
}

}  // namespace wp
