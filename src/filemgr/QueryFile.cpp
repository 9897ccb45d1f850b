/*
 * Moves registry rows between the live table and a query table, taking the data files along when
 * asked. MoveToQueryFile works in two passes: it first stores a copy of each eligible row in the
 * target and moves its file, then deletes from the source the rows whose copies were stored. In
 * yearly mode the target comes from Global.QueryFileTable, and the year in its name decides which
 * rows may go there. The remaining functions supply the pieces: making a missing table from a
 * model, copying fields by name and comparing folders.
 */
#include "filemgr/QueryFile.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Values of the source row kept for the second pass, when the dataset has moved on. Folder stays
// the old one even after the data file has gone elsewhere, since the delete searches by it.
struct RowKey {
  std::string Folder, Name, Operator, DeclNo;
};

// Accepts the prefix followed by exactly four digits, otherwise gives -1. FileBak_2024 builds 2,
// 20, 202, 2024; plain FileBak fails on its length.
int YearOfTable(const std::string& table) {
  const std::string prefix = "FileBak_";
  if (table.size() != prefix.size() + 4 || table.compare(0, prefix.size(), prefix) != 0) return -1;
  int year = 0;
  for (char c : table.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    year = year * 10 + (c - '0');
  }
  return year;
}

// A missing date gives 0, which matches no yearly table, as their years start at 2000.
int YearOfDate(TDateTime date) {
  if (date <= 0) return 0;
  return DecodeDate(date).Year;
}

// Moves the data file of a row into the target folder. Empty when done (or
// when both names are one folder); otherwise the reason.
std::string MoveDataFile(const std::string& from, const std::string& to, bool& skipped) {
  // Callers have to look at both results: a declined overwrite returns an empty string just as
  // success does, and only skipped tells them apart.
  skipped = false;
  std::error_code error;
  if (std::filesystem::exists(ToFsPath(to), error)) {
    // The file already lies where it should go, so the row can be stored without a move. Without
    // this test the user would be asked to replace the file with itself.
    if (IsSameFolderPlace(from, to)) return {};
    if (ShowMessageBox("檔案 ["_b5 + to + "] 已經存在，要覆蓋它嗎 ?"_b5, mtConfirmation, mbYes | mbNo) !=
        mrYes) {
      skipped = true;
      return {};
    }
  }
  const AtomicWriteResult moved = MoveFileAtomically(from, to);
  return moved.Ok ? std::string() : Utf8ToBig5(moved.Error);
}

}  // namespace

void CopyRowFields(DataSet& source, DataSet& target) {
  for (int i = 0; i < source.FieldCount(); ++i) {
    Field& from = source.Fields(i);
    const std::string& name = from.FieldName();
    // The length test keeps the start position from wrapping on short names; a column called just
    // Str is still copied.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "Str") == 0) continue;
    if (Field* to = target.FindField(name)) {
      try {
        to->SetValue(from.Value());
      } catch (const DbError&) {
      }
    }
  }
}

bool EnsureQueryFileTable(const std::string& name) {
  if (!IsValidIdentifier(name)) return false;
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (db->TableExists(name)) return true;
    // A query table has the registry's columns; the plain one is the model
    // of the yearly ones when it is there.
    TableDef def = db->Definition(db->TableExists("FileBak") ? "FileBak" : "FileMgr");
    // The definition still carries the model's name, and creating it unchanged would ask for a
    // table that already exists.
    def.Name = name;
    db->CreateTable(def);
    return db->TableExists(name);
  } catch (const DbError&) {
    return false;
  }
}

// The year is tested first, so a -1 from YearOfTable or a 0 from YearOfDate ends here without
// reaching the database.
bool EnsureFileBakYearTable(int year) {
  return year >= 2000 && EnsureQueryFileTable("FileBak_" + std::to_string(year));
}

bool IsSameFolderPlace(const std::string& path1, const std::string& path2) {
  std::error_code error;
  const auto file1 = ToFsPath(path1), file2 = ToFsPath(path2);
  if (!std::filesystem::exists(file1, error) || !std::filesystem::exists(file2, error)) return false;
  // Compares the parent folders by their identity on disk, so two different files in one folder
  // give true.
  const bool same = std::filesystem::equivalent(file1.parent_path(), file2.parent_path(), error);
  return !error && same;
}

QueryFileMoveResult MoveToQueryFile(DataSet& rows, const std::vector<std::string>& selected,
                                    const std::string& targetTable, int kind,
                                    const std::string& targetFolder) {
  QueryFileMoveResult result;
  std::string target = targetTable;
  int year = 0;
  auto db = FindDatabase(MainDatabaseName());
  // All three conditions must hold; otherwise the table passed in is used and no row is held back
  // for its year.
  const bool yearly = db->IsShared() && !Global.QueryFileInUse && Global.Settings.On("FileBakByYear");
  if (yearly) {
    // Changes the global itself, so later calls go on with the yearly table. During 2024 FileBak
    // becomes FileBak_2024, while a yearly name already set is kept.
    if (Global.QueryFileTable == "FileBak")
      Global.QueryFileTable = "FileBak_" + std::to_string(YearOfDate(Today()));
    target = Global.QueryFileTable;
    year = YearOfTable(target);
    if (year < 0 || !EnsureFileBakYearTable(year)) {
      result.Report = "找不到查詢年度檔 "_b5 + target;
      ShowMessageBox(result.Report, mtError, mbOK);
      return result;
    }
  }
  if (!IsValidIdentifier(target)) return result;
  if (target != "FileMgr" && !EnsureQueryFileTable(target)) {
    result.Report = "找不到查詢檔 "_b5 + target;
    ShowMessageBox(result.Report, mtError, mbOK);
    return result;
  }
  // The target decides the direction: rows going to FileMgr are deleted from the query table in
  // use, rows going anywhere else from FileMgr.
  const std::string source = target == "FileMgr" ? Global.QueryFileTable : "FileMgr";
  const std::string dateColumn =
      Global.Settings.Text("FileBakDate").empty() ? "CreateDate" : Global.Settings.Text("FileBakDate");

  std::vector<std::string> marks = selected;
  if (marks.empty() && !rows.IsEmpty()) marks.push_back(rows.GetBookmark());
  std::vector<RowKey> moved;
  Table into(target);
  into.Open();
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    if (yearly) {
      Field* date = rows.FindField(dateColumn);
      // For FileBak_2024 a row dated 2023 stays behind, and so does one with an empty date, which
      // counts as year 0. A listing without the date column holds back every row.
      if (!date || YearOfDate(date->IsNull() ? 0 : date->AsDateTime()) != year) {
        ++result.WrongYear;
        continue;
      }
    }
    RowKey key{rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString(),
               rows.FieldByName("OPName").AsString(), rows.FieldByName("AppNo").AsString()};
    const std::string dataFile = AddPathBackslash(key.Folder) + key.Name + ".DBD";
    if (!LocalFileExists(dataFile)) {
      ++result.MissingFile;
      continue;
    }
    const std::string folder = kind == 2 ? AddPathBackslash(targetFolder) : key.Folder;
    try {
      // A row with the same folder, name and operator is overwritten, so repeating a move does not
      // double it. The search uses the destination folder, not the old one.
      if (into.Locate("FilePath;FileName;OPName", {folder, key.Name, key.Operator}))
        into.Edit();
      else
        into.Append();
      CopyRowFields(rows, into);
      // Has to follow the copy, which has just brought in the old folder.
      into.FieldByName("FilePath").SetAsString(folder);
      if (kind == 2) {
        bool skipped = false;
        // The file is moved while the row is still unposted, so a failed or declined move can be
        // undone with Cancel and no stored row points to a place the file never reached.
        const std::string failure = MoveDataFile(dataFile, folder + key.Name + ".DBD", skipped);
        if (skipped || !failure.empty()) {
          into.Cancel();
          ++result.Failed;
          if (!failure.empty())
            ShowMessageBox("移至查詢檔時發生錯誤(CopyFle) !\r\n"_b5 + failure, mtInformation, mbOK);
          continue;
        }
      }
      into.Post();
      ++result.Moved;
      // Noted only after Post, so the delete pass touches no row whose copy was not stored.
      moved.push_back(key);
    } catch (const DbError& error) {
      // The error may come from Locate, before any edit began, and then there is nothing to
      // cancel.
      if (into.State() != DataSetState::Browse) into.Cancel();
      ++result.Failed;
      ShowMessageBox("移至查詢檔時發生錯誤(Global) !\r\n"_b5 + std::string(error.what()), mtInformation,
                     mbOK);
    }
  }
  into.Close();

  for (const RowKey& key : moved) {
    try {
      Query remove(MainDatabaseName());
      remove.SetSQL(
          "Delete From `" + source +
          "`\r\nWhere (`FilePath` = :FPath)\r\n And  (`FileName` = :FName)\r\n and  (`OPName` = :OName)");
      remove.ParamByName("FPath").SetAsString(key.Folder);
      remove.ParamByName("FName").SetAsString(key.Name);
      remove.ParamByName("OName").SetAsString(key.Operator);
      remove.ExecSQL();
      // The EDIBase path needs changing only when the data file itself went to another folder.
      if (kind != 2) continue;
      Query edi(MainDatabaseName());
      edi.SetSQL(
          "Update `EDIBase` Set `DBDFilePath` = :iPath\r\nWhere (`DeclNo` = :iDeclNo)\r\n And  "
          "(`DBDFileName` = "
          ":iName)");
      edi.ParamByName("iPath").SetAsString(AddPathBackslash(targetFolder));
      edi.ParamByName("iDeclNo").SetAsString(key.DeclNo);
      edi.ParamByName("iName").SetAsString(key.Name);
      edi.ExecSQL();
    } catch (const DbError&) {
    }
  }

  std::vector<std::string> lines;
  if (result.WrongYear > 0)
    lines.push_back("有 "_b5 + std::to_string(result.WrongYear) + " 筆資料因年度不符而沒有移動。"_b5);
  if (result.MissingFile > 0)
    lines.push_back("有 "_b5 + std::to_string(result.MissingFile) + " 筆資料因 DBD 不存在而沒有移動。"_b5);
  if (result.Failed > 0)
    lines.push_back("有 "_b5 + std::to_string(result.Failed) + " 筆資料因檔案無法移動而沒有移動。"_b5);
  lines.push_back(result.Moved == 0 ? "沒有移動任何資料。"_b5
                                    : "移動了 "_b5 + std::to_string(result.Moved) + " 筆資料。"_b5);
  // The line break goes before each line but the first, so the report neither starts nor ends with
  // one.
  for (const std::string& line : lines) result.Report += (result.Report.empty() ? "" : "\r\n") + line;
  ShowMessageBox(result.Report, mtInformation, mbOK);
  // The deletes ran through separate queries, so the listing is reopened to drop the moved rows.
  try {
    rows.Close();
    rows.Open();
  } catch (const DbError&) {
  }
  return result;
}

}  // namespace vyr
