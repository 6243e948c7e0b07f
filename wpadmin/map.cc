// wpadmin map: the buckets as a grid, each cell shaded by how full it is.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "frame/number.h"
#include "platform/ascii_case.h"
#include "wpadmin/command.h"
#include "wpadmin/database.h"
#include "wpadmin/output.h"
#include "wpdb/bucket.h"

namespace wp::admin {

namespace {

// The columns of the grid, in order. The letters are upper case because print compares them with
// the upper-case names of the cells.
constexpr std::string_view kLastCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kClasses = "0123456789";
constexpr size_t kFullest = 5;

struct Cell {
  std::string name;  // upper case
  std::string path;
  long bytes = 0;
  long records = 0;
  // Decided by bucket_state, not by fraction, so the mark follows the same rule as the rest of the
  // code that asks it.
  bool over = false;
  // May pass 1 for a bucket over the limit.
  double fraction = 0;  // of the size limit
};

// How full a bucket is, as a grid cell shows it.
enum class Fill { kQuarter, kHalf, kThreeQuarters, kFull, kOver };

// A bucket over the limit is sorted out first, whatever its fraction. A boundary belongs to the
// fuller step: 0.25 gives kHalf and 0.75 gives kFull.
Fill fill_of(const Cell& cell) {
  if (cell.over) return Fill::kOver;
  if (cell.fraction < 0.25) return Fill::kQuarter;
  if (cell.fraction < 0.5) return Fill::kHalf;
  if (cell.fraction < 0.75) return Fill::kThreeQuarters;
  return Fill::kFull;
}

// A cell in plain ASCII: tenths full as a digit, "#" over the limit.
char ascii_cell(const Cell& cell) {
  if (cell.over) return '#';
  // 0.37 becomes 3.7 and is cut to "3". A bucket exactly at the limit would give 10, so the clamp
  // keeps it at "9" and the cell one character wide.
  return static_cast<char>('0' + std::clamp(static_cast<int>(cell.fraction * 10), 0, 9));
}

// A cell for a terminal: two block characters in a colour for how full.
std::string colour_cell(Fill fill) {
  // Each cell is two characters wide on the screen, to match the column heads, which print a space
  // after each character in colour. Each ends by resetting the colour, so that nothing after it is
  // tinted.
  switch (fill) {
    case Fill::kQuarter:
      return "\x1b[32m\u2591\u2591\x1b[0m";
    case Fill::kHalf:
      return "\x1b[32m\u2592\u2592\x1b[0m";
    case Fill::kThreeQuarters:
      return "\x1b[33m\u2593\u2593\x1b[0m";
    case Fill::kFull:
      return "\x1b[31m\u2588\u2588\x1b[0m";
    case Fill::kOver:
      return "\x1b[1;37;41m!!\x1b[0m";
  }
  return "  ";
}

std::string percent(double fraction) {
  char text[32];
  // Rounded to a whole number: 0.996 shows as "100 %" although the bucket is still under the
  // limit.
  std::snprintf(text, sizeof text, "%.0f %%", fraction * 100);
  return text;
}

// Gathers one Cell per bucket file and then draws them all. add must have been called for every
// bucket before print, and the tool and host must outlive the map, which holds references to them.
class Map {
 public:
  Map(Tool& tool, const Host& host) : tool_(tool), host_(host) {}

  // Keeps only names and numbers, nothing that points into the bucket's content, so the caller may
  // read the next bucket over it.
  void add(const BucketFile& bucket) {
    Cell cell;
    // The grid looks cells up by exact comparison, so "0a.wp" must become "0A.WP" here.
    cell.name = upper(bucket.entry->name);
    cell.path = bucket.entry->path;
    cell.bytes = static_cast<long>(bucket.content.size());
    for_each_line(bucket.content,
                  [&](const BucketLine& line) { cell.records += line.kind == LineKind::kRecord; });
    const float limit = host_.config.size_limit;
    cell.over = bucket_state(bucket.content.size(), limit) == BucketState::kOverLimit;
    // A limit of zero or less cannot be divided by; such a bucket counts as full.
    cell.fraction = limit > 0 ? static_cast<double>(cell.bytes) / limit : 1;
    cells_.push_back(std::move(cell));
  }

  void print() {
    const bool type_s = host_.config.file_type == "S";
    // File type S has the single class 0, so 36 bucket files are possible; other types have ten
    // classes and 360.
    const std::string_view classes = type_s ? kClasses.substr(0, 1) : kClasses;
    const long possible = static_cast<long>(classes.size() * kLastCharacters.size());
    tool_.out << shown(host_.config.wp_dir.empty() ? "." : host_.config.wp_dir) << "  file type "
              << shown(host_.config.file_type) << ", size limit" << number_text(host_.config.size_limit)
              << ": " << static_cast<long>(cells_.size()) << " bucket files of " << possible << '\n';
    // As wide as the class character and two spaces that begin each row.
    tool_.out << "   ";
    for (char last : kLastCharacters) tool_.out << last << (tool_.colour ? " " : "");
    tool_.out << '\n';
    // Marks the cells the grid has drawn; those left unmarked are listed under it, so no bucket
    // file goes unreported.
    std::vector<bool> on_grid(cells_.size());
    for (char class_char : classes) {
      std::string row = std::string(1, class_char) + "  ";
      for (char last : kLastCharacters) {
        const std::string name{class_char, last, '.', 'W', 'P'};
        const Cell* cell = nullptr;
        // Names that differ only in letter case share a grid cell. With "0A.WP" and "0a.WP" the
        // first added is drawn, and the other stays unmarked and is listed below the grid.
        for (size_t i = 0; i < cells_.size(); ++i)
          if (cells_[i].name == name && cell == nullptr) {
            cell = &cells_[i];
            on_grid[i] = true;
          }
        if (tool_.colour)
          row += cell ? colour_cell(fill_of(*cell)) : "  ";
        else
          row += cell ? ascii_cell(*cell) : ' ';
      }
      // Drops the blanks of missing buckets at the end of the row. The class character is never a
      // space, so at least that remains.
      row.erase(row.find_last_not_of(' ') + 1);
      tool_.out << row << '\n';
    }
    legend();
    std::vector<const Cell*> others;
    for (size_t i = 0; i < cells_.size(); ++i)
      if (!on_grid[i]) others.push_back(&cells_[i]);
    if (!others.empty()) {
      tool_.out << "not on the grid:";
      for (const Cell* cell : others) tool_.out << ' ' << shown(cell->name) << ' ' << percent(cell->fraction);
      tool_.out << '\n';
    }
    totals();
  }

 private:
  void legend() {
    if (tool_.colour) {
      // The percentages repeat the steps of fill_of and must change with them.
      tool_.out << "\n"
                << colour_cell(Fill::kQuarter) << " under 25 %  " << colour_cell(Fill::kHalf)
                << " under 50 %  " << colour_cell(Fill::kThreeQuarters) << " under 75 %  "
                << colour_cell(Fill::kFull) << " up to the limit  " << colour_cell(Fill::kOver)
                << " over it\nblank: no bucket file\n";
    } else {
      tool_.out << "\n0-9: tenths of the size limit (9: 90 % or more), #: over the limit,\n"
                   "blank: no bucket file\n";
    }
  }

  // Counts every cell, those off the grid included.
  void totals() {
    long records = 0, bytes = 0, over = 0;
    for (const Cell& cell : cells_) {
      records += cell.records;
      bytes += cell.bytes;
      over += cell.over ? 1 : 0;
    }
    tool_.out << "\n" << records << " records, " << bytes << " bytes";
    if (over > 0) tool_.out << "; " << over << " bucket files over the limit refuse every change";
    tool_.out << '\n';
    // Pointers into cells_, which must not grow while they are in use.
    std::vector<const Cell*> fullest;
    for (const Cell& cell : cells_) fullest.push_back(&cell);
    // All cells share one limit, so the order by bytes is also the order by fraction. Buckets of
    // equal size stay in the order they were added.
    std::stable_sort(
        fullest.begin(), fullest.end(), [](const Cell* a, const Cell* b) { return a->bytes > b->bytes; });
    if (fullest.size() > kFullest) fullest.resize(kFullest);
    if (fullest.empty()) return;
    tool_.out << "fullest:";
    for (const Cell* cell : fullest)
      tool_.out << ' ' << shown(cell->name) << ' ' << percent(cell->fraction)
                << (cell->over ? " (over)" : "");
    tool_.out << '\n';
  }

  Tool& tool_;
  const Host& host_;
  std::vector<Cell> cells_;
};

int run_map(Tool& tool, const Arguments& arguments) {
  if (!arguments.operands.empty()) return usage_error(tool, kMapCommand, "map takes no operands");
  const Host host = read_host(tool);
  const WpDirectory directory = list_wp_directory(tool, host.config);
  Map map(tool, host);
  // One stream serves all buckets: each is added to the map before the next is read.
  BucketStream stream;
  for (const WpEntry& entry : directory.entries)
    if (entry.kind == EntryKind::kBucket) map.add(stream.read(tool, entry));
  // Drawn even when there is no bucket file: the grid is then blank and the totals are zero.
  map.print();
  return kExitFine;
}

}  // namespace

const Command kMapCommand{
    "map",
    "map",
    "draw the buckets as a grid, shaded by how full they are",
    "Draws the bucket files as a grid: for file type L ten rows by the class\n"
    "character 0-9 and 36 columns by the last character 0-9 A-Z, for file type S\n"
    "one row. Each cell is shaded by how full the bucket is against the size limit,\n"
    "a bucket over the limit is marked, a missing one blank. Then a legend and the\n"
    "totals: records, bytes, the fullest buckets. On a terminal in colour and block\n"
    "characters; in plain ASCII (a digit per cell for tenths full, # over the limit)\n"
    "when standard output is no terminal or NO_COLOR is set.\n",
    {},
    run_map,
};

}  // namespace wp::admin
