#include "bench/route_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bench/host_names.h"

namespace wp::bench {
namespace {

// The mean length of a line below, CR LF included; it places the listed
// BBSs evenly over the expected number of lines.
constexpr uint64_t kMeanLineBytes = 39;

std::string route_line(Random& random, const std::string& call, const std::string& route) {
  std::string line = call;
  if (random.percent(8)) return line;  // a BBS without hierarchical part
  line += std::string(random.below(3), ' ') + "." + route;
  if (random.percent(90))  // a further column: the date the route was learnt and the BBS's town
    line += std::string(random.between(1, 4), ' ') +
            date_text(static_cast<int>(random.between(0, kLastDay))) + " " + town(random);
  if (random.percent(10))
    std::transform(line.begin(), line.end(), line.begin(), [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
  return line;
}

}  // namespace

long write_route_file(Random& random, const HostModel& model, const std::string& path, uint64_t bytes) {
  std::vector<std::pair<uint64_t, size_t>> placed;  // before which other line, BBS
  for (size_t i = 0; i < model.bbs.size(); ++i)
    if (model.bbs[i].listed) placed.emplace_back(0, i);
  uint64_t other_lines = std::max<uint64_t>(bytes / kMeanLineBytes, placed.size() + 1) - placed.size();
  for (auto& place : placed) place.first = random.below(other_lines);
  std::sort(placed.begin(), placed.end());

  std::string text;
  long lines = 0;
  auto add = [&](const std::string& line) {
    text += line + "\r\n";
    ++lines;
  };
  size_t next = 0;
  auto add_listed_up_to = [&](uint64_t number) {
    for (; next < placed.size() && placed[next].first <= number; ++next) {
      const Bbs& bbs = model.bbs[placed[next].second];
      add(route_line(random, bbs.call, bbs.route));
    }
  };
  for (uint64_t number = 0; text.size() < bytes; ++number) {
    add_listed_up_to(number);
    add(route_line(random, bbs_call(random), route(random)));
  }
  add_listed_up_to(UINT64_MAX);  // those placed beyond the actual end
  save_file(path, text);
  return lines;
}

}  // namespace wp::bench
