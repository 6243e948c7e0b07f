#include "wpadmin/changes.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "testsupport/faulty_disk.h"
#include "testsupport/memory_disk.h"
#include "wpadmin/wpadmin_main.h"

namespace wp::admin {
namespace {

// repair and prune change the WP directory only while they hold its lock,
// and let go of it when they end.
TEST(AsWriter, RepairAndPruneChangeFilesOnlyWhileHoldingTheLock) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"repair"}, {"prune", "--before", "960101"}}) {
    MemoryDisk memory;
    memory.put("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_TYPE = L\r\n");
    memory.put("WP\\5L.WP",
               "C~N0CALL Q~N0BBS O~940101\r\nC~W0ABC Q~N0LKS O~200118\r\n");  // the second misplaced
    memory.put("WP\\0A.WP.new", "half");
    FaultyDisk disk(memory);
    long changes = 0;
    bool held = true;
    disk.observe([&](std::string_view operation, std::string_view) {
      if (operation != "open_write" && operation != "rename" && operation != "remove") return;
      ++changes;
      held = held && memory.try_lock("WP\\WP.LCK") == nullptr;
    });
    FixedClock clock("12:00:00", "06-15-2024");
    Output out, err;
    Tool tool{disk, clock, out, err, false, {}};
    EXPECT_EQ(run_wpadmin(tool, words), kExitFine) << words[0] << "\n" << out.text() << err.text();
    EXPECT_GT(changes, 0) << words[0];
    EXPECT_TRUE(held) << words[0];
    EXPECT_NE(memory.try_lock("WP\\WP.LCK"), nullptr) << words[0];  // let go at the end
  }
}

}  // namespace
}  // namespace wp::admin
