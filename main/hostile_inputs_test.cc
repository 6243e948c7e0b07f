// Runs the built programs in a pseudo-terminal on a small host of which one
// file at a time is made hostile: empty, one byte, NUL bytes, byte 26, bytes
// above 127, a 100 KB line, terminal control sequences, random mutations and
// random bytes. Every run must end with status 0 within a few seconds, show
// nothing but the screen's own control sequences and printable text, leave
// no temporary file and keep every record stored before.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "testsupport/bucket_checks.h"
#include "testsupport/host_dir.h"
#include "testsupport/message_records.h"

namespace wp {
namespace {

using testing::HostDir;

struct TerminalRun {
  int exit_status = -1;  // -1: killed or no normal exit
  bool timed_out = false;
  double seconds = 0;
  std::string output;  // every byte the program sent to the terminal
};

// Runs `program` with `arguments` in `directory` on a new pseudo-terminal,
// answering its cursor position query with row 5, column 1. A run that takes
// longer than `limit` is killed.
TerminalRun run_in_terminal(const char* program, const std::string& directory,
                            const std::vector<std::string>& arguments,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto start = std::chrono::steady_clock::now();
  winsize size{25, 80, 0, 0};
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return {};
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  TerminalRun run;
  bool answered = false;
  for (;;) {
    const auto left = limit - (std::chrono::steady_clock::now() - start);
    if (left <= std::chrono::milliseconds(0)) {
      run.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count())) <=
        0)
      continue;
    char buffer[4096];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the program has gone and closed the terminal
    run.output.append(buffer, static_cast<size_t>(got));
    if (!answered && run.output.find("\x1b[6n") != std::string::npos) {
      answered = write(master, "\x1b[5;1R", 6) == 6;
    }
  }
  close(master);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// What is left of terminal output once the screen's own sequences (cursor
// query and moves, clear, bell) are taken out; the rest must be printable.
std::string without_screen_sequences(const std::string& output) {
  static const std::regex kOwn("\x1b\\[6n|\x1b\\[[0-9]{1,2};[0-9]{1,2}H|\x1b\\[2J|\a");
  return std::regex_replace(output, kOwn, "");
}

// The first byte that would reach the terminal as a control: a C0 byte,
// DEL, a C1 character in UTF-8, or a byte that is no UTF-8; npos when none.
size_t first_raw_control(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return i;
    size_t length = c < 0x80             ? 1
                    : (c & 0xe0) == 0xc0 ? 2
                    : (c & 0xf0) == 0xe0 ? 3
                    : (c & 0xf8) == 0xf0 ? 4
                                         : 0;
    if (length == 0 || i + length > text.size()) return i;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return i;
    if (c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) return i;  // U+0080 to U+009F
    i += length;
  }
  return std::string::npos;
}

const std::string kBucket =
    "C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~930601 N~Jane Z~94000 L~Anytown CA\r\n"
    "C~K1ALL Q~K1BBS O~930101\r\n";

// The files of a small host; WP\5L.WP holds two records.
std::vector<std::pair<std::string, std::string>> host_files() {
  using testing::TestMessage;
  return {
      {"PARMS.BB",
       ";DARVIK_DIR=WP\\\r\n;WP_FILE_TYPE=L\r\nBB_SIGN=N0SYS\r\nH_LOOKUP_FILE=ROUTES.TXT\r\n"
       "MSG_FILE=MAIL.DAT\r\nMSG_DIR=MAIL\\\r\n"},
      {"WP/UPDATE.NOT", "K9BAD\r\n"},
      {"WP/5L.WP", kBucket},
      {"WP/LAST.WPH", " 1000\r\n 0\r\n"},
      {"ROUTES.TXT", "N0BBS .#NCA.CA.USA.NA\r\nW1BBS.#EMA.MA.USA.NA\r\n"},
      {"KELDOR.IN",
       "SP WP @ WW < N0BBS\r\nWP update from N0BBS\r\n"
       "On 940101 N0CALL/U @ N0BBS zip 94000 Jane Anytown\r\n"
       "W1ALL UPDATE Expires 941231 QTH W1BBS Name Bob Zip 02100 On 940101\r\n"
       "On 940101 K2NEW/U @ K2BBS.#WNY.NY.USA.NA zip 14000 Ann Buffalo NY\r\n"},
      {"MAIL.DAT",
       testing::message_file({
           {999, "K7OLD", "K7BBS", "#WWA.WA.USA.NA", 208267200},
           {1001, "N0CALL", "N0XBBS", "#EMA.MA.USA.NA", 208267200},
           {1002, "W1ALL", "W1BBS", "", 208267200},
           {1003, "K2NW-3", "K2BBS", "#WNY.NY.USA.NA", 208267200},
       })},
  };
}

// One way of making a file hostile, from its usual content.
struct Hostility {
  const char* name;
  std::string (*make)(const std::string& usual, std::mt19937& random);
};

size_t anywhere(const std::string& text, std::mt19937& random) {
  return std::uniform_int_distribution<size_t>(0, text.size())(random);
}

std::string insert_each(std::string text, std::string_view piece, int times, std::mt19937& random) {
  for (int i = 0; i < times; ++i) text.insert(anywhere(text, random), piece);
  return text;
}

const Hostility kHostilities[] = {
    {"empty", [](const std::string&, std::mt19937&) { return std::string(); }},
    {"one byte", [](const std::string& usual, std::mt19937&) { return usual.substr(0, 1); }},
    {"NUL bytes",
     [](const std::string& usual, std::mt19937& r) {
       return insert_each(usual, {"\0", 1}, 8, r);
     }},
    {"byte 26 inside",
     [](const std::string& usual, std::mt19937& r) { return insert_each(usual, "\x1a", 1, r); }},
    {"bytes above 127",
     [](const std::string& usual, std::mt19937& r) {
       std::string text = usual;
       for (int i = 0; i < 12 && !text.empty(); ++i)
         text[anywhere(text, r) % text.size()] = static_cast<char>(0x80 + r() % 128);
       return text;
     }},
    {"a 100 KB line",
     [](const std::string& usual, std::mt19937&) {
       size_t line_end = usual.find('\r');
       std::string text = usual;
       text.insert(line_end == std::string::npos ? text.size() : line_end, std::string(100 * 1024, 'x'));
       return text;
     }},
    {"terminal control sequences",
     [](const std::string& usual, std::mt19937& r) {
       // Also inside the call signs, which the progress field shows.
       std::string text = insert_each(usual,
                                      "\x1b[2J\x1b]0;owned\a\x9b"
                                      "31m\x1b"
                                      "c",
                                      6,
                                      r);
       for (size_t at = text.find("N0CALL"); at != std::string::npos; at = text.find("N0CALL", at + 8))
         text.replace(at, 6, "N0\x1b[H\x07L");
       return text;
     }},
    {"random mutations",
     [](const std::string& usual, std::mt19937& r) {
       std::string text = usual;
       for (int i = 0; i < 24; ++i) {
         size_t at = anywhere(text, r);
         switch (r() % 3) {
           case 0:
             text.insert(at, 1, static_cast<char>(r()));
             break;
           case 1:
             if (at < text.size()) text.erase(at, 1);
             break;
           default:
             if (at < text.size()) text[at] = static_cast<char>(r());
             break;
         }
       }
       return text;
     }},
    {"random bytes",
     [](const std::string&, std::mt19937& r) {
       std::string text(r() % 4000, '\0');
       for (char& c : text) c = static_cast<char>(r());
       return text;
     }},
};

void check_hostile_runs(const char* program, const std::vector<std::string>& hostile_files) {
  std::mt19937 random(20260601);
  for (const std::string& target : hostile_files) {
    for (const Hostility& hostility : kHostilities) {
      SCOPED_TRACE(target + " made hostile: " + hostility.name);
      HostDir host;
      std::string hostile;
      for (const auto& [name, content] : host_files()) {
        if (name == target) hostile = hostility.make(content, random);
        host.write(name, name == target ? hostile : content);
      }
      const TerminalRun run = run_in_terminal(program, host.path(), {"M"});
      EXPECT_FALSE(run.timed_out);
      EXPECT_EQ(run.exit_status, 0) << run.output;
      EXPECT_LT(run.seconds, 5.0);
      const std::string shown = without_screen_sequences(run.output);
      const size_t raw = first_raw_control(shown);
      EXPECT_EQ(raw, std::string::npos)
          << "raw byte " << (raw == std::string::npos ? 0 : int(shown[raw] & 0xff))
          << " reaches the terminal in: " << shown;

      for (const std::string dir : {"", "WP"}) {
        if (!std::filesystem::exists(host.file(dir))) continue;
        for (const std::string& name : host.files(dir)) {
          EXPECT_EQ(name.find(".new"), std::string::npos) << name << " left behind";
          const std::string path = dir.empty() ? name : dir + "/" + name;
          if (path != target && name.size() > 3 && name.substr(name.size() - 3) == ".WP") {
            EXPECT_TRUE(testing::whole_records(host.read(path))) << path << " holds a broken record:\n"
                                                                 << host.read(path);
          }
        }
      }
      if (target != "PARMS.BB" && target != "WP/5L.WP") {
        // Replaced or not, every call stored before keeps its line.
        const std::set<std::string> keys = testing::record_keys(host.read("WP/5L.WP"));
        for (const std::string& key : testing::record_keys(kBucket)) {
          EXPECT_TRUE(keys.count(key)) << key << " lost";
        }
      }
    }
  }
}

TEST(HostileInputs, KeldorEndsCleanlyOnEveryHostileFile) {
  check_hostile_runs(KELDOR_PATH, {"KELDOR.IN", "PARMS.BB", "WP/UPDATE.NOT", "ROUTES.TXT", "WP/5L.WP"});
}

TEST(HostileInputs, MirtasEndsCleanlyOnEveryHostileFile) {
  check_hostile_runs(MIRTAS_PATH, {"MAIL.DAT", "PARMS.BB", "WP/UPDATE.NOT", "WP/LAST.WPH", "WP/5L.WP"});
}

// An input that is no regular file: a FIFO that nothing writes to, whose
// open would wait for a writer, or a link to an endless device.
using MakeNonFile = bool (*)(const std::string& path);
const std::pair<const char*, MakeNonFile> kNonFiles[] = {
    {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
    {"a link to /dev/zero", [](const std::string& path) { return symlink("/dev/zero", path.c_str()) == 0; }},
};

TEST(HostileInputs, AnInputThatIsNoFileStopsTheRunWith75) {
  struct Case {
    const char* program;
    std::string input;
    std::vector<std::string> letters;
    std::string last_file;  // the block's last file name; "-": the run ends normally
    std::string parms_extra = "";
  } cases[] = {
      // The names that the run does not set as the last file name, it does not show.
      {KELDOR_PATH, "KELDOR.IN", {"M"}, "KELDOR.OUT"},
      {KELDOR_PATH, "ROUTES.TXT", {"M"}, "KELDOR.OUT"},
      {KELDOR_PATH, "WP/UPDATE.NOT", {"M"}, "PARMS.BB"},
      // The lookup file is copied only when it is a file; the copy path, empty, is searched.
      {KELDOR_PATH, "ROUTES.TXT", {"M"}, "-", "TEMP_DIR=TMP\\\r\n"},
      {MIRTAS_PATH, "MAIL.DAT", {"M"}, "MAIL.DAT"},
      {MIRTAS_PATH, "WP/UPDATE.NOT", {"M"}, "PARMS.BB"},
      // The message file is copied only when it is a file; the empty copy is read.
      {MIRTAS_PATH, "MAIL.DAT", {"M", "DV"}, "-"},
  };
  for (const Case& c : cases) {
    for (const auto& [what, make] : kNonFiles) {
      SCOPED_TRACE(std::string(c.program) + " " + c.letters.back() + " with " + c.input + " " + what +
                   (c.parms_extra.empty() ? "" : " and " + c.parms_extra));
      HostDir host;
      for (const auto& [name, content] : host_files()) {
        if (name == c.input) continue;
        host.write(name, name == "PARMS.BB" ? c.parms_extra + content : content);
      }
      host.write("TMP/.keep", "");
      ASSERT_TRUE(make(host.file(c.input)));
      const TerminalRun run = run_in_terminal(c.program, host.path(), c.letters, std::chrono::seconds(5));
      ASSERT_FALSE(run.timed_out) << "the run hangs";
      EXPECT_EQ(run.exit_status, 0);
      if (c.last_file == "-") {
        EXPECT_FALSE(host.exists("ERROR.LOG")) << host.read("ERROR.LOG");
        EXPECT_FALSE(host.exists("MIRTAS.TMP"));
      } else {
        EXPECT_EQ(host.read("ERROR.LOG"),
                  "*** " + std::string(c.program == std::string(KELDOR_PATH) ? "Keldor" : "Mirtas") +
                      " *** Execution error # 75\r\n\r\n\r\nLast file opened " + c.last_file + "\r\n" +
                      std::string(66, '-') + "\r\n");
      }
    }
  }
}

}  // namespace
}  // namespace wp
