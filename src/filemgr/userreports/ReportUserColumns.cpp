/*
 * Turns the user columns of FileXRep into an editable list and brings the table in line with the
 * edited list. LoadUserColumns gives each non-fixed field as a name, a type letter and a size;
 * SetUserColumnType and UserColumnTypeWord translate between the letters and the words shown for
 * them. RebuildFileXRep runs CheckUserColumns before it touches the table, then drops and changes
 * existing columns, adds new ones, adds missing catalogue fields of FileMgr, and last marks the
 * rows for filling. ColumnLetter and UserColumnDef are the two directions of one mapping and have
 * to change together.
 */
#include "filemgr/userreports/ReportUserColumns.h"

#include "common/db/TableRoutines.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/ReportFieldLists.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

struct TypeWord {
  const char* Letter;
  const char* Word;
};
// Kept as UTF-8 and turned into Big5 and localized at each use. UserColumnTypeWord and
// SetUserColumnType convert the same way, so a word that was shown is recognised when it comes
// back.
constexpr TypeWord kTypeWords[] = {{"A", "字串"}, {"N", "實數"}, {"I", "整數"}, {"D", "日期"}, {"M", "筆記"}};

// Kinds that none of the tests names end as text, "A".
std::string ColumnLetter(FieldKind kind) {
  if (IsIntegerKind(kind)) return "I";
  if (IsFloatKind(kind)) return "N";
  if (IsDateKind(kind)) return "D";
  if (kind == FieldKind::Memo) return "M";
  return "A";
}

// Only the last branch takes the size, so the 1 that a memo row carries never gets into a column
// definition.
FieldDef UserColumnDef(const UserColumnRow& row) {
  FieldDef def;
  def.Name = row.Name;
  if (row.Type == "N")
    def.Kind = FieldKind::Float;
  else if (row.Type == "I")
    def.Kind = FieldKind::Integer;
  else if (row.Type == "D")
    def.Kind = FieldKind::Date;
  else if (row.Type == "M")
    def.Kind = FieldKind::Memo;
  else
    def.Size = row.Size;
  return def;
}

// Letters, digits and the underscore, beginning with a letter: the only names
// that reach a CREATE or ALTER statement.
bool IsPlainColumnName(const std::string& name) {
  // The ranges are written out instead of using the locale's letter tests, so the bytes of a Big5
  // character fail here whatever the locale.
  if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// The cast is needed because char may be signed: a Big5 lead byte would then be negative and never
// reach 128.
bool HasNonAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 128) return true;
  return false;
}

// A header (E) or line-item (I) field of the data file: the rows must be
// filled from their data files again.
bool IsDataFileColumn(const std::string& name) {
  std::string prefix, suffix;
  double number = 0;
  // Only the prefix decides; the number and the suffix are split off but not looked at.
  return SplitNumberText(name, prefix, number, suffix, true) &&
         (prefix == "E" || prefix == "I" || prefix == "e" || prefix == "i");
}

// One line for each count above zero, in the order added, changed, removed. Added 2 and Removed 1
// give "增加 2 個欄位。" and "刪除 1 個欄位。", each ended by a line break; three zeros give the text for no
// change.
std::string RebuildMessage(const UserColumnRebuild& result) {
  std::string message;
  const std::pair<int, const char*> counts[] = {
      {result.Added, "增加 "}, {result.Changed, "更改 "}, {result.Removed, "刪除 "}};
  for (const auto& [count, word] : counts)
    if (count > 0) message += Utf8ToBig5(word) + std::to_string(count) + " 個欄位。"_b5 + "\r\n";
  return message.empty() ? "沒有改變資料結構。"_b5 : message;
}

}  // namespace

// A missing table and a database error both give an empty list, which RebuildFileXRep takes as
// nothing to do and not as an order to drop every column.
std::vector<UserColumnRow> LoadUserColumns() {
  std::vector<UserColumnRow> rows;
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    if (!db->TableExists("FileXRep")) return rows;
    for (const FieldDef& field : db->Describe("FileXRep").Fields) {
      if (IsFixedReportColumn(field.Name)) continue;
      UserColumnRow row{field.Name, ColumnLetter(field.Kind), 0};
      if (row.Type == "A") row.Size = field.Size;
      // CheckUserColumns refuses a memo size below 1, so a loaded memo needs this to pass the
      // check unedited.
      if (row.Type == "M") row.Size = 1;
      rows.push_back(row);
    }
  } catch (const DbError&) {
  }
  return rows;
}

std::string UserColumnTypeWord(const std::string& letter) {
  for (const TypeWord& type : kTypeWords)
    if (letter == type.Letter) return LocalizeWording(Utf8ToBig5(type.Word));
  return LocalizeWording("不明"_b5);
}

void SetUserColumnType(UserColumnRow& row, const std::string& typed) {
  // Cleared first, so that text matching no word and no letter leaves the type empty;
  // CheckUserColumns then reports the row as a type error.
  row.Type.clear();
  for (const TypeWord& type : kTypeWords)
    if (typed == LocalizeWording(Utf8ToBig5(type.Word)) || Big5SameText(typed, type.Letter))
      row.Type = type.Letter;
  if (row.Type == "M" && row.Size <= 0) row.Size = 1;
  // An empty type loses its size too. Text keeps whatever it has, even 0, which is left for
  // CheckUserColumns to report.
  if (row.Type != "A" && row.Type != "M") row.Size = 0;
}

UserColumnProblem CheckUserColumns(const std::vector<UserColumnRow>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UserColumnRow& row = rows[i];
    std::string message;
    // The first failing test gives the row's message, so the order matters: non-ASCII names get
    // their own message before the general name rule. Lengths count bytes. The type's length is
    // tested as well because find alone would accept an empty type, or "AN" as a part of "ANIDM".
    if (row.Name.empty())
      message = "欄位名稱不可為空白 !"_b5;
    else if (row.Name.size() > 25)
      message = "欄位名稱的長度不可大於 25 !"_b5;
    else if (row.Type.size() != 1 || std::string("ANIDM").find(row.Type) == std::string::npos)
      message = "資料型別錯誤 !"_b5;
    else if (row.Type == "A" && (row.Size < 1 || row.Size > 255))
      message = "字串型態的資料長度需在 1 至 255 之間 !"_b5;
    else if (row.Type == "M" && (row.Size < 1 || row.Size > 240))
      message = "字串型態的資料長度需在 1 至 240 之間 !"_b5;
    else if (HasNonAscii(row.Name))
      message = "欄位名稱不可有中文字 !"_b5;
    else if (!IsPlainColumnName(row.Name))
      message = "欄位名稱 ["_b5 + row.Name + "] 只可用英文字母、數字及底線，並以英文字母開頭 !"_b5;
    if (!message.empty()) return {static_cast<int>(i), message};
  }
  // A second pass, so clashes between names are looked for only once each row is well formed. A
  // duplicate is reported at the earlier of the two rows.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (IsFixedReportColumn(rows[i].Name))
      return {static_cast<int>(i), "欄位名稱 ["_b5 + rows[i].Name + "] 和預設的欄位重複 !"_b5};
    // The engines take E100 and e100 for one column.
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (Big5SameText(rows[i].Name, rows[j].Name))
        return {static_cast<int>(i), "欄位名稱 ["_b5 + rows[i].Name + "] 重複 !"_b5};
  }
  return {};
}

UserColumnRebuild RebuildFileXRep(const std::vector<UserColumnRow>& rows) {
  UserColumnRebuild result;
  if (rows.empty()) {
    result.Done = true;
    result.Message = RebuildMessage(result);
    return result;
  }
  result.Problem = CheckUserColumns(rows);
  // Row is the index from 0 of the bad row, so 0 is a problem too and only -1 lets the rebuild go
  // on.
  if (result.Problem.Row >= 0) return result;
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    if (!db->TableExists("FileXRep")) db->CreateTable(*TableCatalogue().Find("FileXRep"));
    // A list of its own, not a view of the schema: userColumns points into it and present_in
    // searches it while the table is being changed below.
    const std::vector<FieldDef> present = db->Describe("FileXRep").Fields;
    std::vector<const FieldDef*> userColumns;
    for (const FieldDef& field : present)
      if (!IsFixedReportColumn(field.Name)) userColumns.push_back(&field);
    for (const FieldDef* column : userColumns) {
      const UserColumnRow* row = nullptr;
      // At most one row can match, since CheckUserColumns refused names that differ only in case.
      for (const UserColumnRow& candidate : rows)
        if (Big5SameText(candidate.Name, column->Name)) row = &candidate;
      if (row == nullptr) {
        // Outside the inner try blocks: a failed drop ends the whole rebuild with Error set, while
        // a failed change or addition below is just not counted.
        db->DropColumn("FileXRep", column->Name);
        ++result.Removed;
        continue;
      }
      const std::string letter = ColumnLetter(column->Kind);
      // A memo has no size on either engine: only its type counts.
      if (letter == row->Type && (letter != "A" || column->Size == row->Size)) continue;
      FieldDef def = UserColumnDef(*row);
      // The row may spell the name in another case, e100 for E100; the change has to name the
      // column as the table has it.
      def.Name = column->Name;
      try {
        db->ModifyColumn("FileXRep", def);
        ++result.Changed;
      } catch (const DbError&) {
        // Not counted: the column stays as it was.
      }
    }
    const auto present_in = [&](const std::string& name) {
      for (const FieldDef& field : present)
        if (Big5SameText(field.Name, name)) return true;
      return false;
    };
    for (const UserColumnRow& row : rows) {
      if (present_in(row.Name)) continue;
      try {
        db->AddColumns("FileXRep", {UserColumnDef(row)});
        ++result.Added;
        // A column with another prefix has nothing to be read from the data files, so adding it
        // alone does not mark the rows.
        if (IsDataFileColumn(row.Name)) result.Refill = true;
      } catch (const DbError&) {
      }
    }
    for (const FieldDef& field : db->Describe("FileMgr").Fields) {
      if (present_in(field.Name) || !IsCatalogueField(field.Name) || Big5SameText(field.Name, "Times") ||
          Big5SameText(field.Name, "ToDoList"))
        continue;
      try {
        db->AddColumns("FileXRep", {field});
        ++result.Added;
        result.Refill = true;
      } catch (const DbError&) {
      }
    }
    if (result.Refill) {
      Query update(MainDatabaseName());
      // No Where: every row is marked, once, after all columns have been added.
      update.SetSQL("Update `FileXRep` Set `LastTime` = Null");
      update.ExecSQL();
    }
    db->ForgetSchema();
  } catch (const DbError& error) {
    // Done stays false, but the counts reached before the error remain in the result.
    result.Error = error.what();
    return result;
  }
  result.Done = true;
  result.Message = RebuildMessage(result);
  return result;
}

}  // namespace vyr
