#pragma once

#include <string_view>

#include "frame/config.h"
#include "frame/number.h"

namespace wp {

// The two programs that run in the frame. The frame and the shared
// subsystems differ between them only in the traits below; all else that
// differs is in each program's own steps.

/// Indexes kProgramTraits below.
enum class Program { kKeldor, kMirtas };

/// The version that --version prints and the start-up banner shows.
inline constexpr std::string_view kVersion = "2.13";

/// What the progress field of the status line shows while the run works.
enum class ProgressStyle {
  /// The file type mark and the status text: "Get cfg." from the start,
  /// then the call of each record stored (keldor).
  kStatusText,
  /// Whatever the main loop prints there itself; store requests show nothing
  /// (mirtas: the number of each message read).
  kOwnLoop,
};

/// When the update queue starts a new message: after a record that takes its
/// length counter above the threshold of the bucket the record was stored in.
struct QueueBreaks {
  HostNumber new_bucket;     // a record written over an empty bucket
  HostNumber usable_bucket;  // one appended to or replaced in a bucket in use
};

/// What sets one program apart in the frame and the shared subsystems.
struct ProgramTraits {
  std::string_view name;     // "Keldor": as the banner, the report and ERROR.LOG spell it
  std::string_view command;  // "keldor": as --version prints it
  /// What --help prints.
  std::string_view usage;
  /// The banner shows "V", the version, this mark and ":".
  std::string_view banner_mark;
  /// The width of the start-up banner and of the closing status line.
  int status_width;
  /// The sysop report in the current directory.
  std::string_view report_file;
  /// The file in the current directory that the end of the run deletes:
  /// the input itself (keldor) or the working copy of the input (mirtas).
  std::string_view input_file;
  /// Without its input file, the program does nothing and shows nothing.
  bool needs_input;
  /// Where a run stopped by an error keeps the input file: it appends the
  /// input's bytes to this file in the current directory, then deletes the
  /// input (which it keeps when the append fails). Empty: a stop leaves the
  /// input file alone.
  std::string_view input_kept_in;
  /// The keys the program reads from PARMS.BB, and when it stops reading.
  ConfigKeys config_keys;
  /// R with its number, A and DV count among the command letters.
  bool scan_letters;
  QueueBreaks queue_breaks;
  ProgressStyle progress;
};

/// The traits of each program, in the order of Program.
inline constexpr ProgramTraits kProgramTraits[] = {
    {
        .name = "Keldor",
        .command = "keldor",
        .usage = "usage: keldor [letters]\n"
                 "Stores the WP update messages of KELDOR.IN in the White Pages database.\n"
                 "Run in the host directory that holds PARMS.BB. Letters, anywhere in the tail:\n"
                 "  M  queue the changes for the distribution server in SOLVEN.OUT\n"
                 "  O  append to an existing KELDOR.OUT instead of starting it afresh\n",
        .banner_mark = "Da",
        .status_width = 80,
        .report_file = "KELDOR.OUT",
        .input_file = "KELDOR.IN",
        .needs_input = true,
        .input_kept_in = "KELDOR.SAV",
        .config_keys = {{ConfigKey::kWpDir,
                         ConfigKey::kSizeLimit,
                         ConfigKey::kFileType,
                         ConfigKey::kTempDir,
                         ConfigKey::kBbSign,
                         ConfigKey::kLookupFile,
                         ConfigKey::kMsgFile,
                         ConfigKey::kMsgDir},
                        4},
        .scan_letters = false,
        .queue_breaks = {2000, 1500},
        .progress = ProgressStyle::kStatusText,
    },
    {
        .name = "Mirtas",
        .command = "mirtas",
        .usage = "usage: mirtas [letters]\n"
                 "Stores what the headers of the host's new messages tell in the White Pages database.\n"
                 "Run in the host directory that holds PARMS.BB. Letters, anywhere in the tail:\n"
                 "  M   queue the changes for the distribution server in SOLVEN.OUT\n"
                 "  O   append to an existing MIRTAS.OUT instead of starting it afresh\n"
                 "  Rn  scan back to message number n instead of the one in LAST.WPH\n"
                 "  A   only add calls that have no record yet\n"
                 "  DV  read a copy of the message file (MIRTAS.TMP)\n",
        .banner_mark = "F",
        .status_width = 78,
        .report_file = "MIRTAS.OUT",
        .input_file = "MIRTAS.TMP",
        .needs_input = false,
        .input_kept_in = "",
        .config_keys = {{ConfigKey::kWpDir,
                         ConfigKey::kSizeLimit,
                         ConfigKey::kFileType,
                         ConfigKey::kBbSign,
                         ConfigKey::kMsgFile},
                        2},
        .scan_letters = true,
        .queue_breaks = {2000, 2000},
        .progress = ProgressStyle::kOwnLoop,
    },
};

/// The traits of `program`.
constexpr const ProgramTraits& traits_of(Program program) {
  return kProgramTraits[static_cast<int>(program)];
}

}  // namespace wp
