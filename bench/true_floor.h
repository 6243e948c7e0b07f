#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wp::bench {

/// The I/O that a run of a program cannot avoid, learnt from one real run:
/// each of its inputs read once, each file it changed written once under a
/// temporary name and renamed over the old one, each file it made written
/// once, each file it removed removed. Paths are relative to the host.
struct FloorPlan {
  struct Output {
    std::string path;
    uint64_t bytes = 0;
    bool replaces = false;  // an old file of that name is replaced
  };
  std::vector<std::string> reads;
  std::vector<Output> writes;
  std::vector<std::string> removals;
};

/// The files a run reads on a generated host `host`: `named` (paths
/// relative to the host), the WP directory's UPDATE.NOT and every bucket
/// file of at most `size_limit` bytes (a longer one is never read). On the
/// benchmark's hosts every run asks for every bucket.
std::vector<std::string> run_inputs(const std::string& host, const std::vector<std::string>& named,
                                    uint64_t size_limit);

/// The plan of a run that read `reads` and turned the host `before` into
/// `after`: every regular file of `after` (at the top and in its
/// subdirectories) that `before` lacks or holds with other bytes is a write,
/// every one of `before` that `after` lacks a removal.
FloorPlan plan_of_run(const std::string& before, const std::string& after, std::vector<std::string> reads);

/// Saves `plan` to the file `path`, one line a step; throws
/// std::runtime_error when that fails.
void save_plan(const FloorPlan& plan, const std::string& path);
/// The plan saved at `path`; throws std::runtime_error when it cannot be read.
FloorPlan load_plan(const std::string& path);

/// Performs `plan` in the current directory, a fresh copy of the host, as a
/// run would: reads every input through a buffer, writes every changed file
/// under its name with ".new" added and then renames them all into place,
/// writes the new files and removes the removed ones. The bytes written are
/// of the right count only. Returns 0; throws std::runtime_error on failure.
int replay_floor(const FloorPlan& plan);

}  // namespace wp::bench
