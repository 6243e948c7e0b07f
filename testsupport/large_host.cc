/*
 * Builds a large host directory from counters alone, without randomness, so that repeated calls
 * produce the same data. The stored records, update lines, messages and routes all draw their
 * names from call() and bbs(), which is what makes them refer to one another.
 */
#include "testsupport/large_host.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testsupport/message_records.h"
#include "wpdb/bucket.h"

namespace wp::testing {

namespace {

constexpr int kStoredCalls = 1500;
constexpr int kUpdateLines = 400;
constexpr int kMessages = 500;

// Call number `n` of the host: "K" or "W", a digit and three letters, the
// last two (which choose the bucket) changing fastest.
std::string call(int n) {
  // Ten consecutive numbers share their letters and differ in the digit: call(7) is "W7AAA" and
  // call(27) is "W7AAC". Calls are distinct for `n` below 175760, where the three letters start
  // over.
  const int v = n / 10;
  std::string text = n % 2 ? "W" : "K";
  text += static_cast<char>('0' + n % 10);
  for (int letter : {v / 676 % 26, v / 26 % 26, v % 26}) text += static_cast<char>('A' + letter);
  return text;
}

// The digit and the letter together repeat after 130 numbers; bbs(27) is "N7BBSB".
std::string bbs(int n) { return "N" + std::to_string(n % 10) + "BBS" + static_cast<char>('A' + n % 26); }

}  // namespace

void write_large_host(const HostDir& host) {
  host.write("PARMS.BB",
             ";DARVIK_DIR=WP\\\r\n;WP_FILE_TYPE=L\r\nBB_SIGN=N0SYS\r\nH_LOOKUP_FILE=ROUTES.TXT\r\n"
             "MSG_FILE=MAIL.DAT\r\nMSG_DIR=MAIL\\\r\n");
  host.write("WP/UPDATE.NOT", call(7) + "\r\n");
  // Records are gathered by bucket first because HostDir::write replaces a whole file, so each
  // bucket has to be written in one go.
  std::map<std::string, std::string> buckets;
  for (int n = 0; n < kStoredCalls; ++n) {
    const std::string key = "C~" + call(n);
    buckets[bucket_name("L", key)] += key + " Q~" + bbs(n) + ".#NCA.CA.USA.NA O~93010" +
                                      std::to_string(n % 9 + 1) + " N~Al Z~94000 L~Town\r\n";
  }
  for (const auto& [name, content] : buckets) host.write("WP/" + name, content);

  std::string routes;
  for (int n = 0; n < 26 * 10; ++n) routes += bbs(n) + " .#EMA.MA.USA.NA\r\n";
  host.write("ROUTES.TXT", routes);

  std::string input;
  for (int n = 0; n < kUpdateLines; ++n) {
    const int who = n * 3;  // every other one is stored already
    input += "On 9406" + std::to_string(10 + n % 20) + " " + call(who) + "/U @ " + bbs(who) +
             " zip 02100 Bo Some Town\r\n";
  }
  host.write("KELDOR.IN", input);

  std::vector<TestMessage> messages;
  // The odd numbers up to 999 give calls that begin with "W" and have a stored record. Every fifth
  // message, from the first on, has an empty route.
  for (int n = 0; n < kMessages; ++n)
    messages.push_back({static_cast<uint16_t>(600 + n),
                        call(n * 2 + 1),
                        bbs(n),
                        n % 5 ? "#EMA.MA.USA.NA" : "",
                        208267200 + 43200 * (n % 30)});
  host.write("MAIL.DAT", message_file(messages));
}

void copy_host(const HostDir& from, const HostDir& to) {
  namespace fs = std::filesystem;
  // Files of the same name in `to` are replaced; others already there stay.
  fs::copy(from.path(), to.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace wp::testing
