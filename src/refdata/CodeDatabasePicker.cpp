/*
 * Decides what a picker over a code table lists, where its cursor starts and what it hands back.
 * The read-only rule and the bound filter depend on the user's rights in Global, and the column
 * titles come from the caption lines of the table's DBIndex row. PositionCodePicker and
 * ChooseCodePickerRow are meant to get the same CodePickerStart: both choose between LocateField1
 * and ReturnField by one condition, so the field filled in a new row is also the one read back.
 */
#include "refdata/CodeDatabasePicker.h"

#include <algorithm>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/files/TextFiles.h"
#include "common/forms/EditorRoutines.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

bool IsGoodsTableName(const std::string& tableName) {
  return AsciiUpper(tableName).find("GOODS") != std::string::npos;
}

bool CodePickerReadOnly(bool goodsTable) { return !goodsTable && !Global.CanDBase && !Global.Supervisor; }

BoundFilter CodePickerFilterOf(const std::string& filterField, const std::string& filterValue,
                               bool rowsPerVanId, const std::string& vanId) {
  BoundFilter filter;
  const bool byVan = rowsPerVanId && !Global.Supervisor;
  if (byVan) {
    filter.Text = "([VANID] = :VanId)";
    filter.Params["VanId"] = Variant(vanId);
  }
  // A field name cannot be a bound parameter, so it goes into the text itself and must first pass
  // as an identifier without a closing bracket. A name that fails adds no condition. With both
  // conditions and a field Kind the text is "([VANID] = :VanId) and ([Kind] = :FilterValue)".
  if (!filterField.empty() && IsValidIdentifier(filterField) && filterField.find(']') == std::string::npos) {
    filter.Text += std::string(filter.Text.empty() ? "" : " and ") + "([" + filterField + "] = :FilterValue)";
    filter.Params["FilterValue"] = Variant(filterValue);
  }
  return filter;
}

RegisteredTable FindRegisteredTable(const std::string& databaseName, const std::string& tableName) {
  RegisteredTable found;
  try {
    Table index("DBIndex");
    index.SetOpenMode(OpenMode::ReadOnly);
    index.Open();
    // The order is the precedence, as the first spelling that is found ends the loop. For database
    // D1 and table Codes it tries Codes, Codes.DB, D1Codes and [D1]Codes.
    for (const std::string& name :
         {tableName, tableName + ".DB", databaseName + tableName, "[" + databaseName + "]" + tableName}) {
      if (!index.Locate("FilePath", {Variant(name)}, {true, false})) continue;
      found.Found = true;
      found.Description = index.FieldByName("Description").AsString();
      found.CaptionLines = SplitTextLines(index.FieldByName("FieldName").AsString());
      break;
    }
  } catch (const DbError&) {
    // No index: the titles stay the field names.
  }
  return found;
}

// Gives one title per field in the same order, so the caller can pair titles and columns by index.
std::vector<std::string> FieldTitles(const std::vector<std::string>& captionLines,
                                     const std::vector<std::string>& fieldNames) {
  std::vector<std::string> captions, names, titles;
  const bool useNames = SplitFieldCaptionList(captionLines, captions, names);
  for (std::size_t i = 0; i < fieldNames.size(); ++i) {
    // A field that no line names keeps its own name.
    const std::string title =
        GetFieldCaption(useNames, fieldNames[i], captionLines, static_cast<int>(i), names, captions);
    titles.push_back(title.empty() ? fieldNames[i] : title);
  }
  return titles;
}

std::string CodePickerLabel(const std::string& databaseName, const std::string& tableName, int rowCount) {
  const bool folder = !databaseName.empty() && (databaseName.back() == '\\' || databaseName.back() == '/');
  std::string label = databaseName + (folder ? "" : LocalizeWording(" 的 "_b5)) + tableName;
  if (rowCount > 0) label += " (共 "_b5 + std::to_string(rowCount) + " 筆)"_b5;
  return label;
}

namespace {

// Turns a database error into "not found", so that a failed search does not keep the picker from
// opening. Case counts here, unlike in the DBIndex lookup.
bool LocateQuietly(DataSet& rows, const std::string& fields, const std::vector<Variant>& values,
                   bool partial) {
  try {
    return rows.Locate(fields, values, {false, partial});
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

// The cases exclude each other in this order: a new row, the two locate fields, the goods key
// pair, then the return value by its field's type.
void PositionCodePicker(DataSet& rows, const CodePickerStart& start) {
  if (start.AppendNew) {
    rows.First();
    rows.Last();
    rows.Append();
    const std::string& field =
        start.UpdateMode == 1 && !start.LocateField1.empty() && start.LocateField1 != start.ReturnField
            ? start.LocateField1
            : start.ReturnField;
    // The new row stays unposted for the user to complete; ChooseCodePickerRow posts it. When the
    // table lacks the field the value is dropped.
    if (Field* target = rows.FindField(field)) target->SetAsString(start.ReturnValue);
    return;
  }
  // Two locate fields take precedence over the return value, and a miss does not fall back to it.
  if (!start.LocateField1.empty() && !start.LocateField2.empty()) {
    LocateQuietly(rows, start.LocateField1 + ";" + start.LocateField2,
                  {Variant(start.LocateValue1), Variant(start.LocateValue2)}, false);
    return;
  }
  if (start.ReturnValue.empty()) return;
  // The pair is tried first because the return value alone may stand in rows with another second
  // key. Both searches accept a beginning, so AB also finds AB12.
  if (start.GoodsTable && !start.SecondKeyField.empty() && !start.SecondKeyValue.empty()) {
    if (!LocateQuietly(rows, start.SecondKeyField + ";" + start.ReturnField,
                       {Variant(start.SecondKeyValue), Variant(start.ReturnValue)}, true))
      LocateQuietly(rows, start.ReturnField, {Variant(start.ReturnValue)}, true);
    return;
  }
  const Field* field = rows.FindField(start.ReturnField);
  if (!field) return;
  // Text fields accept a partial match, while numbers are parsed and compared whole. A value that
  // does not parse starts no search, and other field kinds leave the cursor alone.
  if (IsTextKind(field->DataType())) {
    LocateQuietly(rows, start.ReturnField, {Variant(start.ReturnValue)}, true);
  } else if (IsIntegerKind(field->DataType())) {
    std::int64_t value = 0;
    if (TryTextToInt(start.ReturnValue, value))
      LocateQuietly(rows, start.ReturnField, {Variant(value)}, false);
  } else if (IsFloatKind(field->DataType())) {
    double value = 0;
    if (TryTextToFloat(start.ReturnValue, value))
      LocateQuietly(rows, start.ReturnField, {Variant(value)}, false);
  }
}

CodePickerChoice ChooseCodePickerRow(DataSet& rows, const std::string& databaseName,
                                     const std::string& tableName, const CodePickerStart& start) {
  CodePickerChoice choice;
  // Stores a pending edit or new row before its values are read. An error from Post is not caught
  // here and reaches the caller.
  if (rows.State() != DataSetState::Browse) rows.Post();
  auto text = [&rows](const std::string& field) {
    Field* column = rows.FindField(field);
    return column && !rows.IsEmpty() ? column->AsString() : std::string();
  };
  // This way out leaves the key names, key values and content empty, so a caller in UpdateMode 1
  // can use only ReturnValue.
  if (start.UpdateMode == 1 && !start.LocateField1.empty() && start.ReturnField != start.LocateField1) {
    choice.ReturnValue = text(start.LocateField1);
    return choice;
  }
  if (AsciiUpper(tableName) == "DXADDDOC") choice.ChosenContent = text("Content");
  if (rows.FindField(start.ReturnField))
    choice.ReturnValue = text(start.ReturnField);
  else
    choice.Message = "資料庫 ["_b5 + tableName + "] 內沒有 ["_b5 + start.ReturnField + "] 欄位。"_b5;
  // The first ten fields, or fewer in a narrow table, stand in when the primary key cannot be
  // determined.
  std::vector<std::string> fallback;
  for (int i = 0; i < rows.FieldCount() && i < 10; ++i) fallback.push_back(rows.Fields(i).FieldName());
  int count = 0;
  try {
    GetPrimaryKeyOrDefault(databaseName, tableName, fallback, count, choice.KeyNames);
  } catch (const DbError&) {
    // Replaces whatever the failed call may have left in KeyNames by the first two fields; the
    // minimum keeps the range inside a table with fewer.
    choice.KeyNames.assign(fallback.begin(), fallback.begin() + std::min<std::size_t>(2, fallback.size()));
  }
  // Cut the names before reading the values, so that KeyNames and KeyValues stay the same length
  // and match by index.
  if (choice.KeyNames.size() > 10) choice.KeyNames.resize(10);
  for (const std::string& name : choice.KeyNames) choice.KeyValues.push_back(text(name));
  return choice;
}

}  // namespace vyr
