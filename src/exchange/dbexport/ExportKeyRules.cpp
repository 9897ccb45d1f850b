/*
 * Keeps key and clearing marks in unbroken runs from the first row, both while single rows are
 * edited and when the editor is left, and fits the data name to the target kind.
 */
#include "exchange/dbexport/ExportKeyRules.h"

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

bool KeyMarkBreaksRun(bool hasRowBefore, bool rowBeforeKey, bool key) {
  return key && hasRowBefore && !rowBeforeKey;
}

bool MendKeyRunsAtExit(std::vector<ExportKeyRow>& rows, std::string& warning) {
  int clearing = 0;
  int keys = 0;
  for (const ExportKeyRow& row : rows) {
    if (row.DelKey == "T") ++clearing;
    if (row.Key) ++keys;
  }
  // Marks are counted before mending: 2 clearing rows with 2 keys are refused, 1 with 2 passes,
  // and no clearing rows always pass.
  if (clearing > 0 && clearing >= keys) {
    warning = "[清空依據]的個數不可等於[鍵值]個數 !"_b5;
    return false;
  }
  // Keys set, set, unset, set become set, set, unset, unset; the fourth row loses its clearing
  // mark too.
  bool runEnded = false;
  for (ExportKeyRow& row : rows) {
    if (!row.Key) runEnded = true;
    if (runEnded && row.Key) {
      row.Key = false;
      row.DelKey = "F";
    }
  }
  runEnded = false;
  for (ExportKeyRow& row : rows) {
    if (row.DelKey != "T") runEnded = true;
    if (runEnded && row.DelKey == "T") row.DelKey = "F";
  }
  return true;
}

std::string FixDataNameExtension(const std::string& name, ExportTargetKind kind) {
  std::string fixed = Trim(name);
  if (fixed.empty()) return fixed;
  const std::string ending = TargetFileEnding(kind);
  // '.' and '/' never occur as trail bytes of a Big5 character.
  const std::size_t slash = fixed.find_last_of('/');
  const std::size_t dot = fixed.find_last_of('.');
  const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  // For dBASE "out.txt" becomes "out.DBF", while "out.[x]" becomes "out.[x].DBF".
  if (hasEnding && Big5Find(fixed.substr(dot), "]") == std::string::npos)
    return fixed.substr(0, dot) + ending;
  return fixed + ending;
}

}  // namespace vyr
