// The required fields of a form checked in every item: a required field
// left empty, and with the look-up check a value its reference table does
// not hold. The reference table and column come from the master form and
// are checked against the database before the query; the value is a bound
// parameter.
#include "editors/formula/sum/RequiredFields.h"

#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/LookupDefinition.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct RequiredField {
  std::string Name, Shown;
  std::string Database, Table, Column;  // the reference of the look-up check
};

// The required fields of the form, at most 300, with the reference of
// their look-up when asked for.
std::vector<RequiredField> ReadRequiredFields(DataSet* fieldDefs, int formNo, bool lookups) {
  std::vector<RequiredField> fields;
  Table cb24("CB24", Global.WorkMainPath);
  cb24.SetOpenMode(OpenMode::ReadOnly);
  cb24.Open();
  for (cb24.First(); !cb24.Eof() && fields.size() < 300; cb24.Next()) {
    if (cb24.FieldByName("FormNo").AsInteger() != formNo || !cb24.FieldByName("IsM").AsBoolean()) continue;
    RequiredField field;
    field.Name = "F" + std::to_string(cb24.FieldByName("FieldNo").AsInteger());
    field.Shown = Trim(cb24.FieldByName("FieldName").AsString());
    if (lookups && fieldDefs != nullptr) {
      const BodyLookupDefinition definition =
          LoadLookupDefinition(*fieldDefs, Trim(cb24.FieldByName("Type").AsString()), field.Name, {});
      if (definition.Defined()) {
        SplitLookupTablePlace(definition.Table, field.Database, field.Table);
        field.Column = definition.KeyField;
      }
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

// True when the reference table holds the value in its column. A table or
// column the database does not have throws: the check ends with the error.
bool ReferenceHolds(const RequiredField& field, const std::string& value) {
  const auto db = FindDatabase(field.Database);
  if (!db || !db->TableExists(field.Table)) ThrowDbError(DbErrorKind::TableMissing, field.Table);
  const TableInfo info = db->Describe(field.Table);
  const int column = info.FieldIndex(field.Column);
  if (column < 0) ThrowDbError(DbErrorKind::InvalidName, field.Table + "." + field.Column);
  Query query(field.Database);
  query.SetSQL("Select 1 From `" + info.Name + "` Where `" +
               info.Fields[static_cast<std::size_t>(column)].Name + "` = :Value");
  query.ParamByName("Value").SetAsString(value);
  query.Open();
  return !query.IsEmpty();
}

}  // namespace

bool CheckRequiredFields(BodyEditor& editor, std::vector<std::string>& problems, int fm46, int formNo) {
  if (!editor.ShowMessages) return true;
  const bool lookups = fm46 > 10;
  const std::vector<RequiredField> fields = ReadRequiredFields(editor.FieldDefs, formNo, lookups);
  if (fields.empty()) return true;
  DataSet& body = editor.DataTable();
  if (body.IsEmpty()) {
    problems.push_back("表身沒有資料。"_b5);
    return false;
  }
  const Field* itemField = body.FindField(Global.Roles.BodyField("IV00"));
  if (itemField == nullptr) return true;
  const std::string tariff = Global.Roles.BodyField("IV25");
  const std::string description = Global.Roles.BodyField("IV03");
  const bool tradeBody = editor.CurBodyType() == "X";
  const int row = body.RecNo();
  bool complete = true;
  BatchUpdate batch(editor);
  for (int r = 0; r < body.RecordCount(); ++r) {
    if (r % 10 == 9) editor.ShowProgress(r + 1, body.RecordCount());
    const std::string item = Trim(body.FieldTextAt(r, itemField->Index()));
    std::int64_t number = 0;
    if (!TryTextToInt(item, number) || number <= 0) continue;
    for (const RequiredField& field : fields) {
      const Field* column = body.FindField(field.Name);
      std::string value = column != nullptr ? Trim(body.FieldTextAt(r, column->Index())) : std::string();
      if (field.Name == tariff) value = StripCodePunctuation(value);
      if (value.empty()) {
        if (tradeBody && field.Name == description) continue;
        problems.push_back("表身第 "_b5 + item + " 項 ["_b5 + field.Shown + "] 必須要有資料。"_b5);
        complete = false;
      } else if (lookups && !field.Table.empty() && !field.Column.empty() && !ReferenceHolds(field, value)) {
        problems.push_back("表身第 "_b5 + item + " 項 ["_b5 + field.Shown + "] 的資料 ["_b5 + value +
                           "] 不存在。"_b5);
        complete = false;
      }
    }
  }
  editor.ShowProgress(0, 0);
  if (row > 0) body.SetRecNo(row);
  return complete;
}

void ReportRequiredFields(BodyEditor& editor, int fm46, int formNo) {
  std::vector<std::string> problems;
  const int digit = fm46 % 10;
  if (digit == 1 || digit == 3) CheckRequiredFields(editor, problems, fm46, formNo);
  if (digit == 2 || digit == 3) CheckRequiredEntryFields(problems, fm46, formNo);
  ShowRequiredFieldReport(problems);
}

void ShowRequiredFieldReport(const std::vector<std::string>& problems) {
  if (problems.size() > 10) {
    MemoViewer memo;
    memo.Title = LocalizeWording("有問題的必要欄位"_b5);
    memo.Lines = problems;
    memo.Width = 440;
    memo.Height = 540;
    ShowMemoViewer(memo);
  } else if (!problems.empty()) {
    std::string text;
    for (const std::string& line : problems) text += (text.empty() ? "" : "\r\n") + line;
    ShowMessageBox(text, mtInformation, mbOK);
  }
}

}  // namespace vyr
