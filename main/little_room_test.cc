// Runs keldor in memory on a disk with little room, as a small file system
// has: a run needs the room of its largest changed bucket, not of all of
// them, and a stop on a filling disk writes its ERROR.LOG block first.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "frame/run_frame.h"
#include "msgupdate/keldor_steps.h"
#include "platform/file_ops.h"
#include "platform/run_error.h"
#include "testsupport/memory_screen.h"
#include "testsupport/room_limited_disk.h"

namespace wp {
namespace {

using Files = std::map<std::string, std::string>;
using testing::RoomLimitedDisk;

// Fails every open for reading of one file with a device I/O error.
class UnreadableFileDisk : public RoomLimitedDisk {
 public:
  UnreadableFileDisk(uint64_t room, std::string name) : RoomLimitedDisk(room), name_(std::move(name)) {}
  std::unique_ptr<ReadFile> open_read(std::string_view name) override {
    if (name == name_) throw RunError(err::kDeviceIoError);
    return RoomLimitedDisk::open_read(name);
  }

 private:
  std::string name_;
};

// A host of 26 buckets 0A.WP to 0Z.WP of about 5 KB (0M.WP of 7 KB), and a
// KELDOR.IN that adds one call to each, in the order of the buckets.
struct Host {
  Host() {
    files["PARMS.BB"] = ";DARVIK_DIR=WP\\\r\nBB_SIGN=N0SYS\r\n";
    for (char last = 'A'; last <= 'Z'; ++last) {
      std::string text;
      for (int i = 0; text.size() < (last == 'M' ? 7000u : 5000u); ++i)
        text += "C~K" + std::to_string(i) + "AA" + last + " Q~N0BBS.#NCA.CA.USA.NA O~930101\r\n";
      files[bucket(last)] = text;
      const std::string call = std::string("N0NEW") + last;
      input += call + " Expires 1 QTH N0BBS On 940101\r\n";
      added[bucket(last)] = "C~" + call + " Q~N0BBS O~940101 E~1\r\n";
      largest = std::max(largest, text.size() + added[bucket(last)].size());
    }
    files["KELDOR.IN"] = input;
  }
  static std::string bucket(char last) { return std::string("WP\\0") + last + ".WP"; }
  uint64_t bytes() const {
    uint64_t total = 0;
    for (const auto& [name, content] : files) total += content.size();
    return total;
  }

  Files files;
  std::string input;
  Files added;  // the record each bucket gains
  size_t largest = 0;
};

void run_keldor(RoomLimitedDisk& disk, const Files& files) {
  for (const auto& [name, content] : files) disk.put(name, content);
  MemoryScreen screen;
  FixedClock clock{"04:15:00", "06-01-1994"};
  Platform platform{disk, screen, clock};
  wp::Run run(Program::kKeldor, platform, "M");
  KeldorSteps steps;
  run_program(run, steps);
}

TEST(LittleRoom, ARunNeedsTheRoomOfItsLargestChangedBucket) {
  const Host host;
  // The room of the host as the run leaves it, of its largest bucket once
  // more and of the report and the queue: writing every bucket before any is
  // renamed would need 130 KB more.
  RoomLimitedDisk disk(host.bytes() + host.largest + 4000);
  run_keldor(disk, host.files);
  EXPECT_FALSE(disk.exists("ERROR.LOG")) << disk.get("ERROR.LOG");
  const std::string queued = disk.get("SOLVEN.OUT");
  for (const auto& [bucket, record] : host.added) {
    EXPECT_EQ(disk.get(bucket), host.files.at(bucket) + record);
    EXPECT_NE(queued.find(record), std::string::npos) << record;
  }
}

TEST(LittleRoom, AStopOnAFillingDiskWritesItsErrorLogBlockFirst) {
  // The bucket of the last record cannot be read: the run stops there, with
  // the changes to the 25 buckets before held. The room left takes the log
  // block but not all those changes.
  const Host host;
  UnreadableFileDisk disk(host.bytes() + 200, Host::bucket('Z'));
  run_keldor(disk, host.files);
  EXPECT_EQ(disk.get("ERROR.LOG"),
            "*** Keldor *** Execution error # 57\r\n\r\n\r\nLast file opened WP\\0Z.WP\r\n" +
                std::string(66, '-') + "\r\n");
  // Each bucket is old or new; the full disk took no copy of KELDOR.IN, which stays.
  for (const auto& [name, content] : disk.files()) {
    EXPECT_FALSE(name.ends_with(temporary_name_for(""))) << name;
    if (host.added.count(name)) {
      EXPECT_TRUE(content == host.files.at(name) || content == host.files.at(name) + host.added.at(name))
          << name;
    }
  }
  EXPECT_EQ(disk.get("KELDOR.IN"), host.input);
  EXPECT_EQ(disk.get("KELDOR.SAV"), "");  // perhaps created, but empty
}

}  // namespace
}  // namespace wp
