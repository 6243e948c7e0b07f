/*
 * Finds the text of an error number in a fixed table. Number 53 is answered before the search,
 * because its text contains the name of a file.
 */
#include "frame/error_table.h"

#include <algorithm>
#include <iterator>

namespace wp {
namespace {

// A null text marks an entry whose text error_text builds itself. Such a number needs its own
// branch there, ahead of the search.
struct Entry {
  int number;
  const char* text;
};

// The numbers have gaps, for instance from 19 to 24, so a position in the table says nothing about
// the number and entries are searched by number.
constexpr Entry kTable[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Label not defined"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {12, "Illegal in direct mode"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {15, "String formula too complex"},
    {16, "Cannot continue"},
    {17, "Function not defined"},
    {18, "No RESUME"},
    {19, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of paper"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {33, "Duplicate label"},
    {35, "Subprogram NOT defined"},
    {37, "Argument-count mismatch"},
    {38, "Array NOT defined"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, nullptr},  // built from the last file name
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {80, "Feature removed"},
    {81, "Invalid name"},
    {82, "Table not found"},
    {83, "Index not found"},
    {84, "Invalid column"},
    {85, "No current record"},
    {86, "Duplicate value for unique index"},
    {87, "Invalid operation on null index"},
    {88, "Database needs repair"},
};
// Stops the build when an entry is lost or added; an intended change to the table has to change
// this count too.
static_assert(std::size(kTable) == 63);

}  // namespace

std::string error_text(int number, std::string_view last_file_name) {
  // Must stay ahead of the search: the entry for 53 holds a null pointer, from which no
  // std::string may be built.
  if (number == 53) return "File NOT found   { " + std::string(last_file_name) + " }";
  // The search is linear and takes the first match, so it does not rely on the order of the
  // entries.
  auto entry = std::find_if(
      std::begin(kTable), std::end(kTable), [number](const Entry& e) { return e.number == number; });
  // A number in a gap, such as 20, reaches the end and gives an empty text instead of an error.
  return entry == std::end(kTable) ? std::string() : std::string(entry->text);
}

}  // namespace wp
