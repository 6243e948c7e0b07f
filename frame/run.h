#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "frame/block_text.h"
#include "frame/config.h"
#include "frame/exclusion.h"
#include "frame/number.h"
#include "frame/program.h"
#include "frame/summary.h"
#include "platform/platform.h"

namespace wp {

/// The switches set by the command letters.
struct Switches {
  bool queue = false;               // M: write the update queue to SOLVEN.OUT
  bool keep_report = false;         // O, with an existing report: append to it
  bool add_only = false;            // A (mirtas): never replace a stored record
  bool copy = false;                // DV (mirtas): read a copy of the message file
  bool start_from_letters = false;  // R (mirtas): the start message is the number after it
};

/// The changes waiting for the distribution server, flushed to SOLVEN.OUT at
/// the end of the run.
struct QueueState {
  BlockText text;
  HostNumber length = 0;  // carried from run to run by mirtas in LAST.WPH
  /// The keys of the records in `text`, so that a key is queued only once.
  std::unordered_set<std::string> keys;
};

/// The size notices waiting to be appended to the report, so that the report
/// is not opened for each.
struct HeldNotices {
  std::string text;
  std::string first_path;  // the bucket of the first notice held
};

/// Everything one run of a program holds from start to exit.
struct Run {
  Run(Program program, Platform& platform, std::string command_tail)
      : traits(traits_of(program)),
        disk(platform.disk),
        screen(platform.screen),
        clock(platform.clock),
        command_tail(std::move(command_tail)) {}

  const ProgramTraits& traits;
  Disk& disk;
  Screen& screen;
  Clock& clock;
  const std::string command_tail;

  Cursor saved_cursor;
  /// The file most recently about to be opened, for the error trap.
  std::string last_file_name;
  Config config;
  Switches switches;
  HostNumber start_message = 0;  // mirtas: messages up to this number were seen
  ExclusionList exclusion;
  std::string report_name;
  /// The text the progress field shows (its first 8 characters).
  std::string status_text;
  Results results;
  HeldNotices notices;
  QueueState queue;
  /// The lock of the WP directory, held from after the configuration is
  /// read to the end of the run.
  std::unique_ptr<FileLock> wp_lock;

  /// Prints `text` at `row`, `column`.
  void print_at(int row, int column, std::string_view text) {
    screen.move(row, column);
    screen.print(text);
  }
};

}  // namespace wp
