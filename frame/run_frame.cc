/*
 * Drives one run from banner to closing status line. run_program saves the cursor and shows the
 * banner, then armed_steps reads the configuration and calls the program's steps in a fixed order.
 * An exception there skips the remaining steps and goes to stop, which shows and logs it.
 * Run::last_file_name is shared by all this: it is set before risky file work so that the error
 * texts can name the file.
 */
#include "frame/run_frame.h"

#include <memory>
#include <new>

#include "frame/commands.h"
#include "frame/error_table.h"
#include "frame/number.h"
#include "frame/progress.h"
#include "frame/report.h"
#include "frame/text.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"

namespace wp {
namespace {


std::string input_name(Program program) {
  return program == Program::kKeldor ? "KELDOR.IN" : "MIRTAS.TMP";
}

void put_cursor_back(Run& run) {
  run.screen.move(run.saved_cursor.row, run.saved_cursor.column);
  run.screen.finish();
}

void append_error_log(Run& run, int number) {
  std::string block = "*** " + program_name(run.program) + " *** Execution error #" +
                      number_text(static_cast<float>(number)) + std::string(kLineBreak) +
                      std::string(kLineBreak) + std::string(kLineBreak);
  if (!run.last_file_name.empty())
    block += "Last file opened " + run.last_file_name + std::string(kLineBreak);
  block += std::string(66, '-') + std::string(kLineBreak);
  std::unique_ptr<WriteFile> log = run.disk.open_write("ERROR.LOG", WriteMode::kAppend);
  log->write(block);
  log->close();
}

// The stop handler: shows the error, logs it and ends the run. Each part is
// on its own, so that a failure while reporting a failure still ends the run.
void stop(Run& run, int number) noexcept {
  // Swallows whatever a part throws, so the next part still runs. An exception leaving this
  // noexcept function would terminate the process.
  auto attempt = [](auto&& part) {
    try {
      part();
    } catch (...) {
    }
  };
  attempt([&] {
    run.screen.clear();
    // printed_number puts a space on both sides of the number, so error 53 shows as "# 53" and two
    // spaces before its text.
    run.screen.print_status_line(12, 12,
                                 "Execution Error #" + printed_number(static_cast<float>(number)) +
                                     " " + error_text(number, run.last_file_name));
    run.screen.move(13, 1);
  });
  attempt([&] {
    if (run.write_pending) run.write_pending();
  });
  attempt([&] { run.screen.bell(); });
  attempt([&] { append_error_log(run, number); });
  // Keldor starts only when KELDOR.IN exists, so its input is deleted even after a failure. Mirtas
  // keeps MIRTAS.TMP when it stops.
  if (run.program == Program::kKeldor) {
    attempt([&] {
      run.last_file_name = "KELDOR.IN";
      remove_if_exists(run.disk, "KELDOR.IN");
    });
  }
  attempt([&] { put_cursor_back(run); });
}

void armed_steps(Run& run, ProgramSteps& steps) {
  run.last_file_name = "PARMS.BB";
  run.config = read_config(run.program, run.disk);
  run.exclusion = read_exclusion_list(run.disk, run.config.wp_dir);
  steps.read_state(run);
  run.config.size_limit = apply_size_limit_default(run.config.size_limit);
  // Must come before start_report, which looks at the keep-report switch to decide whether the old
  // report is replaced.
  read_command_letters(run);
  start_report(run);
  steps.prepare_input(run);
  steps.main_loop(run);
  if (run.write_pending) run.write_pending();

  steps.write_state(run);
  steps.write_report_summary(run);
  if (run.switches.queue) steps.flush_queue(run);
  run.last_file_name = run.report_name;
  // Measured only after the summary step has had its chance to append to the report.
  remove_short_report(run);
  run.last_file_name = input_name(run.program);
  remove_if_exists(run.disk, input_name(run.program));
  run.screen.print_status_line(kStatusRow, 1, steps.screen_summary(run));
  put_cursor_back(run);
}

}  // namespace

std::string startup_banner(Program program) {
  bool keldor = program == Program::kKeldor;
  std::string banner = "SRV>:" + program_name(program) + " " + (keldor ? "V2.13Da:" : "V2.13F:") +
                       " processing started - White Pages update" + spaces(20);
  // With its 20 spaces keldor's text is exactly 80 characters; mirtas's is 79 and loses one space.
  return left(banner, keldor ? 80 : 78);
}

void run_program(Run& run, ProgramSteps& steps) {
  // Unarmed: nothing here may fail but the screen, which then ends the run quietly.
  try {
    run.saved_cursor = run.screen.cursor();
    // A cursor found on the status row is given back one row lower, so that later output does not
    // start on the closing status line.
    if (run.saved_cursor.row == kStatusRow) run.saved_cursor.row = kStatusRow + 1;
    if (run.program == Program::kKeldor && !run.disk.exists("KELDOR.IN")) {
      put_cursor_back(run);
      return;
    }
    run.print_at(kStatusRow, 1, startup_banner(run.program));
    if (run.program == Program::kKeldor) {
      run.status_text = "Get cfg." + spaces(10);
      print_progress(run, left(run.status_text, 8));
    }
  } catch (...) {
    return;
  }

  // The first matching handler wins. bad_alloc is itself a std::exception, so it has to be caught
  // before the general case to be reported as out of memory.
  try {
    armed_steps(run, steps);
  } catch (const RunError& error) {
    stop(run, error.number());
  } catch (const std::bad_alloc&) {
    stop(run, err::kOutOfMemory);
  } catch (const std::exception&) {
    stop(run, err::kInternalError);
  }
}

}  // namespace wp
