/*
 * Builds the whole message file in memory as one zero-filled string and then saves it. A pool of
 * senders is drawn first, so that a call keeps its home BBS and its route habit from message to
 * message; the messages then pick from that pool. model.stored must already hold calls, because
 * some senders are taken from it.
 */
#include "bench/message_file.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "hdrupdate/message_record.h"

namespace wp::bench {
namespace {

constexpr long kSenders = 5000;
// 1 January 1995 in the header's date count: two-second steps from 1981.
constexpr int32_t kFirstDateCount = 5113 * 43200;
// Twenty minutes between messages on average.
constexpr int32_t kDateCountStep = 600;

struct Sender {
  std::string call;
  const Bbs* home = nullptr;
  bool gives_route = true;
};

std::vector<Sender> make_senders(Random& random, HostModel& model, long count) {
  std::vector<Sender> senders;
  std::unordered_set<std::string> chosen;
  while (static_cast<long>(senders.size()) < count) {
    Sender sender;
    sender.call =
        random.percent(40) ? model.stored[random.below(model.stored.size())].call : model.fresh_call(random);
    if (!chosen.insert(sender.call).second) continue;
    if (sender.call.size() <= 4 && random.percent(10))
      sender.call += "-" + std::to_string(random.between(1, 9));
    sender.home = &model.some_bbs(random);
    sender.gives_route = random.percent(80);
    senders.push_back(sender);
  }
  return senders;
}

// The sender of a message: half the messages come from a few busy senders,
// the others from anyone.
const Sender& pick_sender(Random& random, const std::vector<Sender>& senders) {
  // With 4 senders, a reach drawn from 1 to 4 gives the first one 25 of 48 picks and the last one
  // 3 of 48, so the senders at the front are the busy ones.
  uint64_t reach = random.percent(50) ? random.below(senders.size()) + 1 : senders.size();
  return senders[random.below(reach)];
}

}  // namespace

long write_message_file(Random& random, HostModel& model, const std::string& path, long messages) {
  std::vector<Sender> senders = make_senders(random, model, std::min(kSenders, std::max(messages, 1L)));
  std::string file(static_cast<size_t>(messages) * kMessageRecordSize, '\0');
  std::unordered_set<std::string> calls;
  for (long number = 2; number <= messages; ++number) {
    const Sender& sender = pick_sender(random, senders);
    std::string call = sender.call;  // or, for a few, the sysop, an excluded call or none
    if (random.percent(1))
      call = model.sysop;
    else if (random.percent(1))
      call = model.active_exclusion(random);
    else if (random.percent(0.3))
      call.clear();
    // The 5 percent flip a sender's habit, so about 77 percent of the messages carry a route: 0.8
    // * 0.95 + 0.2 * 0.05.
    bool with_route = sender.gives_route != random.percent(5);
    std::string route = with_route ? (random.percent(50) ? "." : "") + sender.home->route : "";
    // Messages have separate slots of 600 steps, so dates rise strictly: number 2 falls 1200 to
    // 1799 steps after the first date, number 3 at 1800 or later.
    int32_t date = kFirstDateCount + kDateCountStep * static_cast<int32_t>(number) +
                   static_cast<int32_t>(random.below(kDateCountStep));
    file.replace(
        static_cast<size_t>(number - 1) * kMessageRecordSize,
        kMessageRecordSize,
        encode_message_record({static_cast<uint16_t>(number), call, sender.home->call, route, date}));
    if (!call.empty()) calls.insert(call);
  }
  save_file(path, file);
  return static_cast<long>(calls.size());
}

}  // namespace wp::bench
