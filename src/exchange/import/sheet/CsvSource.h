// Loading the CSV text of a sheet import into lines: quoted cells that hold
// a line break stay on their line, and the extraction of an ::EXTRACTINO::
// value from the loaded lines.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The escape character a line break inside a quoted cell becomes, so that a
// cell keeps its place on its line.
inline constexpr char kCsvCellBreak = 27;

// The lines of a CSV text: NUL bytes become blanks; a line feed (bare or
// after a carriage return) inside double quotes becomes kCsvCellBreak (a CR
// before it is dropped), outside quotes it ends the line; tabs are expanded;
// upperCase upper-cases every line. The file itself is not changed.
std::vector<std::string> SplitCsvText(const std::string& text, bool upperCase);
// The same over a file; false (and no lines) when it cannot be read.
bool LoadSourceCSV(const std::string& fileName, std::vector<std::string>& lines, bool upperCase);

// What JoinQuotedLines extracts: the mark and the prefix of the value, the
// upper-case switch the mark is compared under, and the value found.
struct CsvExtraction {
  std::string Mark;
  std::string Prefix;
  bool UpperCase = false;
  std::string Value;
};

// Joins a line that ends inside an open quote with the lines after it (a
// blank between), so a cell may span several lines. With a mark set, the
// value is the prefix and the trimmed text after the mark on the first line
// that holds it, up to the first comma after a non-blank character (commas
// before it count as blanks); text not followed by a comma gives no value.
void JoinQuotedLines(std::vector<std::string>& lines, CsvExtraction* extraction = nullptr);

}  // namespace vyr
