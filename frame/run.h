#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "frame/config.h"
#include "frame/exclusion.h"
#include "frame/program.h"
#include "platform/platform.h"

namespace wp {

/// The switches set by the command letters.
struct Switches {
  bool queue = false;        // M: write the update queue to SOLVEN.OUT
  bool keep_report = false;  // O, with an existing report: append to it
  bool add_only = false;     // A (mirtas): never replace a stored record
  bool copy = false;         // DV (mirtas): read a copy of the message file
};

/// A list of calls for the report summary: items " :CALL" or " *CALL", with
/// a line break after every tenth item.
struct CallList {
  std::string text;
  long items = 0;  // items listed so far
};

/// What the run did, as the summaries print it.
struct Results {
  float message_count = 0;  // keldor: input lines holding "UPDATE"
  float read_count = 0;     // mirtas: message records read
  float updated = 0;
  float added = 0;
  float partial = 0;  // mirtas: records added under the add-only switch
  CallList updated_calls;
  CallList added_calls;
};

/// The changes waiting for the distribution server, flushed to SOLVEN.OUT at
/// the end of the run.
struct QueueState {
  std::string text;
  float length = 0;  // carried from run to run by mirtas in LAST.WPH
  /// The keys of the records in `text`, so that a key is queued only once.
  std::unordered_set<std::string> keys;
};

class BucketCache;  // wpdb/bucket_cache.h

/// Everything one run of a program holds from start to exit.
struct Run {
  Run(Program program, Platform& platform, std::string command_tail)
      : program(program),
        disk(platform.disk),
        screen(platform.screen),
        clock(platform.clock),
        command_tail(std::move(command_tail)) {}

  const Program program;
  Disk& disk;
  Screen& screen;
  Clock& clock;
  const std::string command_tail;

  Cursor saved_cursor;
  /// The file most recently about to be opened, for the error trap.
  std::string last_file_name;
  Config config;
  Switches switches;
  float start_message = 0;  // mirtas: messages up to this number were seen
  ExclusionList exclusion;
  std::string report_name;
  /// The text the progress field shows (its first 8 characters).
  std::string status_text;
  Results results;
  QueueState queue;

  /// Writes out what a step holds in memory for the files of the run (set by
  /// that step; empty when nothing is held). The frame calls it where the
  /// run closes all its files: at the end of the main loop and when the trap
  /// stops the run.
  std::function<void()> write_pending;

  /// The bucket files a main loop holds in memory across its store requests
  /// (none: every store request reads and writes its bucket itself).
  std::shared_ptr<BucketCache> buckets;

  /// Prints `text` at `row`, `column`.
  void print_at(int row, int column, std::string_view text) {
    screen.move(row, column);
    screen.print(text);
  }
};

}  // namespace wp
