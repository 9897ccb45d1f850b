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

// The lines of a CSV text: NUL bytes become blanks. In a text with CR LF
// line ends every line feed that does not follow a carriage return (a break
// inside a cell) becomes kCsvCellBreak and lines end at CR LF (a quoted cell
// written over several lines stays over them, for JoinQuotedLines); in a
// text with LF line ends a line feed inside double quotes becomes
// kCsvCellBreak and ends the line outside them. A file that is no CSV file
// (csvFile false) is read as plain lines. Tabs are expanded; upperCase
// upper-cases every line. The file itself is not changed.
std::vector<std::string> SplitCsvText(const std::string& text, bool upperCase, bool csvFile = true);
// The same over a file (a CSV file by its extension ".CSV" in any case);
// false (and no lines) when it cannot be read.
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
