// Entry references of a form's Excel definition sheet: the text between "<"
// and ">" names a header or footer entry ("12") and may pick, cut or convert
// its printed lines ("12.D", "12.K", "12.V0", "35.W40.H2", "12.C.F%mm").
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct ExcelEntryReference {
  std::string EntryNoText;
  bool KeepAsText = true;  // the value stays text in the workbook
  bool Date = false;
  std::string DatePattern;
  int CodeSpacing = 0;  // 1 ".k" blanks removed, 2 ".K" a 12-byte code split after 2
  bool Value = false, EmptyAsZero = false;
  bool Join = false;
  int WrapWidth = 0;  // -1: joined into one line
  bool Slash = false;
  bool Head = false;
  int HeadCount = 0;
  bool Line = false;
  int LineNo = 0;
  int SubStart = 0, SubLength = 0;  // bytes from 1; length 0: to the end
  std::string FormatPattern;
};

// Reads a reference. The markers ".D"/".d" (date, the pattern after it),
// ".K"/".k", ".V0", ".V"/".v" are looked for in that order, the first found
// ending the entry number; else up to ten "."-separated tokens follow the
// number, and an "F" starting what is left after a token makes the rest the
// format pattern. Returns the length of the entry-number text, or -1 when
// the whole reference is the entry number.
int ParseExcelEntryReference(const std::string& text, ExcelEntryReference& reference);

// The lines an entry reference gives, with one underline mask ("_" under a
// character) per line.
struct ExcelEntryValue {
  std::vector<std::string> Lines, Masks;
  bool KeepAsText = true;
};

// The lines of entry entryNo as its reference asks: text is the entry's
// stored text, laid out as the printed form would (underlined when the
// form's entry is), then converted, cut and picked.
void ShapeExcelEntryValue(const ExcelEntryReference& reference, int entryNo, const std::string& text,
                          bool underlined, ExcelEntryValue& value);

// A line of an underlined field as printed: its markup taken out and its
// underline mask; the mask is empty when nothing is underlined.
void ExcelPrintedLine(std::string& line, std::string& mask, bool underlined);

}  // namespace vyr
