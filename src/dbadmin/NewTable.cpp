/*
 * Turns the field rows typed into the new-table form into a real table. The text functions convert
 * typed cells to a type letter, a size and a key flag, CheckNewTableRows judges the finished rows,
 * ResolveNewTableName settles the place and asks before overwriting, and CreateNewTable builds the
 * definition and creates the table. CreateNewTable calls neither check itself, so rows and target
 * must have passed both before. Global.DatabaseMode decides how a typed name is read.
 */
#include "dbadmin/NewTable.h"

#include <array>
#include <exception>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/Wording.h"
#include "dbadmin/HubEntries.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct TypeInfo {
  const char* Letter;
  const char* Caption;  // UTF-8
  FieldKind Kind;
};

// Letter, caption and field kind are tied together here alone. A further type needs a larger array
// size, and also a case in NewFieldSizeForType if it carries a size, as other letters get 0 there.
constexpr std::array<TypeInfo, 7> kTypes = {{
    {"A", "字串", FieldKind::String},
    {"N", "實數", FieldKind::Float},
    {"I", "整數", FieldKind::Integer},
    {"M", "筆記", FieldKind::Memo},
    {"D", "日期", FieldKind::Date},
    {"T", "時間", FieldKind::Time},
    {"L", "是否", FieldKind::Boolean},
}};

const TypeInfo* FindType(const std::string& letter) {
  for (const TypeInfo& type : kTypes)
    if (letter == type.Letter) return &type;
  return nullptr;
}

void NewTableError(const std::string& text) { ShowMessageBox(text, mtError, mbOK); }

}  // namespace

TableDef NewTableWorkDefinition() {
  TableDef def;
  def.Name = "DBStruct";
  // The width of 25 matches the longest name CheckNewTableRows lets through.
  def.Field("SEQ", FieldKind::Integer, 0, true)
      .Field("FieldName", FieldKind::String, 25)
      .Field("Type", FieldKind::String, 1)
      .Field("Size", FieldKind::Integer)
      .Field("Key", FieldKind::Boolean)
      .PrimaryKey("SEQ");
  return def;
}

std::string NewFieldTypeFromText(const std::string& text) {
  const std::string typed = Trim(text);
  for (const TypeInfo& type : kTypes) {
    if (Big5UpperCase(typed) == type.Letter) return type.Letter;
    const std::string caption = Utf8ToBig5(type.Caption);
    // The caption is accepted both as written in the table and as LocalizeWording gives it, so
    // either wording can be typed.
    if (typed == caption || typed == LocalizeWording(caption)) return type.Letter;
  }
  return {};
}

std::string NewFieldTypeCaption(const std::string& letter) {
  const TypeInfo* type = FindType(letter);
  return LocalizeWording(Utf8ToBig5(type ? type->Caption : "不明"));
}

int NewFieldSizeForType(const std::string& letter, int size) {
  if (letter == "A") return size;
  if (letter == "M") return size > 0 ? size : 1;
  return 0;
}

bool NewFieldKeyFromText(const std::string& text) {
  const std::string typed = Big5UpperCase(Trim(text));
  return typed == LocalizeWording("是"_b5) || typed == "T" || typed == "TRUE";
}

std::string CheckNewTableRows(const std::vector<NewFieldRow>& rows, int& faultRow) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Set before the checks, so that each return below leaves it at the row at fault.
    faultRow = static_cast<int>(i);
    const NewFieldRow& row = rows[i];
    if (Trim(row.FieldName).empty()) return "欄位名稱不可為空白 !"_b5;
    // The length is counted in bytes and includes outer blanks, which only the emptiness test
    // trims away.
    if (row.FieldName.size() > 25) return "欄位名稱的長度不可大於 25 !"_b5;
    if (!FindType(row.Type)) return "資料型別錯誤 !"_b5;
    if (row.Type == "A" && (row.Size < 1 || row.Size > 255))
      return "字串型態的資料長度需在 1 至 255 之間 !"_b5;
    if (row.Type == "M" && (row.Size < 1 || row.Size > 240))
      return "筆記型態的資料長度需在 1 至 240 之間 !"_b5;
    // Tested before the general character check so that a Chinese name gets its own message.
    if (HasBig5Char(row.FieldName)) return "欄位名稱不可有中文字 !"_b5;
    // The name goes into the table's DDL: only the characters a column name
    // may hold.
    if (!IsSafeIdentifier(row.FieldName))
      return "欄位名稱 ["_b5 + row.FieldName + "] 含有不可使用的字元 !"_b5;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].FieldName == rows[j].FieldName || SameName(rows[i].FieldName, rows[j].FieldName)) {
        // The later row of the pair is the one reported: the same name in rows 0 and 3 gives 3.
        // Pairs are compared only after every row has passed by itself.
        faultRow = static_cast<int>(j);
        return "欄位名稱 ["_b5 + rows[i].FieldName + "] 重複 !"_b5;
      }
    }
  }
  faultRow = -1;
  return {};
}

TableDef NewTableDefinition(const std::string& tableName, const std::vector<NewFieldRow>& rows) {
  TableDef def;
  def.Name = tableName;
  std::string keys;
  bool inKey = true;
  for (const NewFieldRow& row : rows) {
    const TypeInfo* type = FindType(row.Type);
    def.Field(row.FieldName, type ? type->Kind : FieldKind::String, NewFieldSizeForType(row.Type, row.Size));
    // Once a row is not marked, inKey stays false. Rows A, B, C, D marked yes, yes, no, yes give
    // the key "A;B"; D is left out although it is marked.
    inKey = inKey && row.Key;
    if (inKey) AppendListItem(keys, row.FieldName, ";");
  }
  if (!keys.empty()) def.PrimaryKey(keys);
  return def;
}

std::string ServerTableNameOf(const std::string& typed) {
  // A Windows path typed by habit counts its backslashes as delimiters too.
  const std::string text = Trim(typed);
  const std::size_t slash = text.find_last_of("\\/");
  // "C:\Data\Goods.DB" gives "Goods".
  return RemoveFileExt(slash == std::string::npos ? text : text.substr(slash + 1));
}

bool ResolveNewTableName(const std::string& typed, NewTableTarget& target) {
  // Clears what an earlier call left, so DatabaseName stays empty, meaning the main database,
  // unless a branch below sets it.
  target = {};
  const std::string text = Trim(typed);
  if (text.empty()) {
    NewTableError("資料庫名稱要先輸入 !"_b5);
    return false;
  }
  if (Global.DatabaseMode == 1) {
    target.Table = ServerTableNameOf(text);
    target.CreatedName = target.Table;
  } else {
    std::string folder = FolderOfPath(text);
    if (folder.empty()) folder = Global.DatabasePath;
    if (!FolderExists(folder)) {
      NewTableError("["_b5 + folder + "] 資料夾不存在 !"_b5);
      return false;
    }
    std::string fileName;
    if (!CheckFileExt(NameOfPath(text), "DB", fileName, true)) return false;
    target.Table = BaseTableName(fileName);
    target.CreatedName = AddPathBackslash(folder) + fileName;
    // Only a folder other than the configured one is named. For "Goods" without a folder,
    // DatabaseName stays empty while CreatedName still holds the full path.
    if (HubFolderKey(folder) != HubFolderKey(Global.DatabasePath))
      target.DatabaseName = AddPathBackslash(folder);
  }
  // The name goes into the table's DDL: only the characters a table name may
  // hold.
  if (!IsSafeIdentifier(target.Table)) {
    NewTableError("資料庫名稱 ["_b5 + target.Table + "] 含有不可使用的字元 !"_b5);
    return false;
  }
  try {
    target.Exists = FindDatabase(target.DatabaseName)->TableExists(target.Table);
  } catch (const std::exception&) {
    // A database that cannot be reached counts as not holding the table, so no overwrite question
    // is asked; CreateNewTable shows its own message if creation fails.
    target.Exists = false;
  }
  // Any answer but Yes returns false without an error message, and Exists stays true.
  if (target.Exists && ShowMessageBox("資料庫已經存在 !\r\n\r\n是否要覆寫此資料庫 ?"_b5, mtConfirmation,
                                      mbYes | mbNo) != mrYes)
    return false;
  return true;
}

bool CreateNewTable(const NewTableTarget& target, const std::vector<NewFieldRow>& rows) {
  try {
    const std::shared_ptr<Database> db = FindDatabase(target.DatabaseName);
    // The definition is built inside the try, so a failure there, in reaching the database or in
    // creating the table ends in the same message.
    CreateCheckedTable(*db, NewTableDefinition(target.Table, rows));
    return true;
  } catch (const std::exception&) {
    NewTableError("資料庫沒有建立成功 !"_b5);
    return false;
  }
}

}  // namespace vyr
