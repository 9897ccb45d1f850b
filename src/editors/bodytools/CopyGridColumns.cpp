/*
 * Supplies the column sets of the grids for copying body rows, chosen by a kind number. A set
 * starts from designed role columns, gives way to the user's saved layout file when that can be
 * used, and can be extended by single body fields looked up in CB22. Saving and deleting work on
 * the same per-user file that TargetCopyColumns reads, so a saved set holds until it is deleted.
 */
#include "editors/bodytools/CopyGridColumns.h"

#include <algorithm>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct DesignedCopyColumn {
  const char* Title;
  const char* Role;
};

const DesignedCopyColumn kItemKindColumns[] = {{"項次", "IV00"}, {"資料編號", "IV16"}, {"貨品名稱", "IV03"},
                                               {"數量", "IV01"}, {"單價", "IV02"},     {"總金額", "IV04"}};
const DesignedCopyColumn kPackingKindColumns[] = {{"項次", "PK00"}, {"箱號", "PK01"}, {"貨品名稱", "PK02"},
                                                  {"數量", "PK03"}, {"淨重", "PK04"}, {"毛重", "PK06"}};

std::string CopyLayoutPath(int kind) { return PerUserFilePath(CopyLayoutFileName(kind)); }

}  // namespace

std::string CopyLayoutFileName(int kind) {
  switch (kind) {
    case 0: return "DataCopyItem.FLE";
    case 1: return "DataCopyPacking.FLE";
    case 2: return "DataCopyeTrade.FLE";
    case 3: return "DataCopyBody.FLE";
    default: return "DataCopyUnknown.FLE";
  }
}

std::string CopyBodyLetter(int kind) {
  switch (kind) {
    case 1: return "P";
    case 2: return "X";
    case 3: return "T";
    // Kind 0 and unknown kinds alike use "I".
    default: return "I";
  }
}

FileMgrGridColumns DefaultCopyColumns(int kind, DataSet& table) {
  FileMgrGridColumns columns;
  // Kind 1 has its own set; the other kinds share the item columns.
  for (const DesignedCopyColumn& designed : kind == 1 ? kPackingKindColumns : kItemKindColumns) {
    FileMgrGridColumn column;
    column.Title = Utf8ToBig5(designed.Title);
    column.FieldName = Global.Roles.BodyField(designed.Role);
    Field* field = column.FieldName.empty() ? nullptr : table.FindField(column.FieldName);
    // A role without a field in this table keeps its place in the list, hidden and with width 0. A
    // field of size 10 gets 10 * 8 + 4 = 84.
    column.Visible = field != nullptr;
    column.Width = field != nullptr ? field->Size() * 8 + 4 : 0;
    columns.push_back(std::move(column));
  }
  return columns;
}

FileMgrGridColumns TargetCopyColumns(int kind, DataSet& table) {
  FileMgrGridColumns columns = DefaultCopyColumns(kind, table);
  std::string text;
  FileMgrGridColumns saved;
  // An unreadable layout leaves the designed columns.
  if (LocalFileExists(CopyLayoutPath(kind)) && ReadWholeFile(CopyLayoutPath(kind), text) &&
      ParseGridLayout(text, saved) && !saved.empty())
    columns = std::move(saved);
  return columns;
}

void SaveCopyColumns(int kind, const FileMgrGridColumns& columns) {
  WriteFileAtomically(CopyLayoutPath(kind), GridLayoutText(columns));
}

void DeleteCopyColumns(int kind) {
  if (LocalFileExists(CopyLayoutPath(kind))) ForceDeleteFile(CopyLayoutPath(kind));
}

// A field without a CB22 row still gets a column, titled "unknown".
FileMgrGridColumn BodyFieldColumn(const std::string& letter, int fieldNo) {
  FileMgrGridColumn column;
  column.FieldName = "F" + std::to_string(fieldNo);
  column.Title = "unknown";
  int size = 0;
  Query row(Global.WorkMainPath);
  row.SetSQL("Select `FieldName`, `FieldLength` From `CB22` Where `Type` = :iType and `FieldNo` = :iFNo");
  row.ParamByName("iType").SetAsString(letter);
  row.ParamByName("iFNo").SetAsInteger(fieldNo);
  row.Open();
  if (!row.Eof()) {
    column.Title = TrimRight(row.FieldByName("FieldName").AsString());
    size = static_cast<int>(row.FieldByName("FieldLength").AsInteger());
  }
  // The longer of field and title sets the width; "unknown" with size 0 gives 7 * 8 + 4 = 60.
  column.Width = std::max(size, static_cast<int>(column.Title.size())) * 8 + 4;
  return column;
}

void AddCopyColumns(FileMgrGridColumns& columns, const std::string& letter,
                    const std::vector<int>& fieldNos) {
  for (int fieldNo : fieldNos) {
    const std::string name = "F" + std::to_string(fieldNo);
    // A hidden column of the same name does not count as shown, so the field is then appended as a
    // further column.
    const bool shown = std::any_of(columns.begin(), columns.end(), [&](const FileMgrGridColumn& column) {
      return column.FieldName == name && column.Visible;
    });
    if (!shown) columns.push_back(BodyFieldColumn(letter, fieldNo));
  }
}

}  // namespace vyr
