#include "exchange/dbexport/ExportTargetView.h"

#include <memory>

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

std::string FindFormatCodeByFields(const std::string& formatTable, const std::string& first,
                                   const std::string& second) {
  if (formatTable != "JRWForm" && formatTable != "JRWBody") return {};
  Query rows("");
  rows.SetSQL("Select `Code`, `FieldName` From `" + formatTable + "` Order By `Code`, `SEQ`");
  rows.Open();
  std::string previousCode, previousName;
  while (!rows.Eof()) {
    const std::string code = rows.FieldByName("Code").AsString();
    const std::string name = rows.FieldByName("FieldName").AsString();
    if (code == previousCode && Big5SameText(previousName, first) && Big5SameText(name, second)) return code;
    previousCode = code;
    previousName = name;
    rows.Next();
  }
  return {};
}

bool ReadExportTargetView(const std::string& path, const std::string& formatTable, ExportTargetView& view,
                          std::string& error) {
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  if (!table) return false;
  view = {};
  for (const LegacyField& field : table->Fields()) {
    view.FieldNames.push_back(field.Name);
    view.Titles.push_back(field.Name);
    view.Memo.push_back(field.Kind == LegacyFieldKind::Memo);
  }
  if (!table->ForEachRow([&view](const LegacyRow& row) {
        std::vector<std::string> cells;
        for (const std::string& name : view.FieldNames) cells.push_back(row.Text(name));
        view.Rows.push_back(std::move(cells));
        return true;
      })) {
    error = table->LastError();
    return false;
  }
  if (view.FieldNames.size() < 2) return true;
  try {
    view.FormatCode = FindFormatCodeByFields(formatTable, view.FieldNames[0], view.FieldNames[1]);
    if (view.FormatCode.empty()) return true;
    Query rows("");
    rows.SetSQL("Select `FieldName`, `ShowName` From `" + formatTable +
                "` Where `Code` = :Code Order By `SEQ`");
    rows.ParamByName("Code").SetAsString(view.FormatCode);
    rows.Open();
    while (!rows.Eof()) {
      const std::string name = rows.FieldByName("FieldName").AsString();
      const std::string title = rows.FieldByName("ShowName").AsString();
      for (std::size_t i = 0; i < view.FieldNames.size(); ++i)
        if (Big5SameText(view.FieldNames[i], name)) view.Titles[i] = title.empty() ? "(未命名)"_b5 : title;
      rows.Next();
    }
  } catch (const DbError&) {
    // Without the format the field names stay the titles.
  }
  return true;
}

}  // namespace vyr
