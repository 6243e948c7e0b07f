/*
 * Writes KELDOR.IN as groups of update lines, each group under a subject line. For each update
 * line one draw from 0 to 999 decides between junk and an update, and for an update also how its
 * call and date relate to the stored and excluded calls; a second draw chooses the keyword form or
 * the On form. The model must already have its BBS pool, stored calls and excluded calls. New
 * calls are taken from the model, which marks them as used.
 */
#include "bench/keldor_input.h"

#include <algorithm>

#include "bench/host_names.h"

namespace wp::bench {
namespace {

// The call, date and home of one update line.
struct Update {
  std::string call;
  int day = 0;
  std::string home;
};

std::string home_text(Random& random, const HostModel& model) {
  const Bbs& home = model.some_bbs(random);
  if (random.percent(25)) return home.call + "." + home.route;
  // Reached by the 75 of 100 homes without a route, so about 3 of 100 homes get the "-1".
  return random.percent(4) ? home.call + "-1" : home.call;
}

std::string keyword_line(Random& random, const Update& update) {
  std::string date = " On " + date_text(update.day);
  std::string line = update.call + " UPDATE";
  bool date_first = random.percent(50);
  if (date_first) line += date;
  // Expires two calendar years of 336 days after the update, so 930601 gives 950601. The cap
  // matters for late dates: day 3500 would give 4172, beyond kLastDay, and becomes 991228.
  line += " Expires " + date_text(std::min(update.day + 2 * 336, kLastDay)) + " QTH " + update.home;
  if (random.percent(80)) line += " Name " + first_name(random);
  if (random.percent(70)) line += " Zip " + zip_code(random);
  // The date stands either before Expires or at the very end of the line, and each place has an
  // even chance.
  return date_first ? line : line + date;
}

// A name, zip or location of an On line, or the "?" that leaves it out.
std::string or_unknown(Random& random, const std::string& value) { return random.percent(5) ? "?" : value; }

std::string on_line(Random& random, const Update& update) {
  std::string call_end = random.percent(70) ? "/" + std::string(1, random.pick(std::string("UPM"))) : "";
  return "On " + date_text(update.day) + " " + update.call + call_end + " @ " + update.home + " zip " +
         or_unknown(random, zip_code(random)) + " " + or_unknown(random, first_name(random)) + " " +
         or_unknown(random, town(random));
}

// A line that gives no record: plain text, a slashed date (dropped), a home
// without digit or a line without zip (rejected), an empty line.
std::string junk_line(Random& random, HostModel& model) {
  // The call is drawn for every junk line, so even a form that does not show it uses one up.
  std::string call = model.fresh_call(random);
  std::string date = date_text(static_cast<int>(random.between(0, kLastDay)));
  switch (random.below(5)) {
    case 0:
      return "Thanks for the WP updates, 73 de " + model.sysop;
    case 1:
      return "On 93/06/01 " + call + "/U @ " + model.some_bbs(random).call + " zip 12345 Jane Elmford";
    case 2:
      return call + " UPDATE Expires " + date + " QTH UNKNOWN";
    case 3:
      return "On " + date + " " + call + "/U @ " + model.some_bbs(random).call;
    default:
      return "";
  }
}

// The call and date of the next line: new, newer, older or equal, excluded.
Update next_update(Random& random, HostModel& model, uint64_t kind) {
  Update update;
  if (kind < 480) {
    update.call = model.fresh_call(random);
    // Day 6 * 336 is "940101", so new calls are dated from 1994 on.
    update.day = static_cast<int>(random.between(6 * 336, kLastDay));
  } else if (kind < 930) {
    const StoredCall& stored = model.stored[random.below(model.stored.size())];
    update.call = stored.call;
    // Kinds 480 to 809, 33 of 100 lines, move the stored date forward; 810 to 929, 12 of 100,
    // repeat it or move it back. The limits can make the dates equal: a call stored at kLastDay
    // cannot get a newer one.
    if (kind < 810)
      update.day = std::min(stored.day + static_cast<int>(random.between(1, 600)), kLastDay);
    else
      update.day = random.percent(30) ? stored.day
                                      : std::max(stored.day - static_cast<int>(random.between(1, 600)), 0);
  } else {
    update.call = model.active_exclusion(random);
    update.day = static_cast<int>(random.between(0, kLastDay));
  }
  // Applies to new, stored and excluded calls alike, so a stored K1ABC can appear as K1ABC-7.
  if (random.percent(5)) update.call += "-" + std::to_string(random.between(1, 15));
  update.home = home_text(random, model);
  return update;
}

}  // namespace

KeldorInputStats write_keldor_input(Random& random, HostModel& model, const std::string& path,
                                    long update_lines) {
  KeldorInputStats stats;
  std::string text;
  long group_left = 0;
  for (long i = 0; i < update_lines; ++i) {
    // The count starts at 0, so the file opens with a subject line. The line that starts a group
    // is not counted in group_left: a draw of 15 makes a group of 16 lines.
    if (group_left-- == 0) {
      text += "WP Update from " + model.some_bbs(random).call + "\r\n";
      ++stats.other_lines;
      group_left = random.between(15, 35);
    }
    uint64_t kind = random.below(1000);
    if (kind >= 965) {
      text += junk_line(random, model);
    } else {
      Update update = next_update(random, model, kind);
      text += random.percent(50) ? keyword_line(random, update) : on_line(random, update);
    }
    text += "\r\n";
    // Counts junk lines too but not subject lines, so the total equals the number asked for.
    ++stats.update_lines;
  }
  save_file(path, text);
  return stats;
}

}  // namespace wp::bench
