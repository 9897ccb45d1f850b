#include "design/MasterFormTextDump.h"

#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

struct DumpedTable {
  const char* Name;
  const char* Title;
  const char* Order;
  bool HasFormNo;
};

const DumpedTable kDumpedTables[] = {
    {"CB20", "表單總表", "`FormNo`", true},
    {"CB21", "項次總表", "`EntryNo`", false},
    {"CB22", "欄位總表", "`Type`, `FieldNo`", false},
    {"CB23", "表單項次", "`FormNo`, `SEQ`", true},
    {"CB24", "表單欄位", "`FormNo`, `EntryNo`, `SEQ`", true},
    {"CB2F0", "參數表", "`Code`", false},
};

std::string DumpValueText(Field& field) {
  if (field.IsNull()) return {};
  switch (field.DataType()) {
    case FieldKind::Float:
    case FieldKind::Currency: return TwoDecimalText(field.AsFloat());
    case FieldKind::Boolean: return field.AsBoolean() ? "True" : "False";
    default: return field.AsString();
  }
}

}  // namespace

std::vector<std::string> MasterFormTextDumpLines(const std::string& folder,
                                                 const std::string& masterFormFile) {
  std::vector<std::string> lines = {masterFormFile};
  for (const DumpedTable& table : kDumpedTables) {
    const std::string title = LocalizeWording(Utf8ToBig5(table.Title));
    Query query(folder);
    query.SetSQL("Select * From `" + std::string(table.Name) + "`" +
                 (table.HasFormNo ? " Where `FormNo` <> :iHidden" : "") + " Order by " + table.Order);
    if (table.HasFormNo) query.ParamByName("iHidden").SetAsInteger(kCombinedPrintFormNo);
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      std::string line = title + " ";
      for (int i = 0; i < query.FieldCount(); ++i) {
        Field& field = query.Fields(i);
        line += (i > 0 ? ", " : "") + field.FieldName() + "(" + DumpValueText(field) + ")";
      }
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace vyr
