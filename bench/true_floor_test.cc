/*
 * Checks the plan learnt from a small pair of host trees, then its way through a file and back and
 * its replay on a copy of the first tree. RunPair supplies both trees, with files chosen so that
 * an unchanged, a changed, a removed, a new and an oversized one occur.
 */
#include "bench/true_floor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/file_tree.h"
#include "testsupport/host_dir.h"

namespace wp::bench {
namespace {

using wp::testing::HostDir;

// A host before a run and the same host after it: one bucket changed, one
// alike, the input removed, a report made.
struct RunPair {
  HostDir before, after;
  RunPair() {
    for (const HostDir* host : {&before, &after}) {
      host->write("PARMS.BB", "parms");
      host->write("WP/0A.WP", "same");
      host->write("WP/UPDATE.NOT", "");
      host->write("WP/1B.WP", std::string(40, 'x'));  // over the limit below: never read
    }
    before.write("KELDOR.IN", "input");
    // The lengths differ, 3 against 7 bytes, so this file counts as changed without a look at its
    // contents; WP/0A.WP, alike in both trees, needs the full comparison.
    before.write("WP/5L.WP", "old");
    after.write("WP/5L.WP", "changed");
    after.write("KELDOR.OUT", "report!");
  }
};

// A named input the host lacks (here LAST.WPH) is not read.
TEST(TrueFloor, PlanHoldsTheInputsAndWhatTheRunChangedMadeAndRemoved) {
  RunPair run;
  FloorPlan plan = plan_of_run(run.before.path(),
                               run.after.path(),
                               run_inputs(run.before.path(), {"PARMS.BB", "KELDOR.IN", "WP/LAST.WPH"}, 30));
  // Named inputs keep their order, then come UPDATE.NOT and the buckets sorted by name; WP/1B.WP
  // is left out because its 40 bytes exceed the limit of 30.
  EXPECT_EQ(plan.reads,
            (std::vector<std::string>{"PARMS.BB", "KELDOR.IN", "WP/UPDATE.NOT", "WP/0A.WP", "WP/5L.WP"}));
  ASSERT_EQ(plan.writes.size(), 2u);
  EXPECT_EQ(plan.writes[0].path, "KELDOR.OUT");
  EXPECT_EQ(plan.writes[0].bytes, 7u);
  EXPECT_FALSE(plan.writes[0].replaces);
  EXPECT_EQ(plan.writes[1].path, "WP/5L.WP");
  EXPECT_EQ(plan.writes[1].bytes, 7u);
  EXPECT_TRUE(plan.writes[1].replaces);
  EXPECT_EQ(plan.removals, std::vector<std::string>{"KELDOR.IN"});
}

TEST(TrueFloor, SavedPlanLoadsAlikeAndReplayLeavesTheRunsFileNamesAndSizes) {
  RunPair run;
  FloorPlan plan = plan_of_run(run.before.path(), run.after.path(), {"PARMS.BB", "KELDOR.IN"});
  HostDir work;
  const std::string saved = work.file("plan");
  save_plan(plan, saved);
  FloorPlan loaded = load_plan(saved);
  EXPECT_EQ(loaded.reads, plan.reads);
  EXPECT_EQ(loaded.removals, plan.removals);
  ASSERT_EQ(loaded.writes.size(), plan.writes.size());
  for (size_t i = 0; i < plan.writes.size(); ++i) {
    EXPECT_EQ(loaded.writes[i].path, plan.writes[i].path);
    EXPECT_EQ(loaded.writes[i].bytes, plan.writes[i].bytes);
    EXPECT_EQ(loaded.writes[i].replaces, plan.writes[i].replaces);
  }

  // The copy lies beside the saved plan, so the plan file does not show up in the file lists
  // compared below.
  const std::string copy = work.file("copy");
  copy_tree(run.before.path(), copy);
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(copy);
  replay_floor(loaded);
  std::filesystem::current_path(here);
  EXPECT_EQ(work.files("copy"), run.after.files());
  EXPECT_EQ(work.files("copy/WP"), run.after.files("WP"));
  // The replay writes filler of the right length, so sizes are compared and not contents; WP/5L.WP
  // had 3 bytes in the copy before.
  EXPECT_EQ(std::filesystem::file_size(copy + "/WP/5L.WP"), 7u);
  EXPECT_EQ(std::filesystem::file_size(copy + "/KELDOR.OUT"), 7u);
}

}  // namespace
}  // namespace wp::bench
