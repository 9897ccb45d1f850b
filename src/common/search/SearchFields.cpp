/*
 * Turns a table's column definitions into what a search dialog needs: a type code, a panel kind, a
 * grid column name and a caption for a field. LoadSearchFields fills Fields, FieldNames and
 * DisplayNames side by side, so one index means the same field in all three. LoadSearchCaptions
 * adds the caption data to the same SearchTableFields. The lookups and the caption functions at
 * the end only read that struct.
 */
#include "common/search/SearchFields.h"

#include <exception>

#include "common/Global.h"
#include "common/db/SharedTables.h"
#include "common/files/TextFiles.h"
#include "common/forms/EditorRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

int SearchFieldTypeOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::String: return sftString;
    case FieldKind::SmallInt: return sftSmallint;
    case FieldKind::Integer: return sftInteger;
    case FieldKind::AutoInc: return sftAutoInc;
    case FieldKind::Boolean: return sftBoolean;
    case FieldKind::Float: return sftFloat;
    case FieldKind::Currency: return sftCurrency;
    case FieldKind::Date: return sftDate;
    case FieldKind::Time: return sftTime;
    case FieldKind::DateTime: return sftDateTime;
    case FieldKind::Bytes: return sftBytes;
    case FieldKind::Memo: return sftMemo;
  }
  // A kind with no case above ends here, and SearchKindOf then gives None for it.
  return sftUnknown;
}

SearchKind SearchKindOf(int fieldType) {
  switch (fieldType) {
    case sftString:
    case sftMemo:
    case sftFmtMemo:
    case sftFixedChar:
    case sftWideString: return SearchKind::Text;
    case sftSmallint:
    case sftInteger:
    case sftWord:
    case sftFloat:
    case sftCurrency:
    case sftBCD:
    case sftBytes:
    case sftVarBytes:
    case sftLargeint: return SearchKind::Number;
    case sftBoolean: return SearchKind::Boolean;
    case sftDate:
    case sftTime:
    case sftDateTime: return SearchKind::Date;
    default: return SearchKind::None;
  }
}

std::string MemoColumnName(int memoNumber) {
  return memoNumber == 0 ? std::string(kMemoPlaceholder)
                         : std::string(kMemoPlaceholder) + "_" + std::to_string(memoNumber);
}

int SearchTableFields::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < FieldNames.size(); ++i)
    if (SameName(FieldNames[i], name)) return static_cast<int>(i);
  return -1;
}

int SearchTableFields::IndexOfColumn(const std::string& columnName) const {
  // Grid names are compared exactly and come first; a memo field called Notes, shown as "(Memo)",
  // is still found by "Notes" through IndexOf.
  for (std::size_t i = 0; i < DisplayNames.size(); ++i)
    if (DisplayNames[i] == columnName) return static_cast<int>(i);
  return IndexOf(columnName);
}

bool LoadSearchFields(const std::string& database, const std::string& table, SearchTableFields& fields,
                      std::string& error) {
  // Emptied before any check, so a failed load leaves no fields of an earlier table behind.
  fields.Table.clear();
  fields.Fields.clear();
  fields.FieldNames.clear();
  fields.DisplayNames.clear();
  error.clear();
  const std::string name = BaseTableName(table);
  if (!IsValidIdentifier(name)) {
    error = "Invalid table name: " + table;
    return false;
  }
  try {
    const TableInfo& info = FindDatabase(database)->Describe(name);
    fields.Table = info.Name;
    fields.HasVanIdRows = TableHasVanId(name);
    // Needs Global.Supervisor to be set already: the choice is made here and stays in the struct
    // until the next load.
    fields.HideVanId = fields.HasVanIdRows && !Global.Supervisor;
    int memoCount = 0;
    for (const FieldDef& field : info.Fields) {
      if (fields.HideVanId && SameName(field.Name, "VANID")) continue;
      // A column whose name cannot be quoted is no field the dialog can use.
      if (!IsValidIdentifier(field.Name)) continue;
      fields.Fields.push_back(field);
      fields.FieldNames.push_back(field.Name);
      // Only listed memo fields are counted, so two memos Notes and Remark become "(Memo)" and
      // "(Memo)_1" wherever they stand in the table. The name has to be pushed together with the
      // field and its FieldNames entry, or the shared index breaks.
      fields.DisplayNames.push_back(field.Kind == FieldKind::Memo ? MemoColumnName(memoCount++) : field.Name);
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

void LoadSearchCaptions(const std::string& database, const std::string& table, SearchTableFields& fields) {
  fields.CaptionLines.clear();
  fields.PairCaptions.clear();
  fields.PairFields.clear();
  fields.HasCaptionPairs = false;
  try {
    if (!FindDatabase(database)->TableExists("DBIndex")) return;
    Table index("DBIndex", database);
    index.SetOpenMode(OpenMode::ReadOnly);
    index.Open();
    // For database "Data" and table "GOODS" the keys are "GOODS", "GOODS.DB", "DataGOODS" and
    // "[Data]GOODS", tried in that order; the first row found ends the search, even when its
    // FieldName is empty.
    const std::string names[] = {table, table + ".DB", database + table, "[" + database + "]" + table};
    for (const std::string& name : names) {
      if (!index.Locate("FilePath", {Variant(name)}, LocateOptions{true, false})) continue;
      fields.CaptionLines = SplitTextLines(index.FieldByName("FieldName").AsString());
      fields.HasCaptionPairs =
          SplitFieldCaptionList(fields.CaptionLines, fields.PairCaptions, fields.PairFields);
      return;
    }
  } catch (const std::exception&) {
    // The columns keep their field names.
  }
}

namespace {

std::string CaptionAt(const SearchTableFields& fields, const std::string& fieldName, int index) {
  return GetFieldCaption(fields.HasCaptionPairs, fieldName, fields.CaptionLines, index, fields.PairFields,
                         fields.PairCaptions);
}

}  // namespace

std::string SearchColumnTitle(const SearchTableFields& fields, const std::string& columnName,
                              const std::string& fallback) {
  const int index = fields.IndexOfColumn(columnName);
  if (index < 0) return fallback;
  // The caption is looked up by the real field name, so the title of "(Memo)_1" comes from the
  // memo field behind it.
  return CaptionAt(fields, fields.FieldNames[index], index);
}

std::string SearchFieldCaption(const SearchTableFields& fields, const std::string& caption,
                               const std::string& fieldName) {
  if (!caption.empty()) return caption;
  return CaptionAt(fields, fieldName, fields.IndexOf(fieldName));
}

}  // namespace vyr
