// Runs keldor on small hosts where no file may grow past a few kilobytes, so
// that a write takes what fits and then fails, as on a disk that fills up:
// the files the run appends to or replaces are left as they were, never
// with part of a line, and a later run sends no cut-off record on.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/bucket_checks.h"
#include "testsupport/host_dir.h"

namespace wp {
namespace {

using testing::HostDir;
using testing::run_program_in;

constexpr uint64_t kLargestFile = 6000;

const std::string kQueueHeader = "SP SOLVEN $ < N0SYS\r\nWpage update\r\n\r\n";

// Whole queued messages of record lines, about `bytes` long.
std::string queue_file_of(size_t bytes) {
  std::string text = kQueueHeader;
  for (int i = 0; text.size() < bytes; ++i)
    text += "C~K" + std::to_string(i) + "OLD Q~K5BBS.#STX.TX.USA.NA O~930101\r\n";
  return text + "/EX\r\n";
}

// Forty updates of calls that end in different letters, so that every
// bucket stays small.
std::string updates(const std::string& date) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    const std::string call =
        "N" + std::to_string(i / 26) + "C" + std::string(1, static_cast<char>('A' + i % 26));
    text += "On " + date + " " + call + " @ N0BBS.#NCA.CA.USA.NA zip 94000 Jane Anytown CA\r\n";
  }
  return text;
}

HostDir& set_up(HostDir& host) {
  host.write("PARMS.BB", ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\n");
  host.write("WP/UPDATE.NOT", "");
  host.write("KELDOR.IN", updates("940101"));
  return host;
}

// The record lines of every bucket of the host.
std::set<std::string> stored_records(const HostDir& host) {
  std::set<std::string> records;
  for (const std::string& name : host.files("WP"))
    if (name.ends_with(".WP"))
      for (const std::string& line : testing::record_lines(host.read("WP/" + name))) records.insert(line);
  return records;
}

TEST(FullDisk, TheQueueAndTheErrorLogAreLeftAsTheyWere) {
  HostDir host;
  set_up(host);
  const std::string queue_file = queue_file_of(kLargestFile - 500);
  const std::string error_log = std::string(kLargestFile - 20, '-') + "\r\n";
  host.write("SOLVEN.OUT", queue_file);
  host.write("ERROR.LOG", error_log);
  ASSERT_EQ(run_program_in(KELDOR_PATH, host.path(), {"M"}, kLargestFile).exit_status, 0);
  // Writing the queue filled the disk; so did the error block after it.
  EXPECT_EQ(host.read("SOLVEN.OUT"), queue_file);
  EXPECT_EQ(host.read("ERROR.LOG"), error_log);
  EXPECT_FALSE(host.exists("SOLVEN.TMP"));
  EXPECT_EQ(stored_records(host).size(), 40u);

  // With room again, the next run queues only whole records: the ones queued
  // before and the ones it stores.
  host.write("KELDOR.IN", updates("940202"));
  ASSERT_EQ(run_program_in(KELDOR_PATH, host.path(), {"M"}).exit_status, 0);
  std::set<std::string> known = stored_records(host);
  for (const std::string& line : testing::record_lines(queue_file))
    if (line.starts_with("C~")) known.insert(line);
  std::vector<std::string> queued;
  for (const std::string& line : testing::record_lines(host.read("SOLVEN.OUT")))
    if (line.starts_with("C~")) queued.push_back(line);
  EXPECT_EQ(queued.size(), known.size());
  for (const std::string& line : queued) EXPECT_TRUE(known.count(line)) << "a record of no run: " << line;
}

TEST(FullDisk, AReportKeptWithOIsLeftAsItWas) {
  HostDir host;
  set_up(host);
  const std::string report =
      "SP N0SYS < N0SYS\r\nKeldor update report >\r\n\r\n" + std::string(kLargestFile - 50, 'x') + "\r\n";
  host.write("KELDOR.OUT", report);
  ASSERT_EQ(run_program_in(KELDOR_PATH, host.path(), {"O"}, kLargestFile).exit_status, 0);
  EXPECT_EQ(host.read("KELDOR.OUT"), report);
  EXPECT_EQ(host.read("ERROR.LOG"),
            "*** Keldor *** Execution error # 61\r\n\r\n\r\nLast file opened KELDOR.OUT\r\n" +
                std::string(66, '-') + "\r\n");
}

}  // namespace
}  // namespace wp
