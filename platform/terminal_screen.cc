/*
 * Drives the text screen through escape sequences gathered in one pending buffer, or, without a
 * terminal, keeps a single status line for the end. Moves and prints only add to the buffer; it
 * goes out when it passes 4096 bytes, before a cursor query, at finish and on destruction. Write
 * errors are dropped, so the run goes on without its screen.
 */
#include "platform/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/cp437.h"

namespace wp {

namespace {

constexpr int kCursorReportTimeoutMs = 300;

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put <= 0) return;  // the screen is best effort; a closed terminal ends nothing
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

// Asks the terminal on `fd` where its cursor stands ("ESC [ row ; col R").
bool query_cursor(int fd, Cursor& cursor) {
  termios saved;
  if (::tcgetattr(fd, &saved) != 0) return false;
  termios raw = saved;
  // Without line mode the report can be read though no line end follows it; without echo it does
  // not show on the screen.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) return false;
  write_all(fd, "\x1b[6n");
  std::string answer;
  bool done = false;
  // The timeout starts anew for each byte; the size cap ends the loop when other input keeps
  // coming.
  while (!done && answer.size() < 32) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kCursorReportTimeoutMs) <= 0) break;
    char c;
    if (::read(fd, &c, 1) != 1) break;
    answer.push_back(c);
    done = c == 'R';
  }
  ::tcsetattr(fd, TCSANOW, &saved);
  int row = 0, column = 0;
  // Keys typed ahead may precede the report: "x", then ESC "[12;40R", gives start 1, row 12,
  // column 40.
  size_t start = answer.find("\x1b[");
  if (!done || start == std::string::npos ||
      std::sscanf(answer.c_str() + start, "\x1b[%d;%dR", &row, &column) != 2)
    return false;
  // A larger terminal may report row 40; that counts as no answer, and the caller keeps row 25,
  // column 1.
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return false;
  cursor = {row, column};
  return true;
}

}  // namespace

TerminalScreen::~TerminalScreen() { flush(); }

Cursor TerminalScreen::cursor() {
  // Pending moves must reach the terminal first, or the report would give the position before
  // them.
  flush();
  Cursor cursor;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    query_cursor(fd, cursor);
    ::close(fd);
  }
  return cursor;
}

void TerminalScreen::move(int row, int column) {
  check_position(row, column);
  emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void TerminalScreen::print(std::string_view text) { emit(cp437_to_utf8(text)); }

void TerminalScreen::clear() { emit("\x1b[2J"); }

void TerminalScreen::bell() { emit("\a"); }

void TerminalScreen::finish() { flush(); }

void TerminalScreen::emit(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() > 4096) flush();
}

void TerminalScreen::flush() {
  write_all(STDOUT_FILENO, pending_);
  pending_.clear();
}

std::string plain_status_text(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return cp437_to_utf8(text);
}

void PlainScreen::print_status_line(int row, int column, std::string_view text) {
  check_position(row, column);
  status_line_ = plain_status_text(text);
  // The flag lets a blank status still print as an empty line; finish() clears it, so a second
  // call writes nothing.
  has_status_line_ = true;
}

void PlainScreen::finish() {
  if (!has_status_line_) return;
  write_all(STDOUT_FILENO, status_line_ + "\n");
  has_status_line_ = false;
}

}  // namespace wp
