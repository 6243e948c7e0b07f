#pragma once

#include <string>

#include "platform/screen.h"

namespace wp {

/// The screen of a real terminal on standard output, driven by ANSI/VT
/// control sequences. The cursor position comes from the terminal's cursor
/// report; without an answer within a short time it is taken as row 25,
/// column 1.
class TerminalScreen : public Screen {
 public:
  ~TerminalScreen() override;
  Cursor cursor() override;
  void move(int row, int column) override;
  void print(std::string_view text) override;
  void clear() override;
  void bell() override;
  void finish() override;

 private:
  void emit(std::string_view bytes);
  void flush();
  std::string pending_;
};

/// The screen when standard output is no terminal (a log, cron, a pipe):
/// nothing is shown but the closing status line, written at finish() as one
/// UTF-8 line with trailing spaces removed.
class PlainScreen : public Screen {
 public:
  Cursor cursor() override { return {}; }
  void move(int row, int column) override { check_position(row, column); }
  void print(std::string_view) override {}
  void clear() override {}
  void bell() override {}
  void print_status_line(int row, int column, std::string_view text) override;
  void finish() override;

 private:
  std::string status_line_;
  bool has_status_line_ = false;
};

/// The plain text a one-line screen shows for `text`: UTF-8, line breaks and
/// trailing spaces removed.
std::string plain_status_text(std::string_view text);

}  // namespace wp
