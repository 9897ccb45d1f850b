/*
 * Splits a list of candidate tariff codes and looks up the description lines of a single code. The
 * lookup does not fail on a database error: its callers get at least one line to show.
 */
#include "editors/bodytools/HsCodeMap.h"

#include "common/db/TableRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::vector<std::string> HsCandidateCodes(const std::string& list) {
  std::vector<std::string> codes;
  std::size_t start = 0;
  // The bound includes the list's end, so an empty last piece is visited too and then dropped as
  // blank.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string code = Trim(list.substr(start, comma - start));
    if (code.size() >= 2 && code.front() == '"' && code.back() == '"') code = code.substr(1, code.size() - 2);
    // Trimmed again because blanks may also stand inside the quotes: " 8471 " in quotes gives
    // 8471.
    code = Trim(code);
    if (!code.empty()) codes.push_back(code);
    start = comma + 1;
  }
  return codes;
}

std::vector<std::string> HsCodeDescriptionLines(const std::string& code) {
  std::vector<std::string> lines;
  try {
    if (DbTableExists("HS02Map7")) {
      Query row(MainDatabaseName());
      row.SetSQL("Select `CName`, `EName` From `HS02Map7` Where (`CCCode` = :Code)");
      row.ParamByName("Code").SetAsString(code);
      row.Open();
      if (!row.Eof()) {
        // A found row gives two lines even when a name is blank.
        lines.push_back(row.FieldByName("CName").AsString());
        lines.push_back(row.FieldByName("EName").AsString());
      }
    }
  } catch (const DbError&) {
    // An error between the two reads must not leave half a description.
    lines.clear();
  }
  if (lines.empty()) lines.push_back("沒有中英文說明"_b5);
  return lines;
}

}  // namespace vyr
