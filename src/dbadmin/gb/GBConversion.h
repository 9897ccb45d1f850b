// Rewriting every table of a database with its texts in mainland form: the
// mainland wording, simplified characters and the GB2312 code page. Each
// table is converted into a new table first and swapped in only when its rows
// all converted and their count is kept, so that no row is ever lost.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class Database;

// A Big5 text with simplified characters in GB2312 bytes, and a GB2312 text
// with traditional characters in Big5. False when a character has no form in
// the other code page; its 1-based character position goes into badPosition
// and the result is left empty. Nothing is ever replaced silently.
bool Big5TextToGB2312(const std::string& big5, std::string& gb, int& badPosition);
bool GB2312TextToBig5(const std::string& gb, std::string& big5, int& badPosition);

// A Big5 text in mainland form as GB2312 bytes. Outside mainland mode the
// text unchanged. False when a character has no GB2312 form; its 1-based
// character position goes into badPosition and gb is left empty.
bool ConvertTextToGB(const std::string& big5, std::string& gb, int& badPosition);

struct GBConversionReport {
  int TablesConverted = 0;
  // One line per table left unchanged and why (a character without a GB2312
  // form with its row and column, two keys equal after conversion, a count
  // that differs, an error of the engine).
  std::vector<std::string> Problems;
  // The engine's error that stopped the conversion, with its table; the
  // tables after it were not touched.
  std::string StoppedBy;
  bool Complete() const { return Problems.empty() && StoppedBy.empty(); }
};

// Converts the tables of db in name order; a table with a problem keeps its
// rows as they were and the others go on; an error of the engine stops the
// conversion at its table.
GBConversionReport ConvertDatabaseToGB(Database& db);

// The report as one message: the count converted, the problems, then the
// error that stopped the conversion.
std::string GBConversionReportText(const GBConversionReport& report);

}  // namespace vyr
