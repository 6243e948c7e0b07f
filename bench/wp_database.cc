/*
 * Fills bucket files one after another with random records and notes their calls and days in the
 * model for later generators to draw on. A call is claimed in model.taken before its record is
 * made, so none is stored twice.
 */
#include "bench/wp_database.h"

#include "bench/host_names.h"

namespace wp::bench {
namespace {

// Stored records are dated from 1988 to 1995, so that updates can be newer.
constexpr int kLastStoredDay = 8 * 12 * 28 - 1;

std::string stored_record(Random& random, HostModel& model, const std::string& call, int day) {
  const Bbs& home = model.some_bbs(random);
  std::string text = "C~" + call + " Q~" + home.call;
  if (random.percent(90)) text += "." + home.route;
  text += " O~" + date_text(day);
  // 336 is 12 months of 28 days, a year in the day count used here, so E~ lies a year after O~
  // unless kLastDay cuts it short.
  if (random.percent(40)) text += " E~" + date_text(std::min(day + 336, kLastDay));
  if (random.percent(80)) text += " N~" + first_name(random);
  if (random.percent(70)) text += " Z~" + zip_code(random);
  if (random.percent(70)) text += " L~" + town(random);
  return text + "\r\n";
}

}  // namespace

WpDatabaseStats write_wp_database(Random& random, HostModel& model, const std::string& wp_dir,
                                  long size_limit, char file_type) {
  WpDatabaseStats stats;
  // Type S keeps the calls of every class in the bucket of class 0.
  const bool one_class = file_type == 'S';
  for (int bucket_class = 0; bucket_class < (one_class ? 1 : kBucketClasses); ++bucket_class) {
    for (char last : kBucketLastChars) {
      bool over = random.percent(4);
      // With a limit of 16000, an ordinary target lies between 8000 and 15200 and an over one
      // between 16001 and 17001.
      long target = over ? size_limit + random.between(1, size_limit / 16 + 1)
                         : random.between(size_limit / 2, size_limit * 95 / 100);
      std::string content;
      while (static_cast<long>(content.size()) < target) {
        const int call_class = one_class ? static_cast<int>(random.below(kBucketClasses)) : bucket_class;
        std::string call = bucket_call(random, call_class, last);
        if (!model.taken.insert(call).second) continue;
        int day = static_cast<int>(random.between(0, kLastStoredDay));
        content += stored_record(random, model, call, day);
        model.stored.push_back({call, day});
        ++stats.records;
      }
      save_file(wp_dir + "/" + bucket_name(bucket_class, last), content);
      ++stats.buckets;
      stats.bytes += static_cast<long>(content.size());
      // Measured on the content and not taken from `over`, since the last record can push an
      // ordinary bucket past a small limit.
      if (static_cast<long>(content.size()) > size_limit) ++stats.over_limit;
    }
  }
  return stats;
}

}  // namespace wp::bench
