// Starts two of the built programs at once on one host, many times, and
// checks that the host ends as the same two runs one after the other leave
// it, in one order or the other: the second run waits for the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "testsupport/host_dir.h"
#include "testsupport/large_host.h"

namespace wp {
namespace {

using testing::HostDir;

constexpr int kRounds = 12;

// Every file of the working directory and of WP/ and, under "printed", what
// the programs printed (in byte order, since either may be first), with the
// clock's times and dates taken out.
using HostState = std::map<std::string, std::string>;

std::string without_clock(const std::string& text) {
  static const std::regex clock(R"(\d\d:\d\d:\d\d|\d\d-\d\d-\d\d\d\d)");
  return std::regex_replace(text, clock, "<clock>");
}

HostState state_of(const HostDir& host, std::vector<std::string> printed) {
  HostState state = testing::host_content(host);
  for (auto& [path, content] : state)
    if (path.ends_with(".OUT")) content = without_clock(content);  // the reports tell the time
  for (std::string& text : printed) text = without_clock(text);
  std::sort(printed.begin(), printed.end());
  for (const std::string& text : printed) state["printed"] += text + "|";
  return state;
}

HostState after_runs_in_turn(const HostDir& base, const char* first, const char* second) {
  HostDir host;
  testing::copy_host(base, host);
  const std::string one = testing::run_program_in(first, host.path(), {"M"}).output;
  const std::string two = testing::run_program_in(second, host.path(), {"M"}).output;
  return state_of(host, {one, two});
}

HostState after_runs_at_once(const HostDir& base, const char* first, const char* second) {
  HostDir host;
  testing::copy_host(base, host);
  const testing::StartedProgram one = testing::start_program_in(first, host.path(), {"M"});
  const testing::StartedProgram two = testing::start_program_in(second, host.path(), {"M"});
  const testing::ProgramResult one_result = testing::wait_for(one);
  const testing::ProgramResult two_result = testing::wait_for(two);
  EXPECT_EQ(one_result.exit_status, 0);
  EXPECT_EQ(two_result.exit_status, 0);
  return state_of(host, {one_result.output, two_result.output});
}

// The names of the files in which `state` differs from `expected`, the
// first few, for a failure message.
std::string differences(const HostState& state, const HostState& expected) {
  std::vector<std::string> names;
  for (const auto& [name, content] : state)
    if (!expected.count(name) || expected.at(name) != content) names.push_back(name);
  for (const auto& [name, content] : expected)
    if (!state.count(name)) names.push_back(name + " (missing)");
  std::string text;
  for (size_t i = 0; i < names.size() && i < 6; ++i) text += names[i] + " ";
  if (names.size() > 6) text += "and " + std::to_string(names.size() - 6) + " more";
  return text;
}

void check_runs_at_once(const char* first, const char* second) {
  HostDir base;
  testing::write_large_host(base);
  const HostState in_order = after_runs_in_turn(base, first, second);
  const HostState in_reverse = after_runs_in_turn(base, second, first);
  ASSERT_FALSE(in_order.count("ERROR.LOG")) << in_order.at("ERROR.LOG");
  ASSERT_FALSE(in_reverse.count("ERROR.LOG")) << in_reverse.at("ERROR.LOG");
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const HostState state = after_runs_at_once(base, first, second);
    EXPECT_TRUE(state == in_order || state == in_reverse)
        << "differs from one order in: " << differences(state, in_order)
        << "\nand from the other in: " << differences(state, in_reverse);
  }
}

TEST(ConcurrentRuns, KeldorAndMirtasAtOnceEqualThemOneAfterTheOther) {
  check_runs_at_once(KELDOR_PATH, MIRTAS_PATH);
}

TEST(ConcurrentRuns, TwoKeldorsAtOnceEqualThemOneAfterTheOther) {
  check_runs_at_once(KELDOR_PATH, KELDOR_PATH);
}

TEST(ConcurrentRuns, TwoMirtasesAtOnceEqualThemOneAfterTheOther) {
  check_runs_at_once(MIRTAS_PATH, MIRTAS_PATH);
}

}  // namespace
}  // namespace wp
