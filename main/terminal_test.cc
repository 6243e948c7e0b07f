// Runs a program in a real terminal (a tmux pane of 80 x 25) and reads the
// screen back.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testsupport/host_dir.h"

namespace wp {
namespace {

std::string capture(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

std::string pane_line(const std::string& pane, int row) {
  size_t at = 0;
  for (int i = 1; i < row && at != std::string::npos; ++i) at = pane.find('\n', at) + 1;
  return pane.substr(at, pane.find('\n', at) - at);
}

// A tmux server of its own, whose socket lies in a scratch directory: the
// server is ended and the socket removed when the object goes, also after
// a failed assertion.
class TmuxServer {
 public:
  TmuxServer() : command_("tmux -S " + sockets_.file("tmux") + " ") {}
  ~TmuxServer() { std::system((command_ + "kill-server >/dev/null 2>&1").c_str()); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  /// "tmux" with the options that reach this server, and a space.
  const std::string& command() const { return command_; }

 private:
  testing::HostDir sockets_;
  std::string command_;
};

TEST(Terminal, StatusLineLandsOnRow24AndTheCursorReturns) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing::HostDir host;
  host.write("PARMS.BB", "BB_SIGN=N0SYS\r\n");
  host.write("KELDOR.IN", "");
  TmuxServer server;
  const std::string& tmux = server.command();
  // The shell moves the cursor to row 5, column 10, runs keldor, then waits.
  std::string script = "printf '\\033[2J\\033[5;10H'; " + std::string(KELDOR_PATH) + "; printf 'X'; sleep 30";
  ASSERT_EQ(std::system(
                (tmux + "new-session -d -x 80 -y 25 -s t -c " + host.path() + " \"" + script + "\"").c_str()),
            0);
  std::string pane;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pane = capture(tmux + "capture-pane -p -t t");
    if (pane.find("SRV>:Keldor at (") != std::string::npos && pane.find('X') != std::string::npos) break;
  }
  std::string row24 = pane_line(pane, 24);
  EXPECT_EQ(row24.substr(0, 16), "SRV>:Keldor at (") << pane;
  EXPECT_NE(row24.find(") \u221a 0 msgs. 0 updates 0 added"), std::string::npos) << row24;
  // The shell's 'X' lands where the cursor was when keldor started.
  EXPECT_EQ(pane_line(pane, 5), std::string(9, ' ') + "X") << pane;
}

TEST(Terminal, MapDrawsBlocksInColourWithinTheScreen) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing::HostDir host;
  host.write("PARMS.BB", ";DARVIK_DIR = WP\\\r\n;WP_FILE_SIZE = 100\r\n;WP_FILE_TYPE = L\r\n");
  host.write("WP/5L.WP", std::string(90, 'x'));
  host.write("WP/0A.WP", std::string(101, 'x'));
  host.write("WP/3C.WP", std::string(10, 'x'));
  TmuxServer server;
  const std::string& tmux = server.command();
  // Each map is followed by a mark, then the pane waits.
  const std::string script = "clear; " + std::string(WPADMIN_PATH) + " map; printf END1; sleep 30";
  ASSERT_EQ(std::system(
                (tmux + "new-session -d -x 80 -y 25 -s t -c " + host.path() + " \"" + script + "\"").c_str()),
            0);
  std::string pane, coloured;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pane = capture(tmux + "capture-pane -p -t t");
    if (pane.find("END1") != std::string::npos) break;
  }
  coloured = capture(tmux + "capture-pane -p -e -t t");
  const std::string plain_script =
      "clear; NO_COLOR=1 " + std::string(WPADMIN_PATH) + " map; printf END2; sleep 30";
  std::system((tmux + "respawn-pane -k -t t \"" + plain_script + "\"").c_str());
  std::string plain;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    plain = capture(tmux + "capture-pane -p -t t");
    if (plain.find("END2") != std::string::npos) break;
  }

  // The header of 36 columns, two characters each, and the rows.
  EXPECT_EQ(pane_line(pane, 2), "   0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R S T U V W X Y Z")
      << pane;
  EXPECT_EQ(pane_line(pane, 3).substr(0, 25), "0                      !!") << pane;
  // Column c starts at 3 + 2c.
  EXPECT_EQ(pane_line(pane, 6), "3" + std::string(2 + 2 * 12, ' ') + "\u2591\u2591") << pane;  // C
  EXPECT_EQ(pane_line(pane, 8), "5" + std::string(2 + 2 * 21, ' ') + "\u2588\u2588") << pane;  // L
  EXPECT_NE(coloured.find("\x1b[41m!!"), std::string::npos) << coloured;
  EXPECT_NE(pane.find("END1"), std::string::npos) << pane;  // all of it on the screen
  // With NO_COLOR: one character per cell, a digit for tenths, # over.
  EXPECT_EQ(pane_line(plain, 3), "0            #") << plain;
  EXPECT_EQ(pane_line(plain, 8), "5                       9") << plain;
  EXPECT_EQ(plain.find('\xe2'), std::string::npos) << plain;  // no block characters
}

}  // namespace
}  // namespace wp
