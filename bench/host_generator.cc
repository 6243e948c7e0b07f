/*
 * Builds a whole host directory from one seed. The files are written in a fixed order around a
 * shared HostModel: the BBS pool and the sysop come first, then the database, then the inputs that
 * refer to both. Each step draws from its own numbered random stream, so a change in how many
 * numbers one step draws does not shift the draws of the next. The counts the writers return are
 * gathered in the summary.
 */
#include "bench/host_generator.h"

#include <filesystem>

#include "bench/host_model.h"
#include "bench/host_names.h"
#include "bench/keldor_input.h"
#include "bench/message_file.h"
#include "bench/route_file.h"
#include "bench/wp_database.h"

namespace wp::bench {
namespace {

constexpr long kBbsCount = 1200;
constexpr long kExcludedCalls = 200;

// A stream of its own for each file, from the seed.
Random stream(uint64_t seed, uint64_t file) { return Random(seed * 0x9E3779B97F4A7C15ULL + file); }

// Draws the sysop's call before the pool, then fills the pool until it has kBbsCount entries. A
// call that is already in the taken set is dropped and drawn again, so the calls of the pool are
// distinct.
void make_bbs_pool(Random& random, HostModel& model) {
  model.sysop = model.fresh_call(random);
  while (static_cast<long>(model.bbs.size()) < kBbsCount) {
    std::string call = bbs_call(random);
    if (!model.taken.insert(call).second) continue;
    // The braces evaluate from left to right, so the route is drawn before the listed flag. About
    // 85 of 100 BBSs are listed, near 1020 of the 1200.
    model.bbs.push_back({call, route(random), random.percent(85)});
  }
}

void write_parms(const HostModel& model, const std::string& path, const HostOptions& options) {
  std::string text = ";DARVIK_DIR = " + std::string(kWpDir) + "\\\r\n" +
                     ";WP_FILE_SIZE = " + std::to_string(options.size_limit) + "\r\n" +
                     ";WP_FILE_TYPE = " + options.file_type + "\r\n" + "BB_SIGN = " + model.sysop + "\r\n" +
                     "H_LOOKUP_FILE = " + kLookupFile + "\r\n" + "MSG_FILE = " + kMessageFile + "\r\n" +
                     "MSG_DIR = MSG\\\r\n";
  save_file(path, text);
}

// Some stored calls, mostly calls nobody has used yet.
void write_update_not(Random& random, HostModel& model, const std::string& path) {
  std::string text;
  // Counts lines, not distinct calls: a stored call can be picked more than once.
  while (static_cast<long>(model.excluded.size()) < kExcludedCalls) {
    std::string call =
        random.percent(30) ? model.stored[random.below(model.stored.size())].call : model.fresh_call(random);
    model.excluded.push_back(call);
    text += call + "\r\n";
  }
  save_file(path, text);
}

}  // namespace

HostSummary generate_host(const HostOptions& options, const std::string& directory) {
  namespace fs = std::filesystem;
  const std::string wp_dir = directory + "/" + kWpDir;
  fs::create_directories(wp_dir);

  HostModel model;
  HostSummary summary;
  Random pool_random = stream(options.seed, 0);
  make_bbs_pool(pool_random, model);
  write_parms(model, directory + "/PARMS.BB", options);

  // The database has to come before the next two files, which pick calls from model.stored.
  Random wp_random = stream(options.seed, 1);
  WpDatabaseStats wp = write_wp_database(wp_random, model, wp_dir, options.size_limit, options.file_type);
  summary.buckets = wp.buckets;
  summary.records = wp.records;
  summary.wp_bytes = wp.bytes;
  summary.buckets_over_limit = wp.over_limit;

  Random excluded_random = stream(options.seed, 2);
  write_update_not(excluded_random, model, wp_dir + "/UPDATE.NOT");
  summary.excluded = static_cast<long>(model.excluded.size());

  // The update lines also name excluded calls, so UPDATE.NOT must have filled model.excluded by
  // now.
  Random keldor_random = stream(options.seed, 3);
  summary.update_lines =
      write_keldor_input(keldor_random, model, directory + "/KELDOR.IN", options.update_lines).update_lines;

  Random message_random = stream(options.seed, 4);
  summary.message_calls =
      write_message_file(message_random, model, directory + "/" + kMessageFile, options.messages);

  Random lookup_random = stream(options.seed, 5);
  summary.lookup_lines =
      write_route_file(lookup_random, model, directory + "/" + kLookupFile, options.lookup_bytes);
  return summary;
}

}  // namespace wp::bench
