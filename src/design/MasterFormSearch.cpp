/*
 * Looks for a text in every column of the seven listed tables of a master form and writes the hits
 * as aligned report lines. MasterFormSearchLines starts the report and passes its vector through
 * SearchOneTable, once per table in list order; that function opens the table read-only, measures,
 * then prints. SaveMasterFormSearch writes finished lines to disk and is a separate step, so a
 * caller can show them without saving.
 */
#include "design/MasterFormSearch.h"

#include <algorithm>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "design/MasterFormGridColumns.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// KeyCount is how many leading columns are printed to identify a row; it is a matter of display,
// and the search itself covers all columns.
struct SearchedTable {
  const char* Name;
  const char* Title;  // UTF-8
  int KeyCount;
};

const SearchedTable kSearchedTables[] = {
    {"CB20", "表單總表", 3}, {"CB21", "項次總表", 2}, {"CB22", "欄位總表", 3}, {"CB23", "表單項次", 4},
    {"CB24", "表單欄位", 6}, {"CB25", "區塊資料", 1}, {"CB2F0", "大公式 ", 3},
};

// The second byte of a Big5 character can equal an ASCII character, so a plain byte search could
// hit the middle of one; hence Big5Find.
bool HoldsSearchText(const std::string& value, const std::string& text) {
  return Big5Find(value, text) != std::string::npos;
}

// Pads "12" to "  12" for width 4; a longer value is kept whole rather than cut.
std::string RightAligned(const std::string& value, std::size_t width) {
  return value.size() >= width ? value : std::string(width - value.size(), ' ') + value;
}

// The head can come back shorter than the width, so blanks fill it up and the next column still
// lines up.
std::string LeftAlignedCut(const std::string& value, std::size_t width) {
  std::string cut(Big5SafeHead(value, width));
  return cut + std::string(width - cut.size(), ' ');
}

// The key value as the result line shows it.
std::string SearchKeyText(const std::string& table, const std::string& column, const std::string& value,
                          bool last, std::size_t lastWidth) {
  if (last) return LeftAlignedCut(value, lastWidth);
  if (table == "CB20" && column == "FormName") return LeftAlignedCut(value, 8);
  if (table == "CB22" && column == "FieldNo") return RightAligned(value, 3);
  if (table == "CB23" && column == "SEQ") return RightAligned(value, 4);
  if (table == "CB24" && (column == "SEQ" || column == "FieldNo")) return RightAligned(value, 4);
  return value;
}

std::string SearchColumnLabel(const std::string& table, const std::string& column) {
  for (const MasterFormGridColumn& grid : MasterFormGridColumns(table))
    if (grid.Name == column) {
      std::string title = grid.Title;
      // A blank byte never occurs inside a Big5 character, so removing them bytewise cannot damage
      // the title.
      title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
      return title + "(" + column + ")";
    }
  // Reached for columns the grid does not list, such as those of CB25 and CB2F0, for which the
  // grid list is empty.
  return column;
}

// Keeps just the lines of a long value that contain the text, joined by "||" so that a hit stays
// on one report line.
std::string MatchingLines(const std::string& value, const std::string& text) {
  std::string joined;
  for (const std::string& line : SplitTextLines(value))
    if (HoldsSearchText(line, text)) joined += (joined.empty() ? "" : "||") + line;
  return joined;
}

// Needs two passes, because the width of the last key must be known before the first line is
// printed.
void SearchOneTable(const std::string& folder, const SearchedTable& searched, const std::string& text,
                    std::vector<std::string>& lines) {
  Table table(searched.Name, folder);
  table.SetOpenMode(OpenMode::ReadOnly);
  try {
    table.Open();
  } catch (const DbError&) {
    return;  // an older master form without the table
  }
  // A table with fewer columns than KeyCount prints those it has.
  const int keys = std::min(searched.KeyCount, table.FieldCount());
  const int lastKey = keys - 1;
  std::size_t width = 0;
  for (table.First(); !table.Eof(); table.Next())
    for (int i = 0; i < table.FieldCount(); ++i)
      if (HoldsSearchText(table.Fields(i).AsString(), text)) {
        width = std::max(width, table.Fields(lastKey).AsString().size());
        // One hit is enough to count the row for the width.
        break;
      }
  // Leaves one blank behind the longest key: last keys of 5 and 8 bytes give width 9 for both.
  ++width;
  const std::string heading = Utf8ToBig5(searched.Title) + "(" + searched.Name + ") ";
  bool first = true;
  // A row gives one line for each column that matches, so two matching columns repeat the same
  // keys.
  for (table.First(); !table.Eof(); table.Next())
    for (int i = 0; i < table.FieldCount(); ++i) {
      const std::string value = table.Fields(i).AsString();
      if (!HoldsSearchText(value, text)) continue;
      // Only the first hit carries the table heading; later ones get as many blanks as it has
      // bytes.
      std::string line = first ? heading : std::string(heading.size(), ' ');
      first = false;
      for (int k = 0; k < keys; ++k)
        line += " " + SearchKeyText(searched.Name, table.Fields(k).FieldName(), table.Fields(k).AsString(),
                                    k == lastKey, width);
      line += " " + SearchColumnLabel(searched.Name, table.Fields(i).FieldName()) + " 資料："_b5 +
              MatchingLines(value, text);
      lines.push_back(line);
    }
  table.Close();
}

}  // namespace

std::vector<std::string> MasterFormSearchLines(const std::string& folder, const std::string& masterFormFile,
                                               const std::string& text) {
  // The title and an empty line are always there, so a result of two lines means nothing was
  // found.
  std::vector<std::string> lines{masterFormFile + " 包含 ["_b5 + text + "] 的設定"_b5, ""};
  for (const SearchedTable& searched : kSearchedTables) SearchOneTable(folder, searched, text, lines);
  return lines;
}

std::string SaveMasterFormSearch(const std::vector<std::string>& lines) {
  // The program folder is read-only: the result goes beside the settings.
  const std::string folder = Global.WindowsPath.empty() ? UserConfigFolder() : Global.WindowsPath;
  // The name is appended directly, so the folder text has to end with a separator. An empty result
  // tells the caller that the save did not succeed.
  const std::string file = folder + "SearchTable.txt";
  return SaveStringsWithPrompt(lines, file) ? file : std::string();
}

}  // namespace vyr
