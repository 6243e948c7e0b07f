// Kills the built programs with SIGKILL at random moments of a run on a host
// of 1500 records, then checks that every bucket holds only whole
// records, that no record stored before is gone, and that a second run
// leaves the database exactly as one uninterrupted run does.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "testsupport/bucket_checks.h"
#include "testsupport/host_dir.h"
#include "testsupport/large_host.h"

namespace wp {
namespace {

using testing::copy_host;
using testing::HostDir;
using testing::write_large_host;

constexpr int kKills = 8;

// The bucket files of a host directory and their contents.
std::map<std::string, std::string> buckets_of(const HostDir& host) {
  std::map<std::string, std::string> buckets;
  for (const std::string& name : host.files("WP"))
    if (name.size() > 3 && name.substr(name.size() - 3) == ".WP") buckets[name] = host.read("WP/" + name);
  return buckets;
}

// Starts `program` in `directory`, kills it after `delay` unless it has
// ended by then, and reaps it.
void run_and_kill(const char* program, const std::string& directory, std::chrono::microseconds delay) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    freopen("/dev/null", "w", stdout);
    execl(program, program, "M", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

void check_killed_runs(const char* program) {
  HostDir base;
  write_large_host(base);
  const auto stored = buckets_of(base);

  HostDir reference;
  copy_host(base, reference);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(testing::run_program_in(program, reference.path(), {"M"}).exit_status, 0);
  const auto length =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_FALSE(reference.exists("ERROR.LOG"));
  const auto finished = buckets_of(reference);
  ASSERT_NE(finished, stored);

  std::mt19937 random(7);
  for (int kill = 0; kill < kKills; ++kill) {
    const std::chrono::microseconds delay(std::uniform_int_distribution<long>(0, length.count())(random));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us of a " +
                 std::to_string(length.count()) + " us run");
    HostDir host;
    copy_host(base, host);
    run_and_kill(program, host.path(), delay);

    for (const auto& [name, content] : buckets_of(host)) {
      EXPECT_TRUE(testing::whole_records(content)) << name;
    }
    const auto after_kill = buckets_of(host);
    for (const auto& [name, content] : stored) {
      ASSERT_TRUE(after_kill.count(name)) << name << " is gone";
      const std::set<std::string> keys = testing::record_keys(after_kill.at(name));
      for (const std::string& key : testing::record_keys(content)) {
        EXPECT_TRUE(keys.count(key)) << key << " lost from " << name;
      }
    }

    const auto second = testing::run_program_in(program, host.path(), {"M"});
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_FALSE(host.exists("ERROR.LOG")) << host.read("ERROR.LOG");
    EXPECT_EQ(buckets_of(host), finished);
  }
}

TEST(KilledRuns, KeldorKilledAnywhereLosesNothing) { check_killed_runs(KELDOR_PATH); }

TEST(KilledRuns, MirtasKilledAnywhereLosesNothing) { check_killed_runs(MIRTAS_PATH); }

}  // namespace
}  // namespace wp
