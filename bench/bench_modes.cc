/*
 * Does the work of two measured processes on the host in the current directory: plain reading and
 * copying of files, and completing a table of parsed update lines from the lookup file.
 */
#include "bench/bench_modes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/file_tree.h"
#include "bench/host_generator.h"
#include "msgupdate/route_lookup.h"
#include "msgupdate/update_line_parser.h"
#include "platform/line_reader.h"
#include "platform/real_disk.h"

namespace wp::bench {

int io_floor() {
  namespace fs = std::filesystem;
  // The iterator does not descend, so the files inside the WP directory are read only by the copy
  // below.
  for (const fs::directory_entry& entry : fs::directory_iterator("."))
    if (entry.is_regular_file()) read_through(entry.path().string());
  copy_tree(kWpDir, std::string(kWpDir) + ".FLOOR");
  return 0;
}

int route_lookup_alone() {
  constexpr size_t kTableCapacity = 1998;
  RealDisk disk;
  std::unique_ptr<ReadFile> input = disk.open_read("KELDOR.IN");
  LineReader lines(*input);
  std::vector<RecordFields> table;
  // Only accepted lines fill the table; rejected ones do not count towards its capacity.
  while (!lines.at_end() && table.size() < kTableCapacity) {
    ParsedLine parsed = parse_update_line(lines.read_line() + " ");
    if (parsed.outcome == LineOutcome::kAccepted) table.push_back(std::move(parsed.fields));
  }
  RouteLookup(disk, kLookupFile).complete(table);
  return 0;
}

}  // namespace wp::bench
