/*
 * Turns the rows of the given views into text lines, reading the cells by row and column index
 * under a title looked up once per view. A second loop then sends the views back to their first
 * rows.
 */
#include "design/MasterFormTextDump.h"

#include <cstring>

#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

struct DumpTitle {
  const char* Name;
  const char* Title;
};

const DumpTitle kDumpTitles[] = {
    {"CB20", "表單總表"}, {"CB21", "項次總表"}, {"CB22", "欄位總表"},
    {"CB23", "表單項次"}, {"CB24", "表單欄位"}, {"CB2F0", "參數表"},
};

// A table not listed above goes by its own name: "CB25" heads its lines as "CB25", while "CB20"
// gets its localized title.
std::string DumpTitleOf(const char* table) {
  for (const DumpTitle& title : kDumpTitles)
    if (std::strcmp(title.Name, table) == 0) return LocalizeWording(Utf8ToBig5(title.Title));
  return table;
}

}  // namespace

std::vector<std::string> MasterFormTextDumpLines(const std::string& masterFormFile,
                                                 const std::vector<TextDumpView>& views) {
  std::vector<std::string> lines = {masterFormFile};
  for (const TextDumpView& view : views) {
    DataSet& rows = *view.Rows;
    const std::string title = DumpTitleOf(view.TableName);
    const int count = rows.RecordCount();
    for (int row = 0; row < count; ++row) {
      std::string line = title + " ";
      // The separator goes before each column but the first, so a row reads "title A(1), B(2)".
      for (int column = 0; column < rows.FieldCount(); ++column)
        line += (column > 0 ? ", " : "") + rows.Fields(column).FieldName() + "(" +
                rows.FieldTextAt(row, column) + ")";
      lines.push_back(line);
    }
  }
  for (const TextDumpView& view : views) view.Rows->First();
  return lines;
}

}  // namespace vyr
