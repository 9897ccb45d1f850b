/*
 * Builds the empty tables of a work folder from the master form's CB22 and, when that fails in the
 * main work folder, moves the whole working set to a new folder. MakeWorkTables resets state of
 * the open file and hands over to BuildWorkTables, which tries BuildTablesIn once and then may
 * fall back to MoveMainWorkingSet, where the same build runs on one candidate folder after
 * another. Within a build the order matters: shared tables are closed first, and an old table is
 * removed before its successor is created. Exceptions from the table engine end here as a false
 * result.
 */
#include "formats/datafile/WorkTables.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;
namespace fs = std::filesystem;

namespace {

// The twenty columns of CB22D, as they stand in the master form's CB22 too.
const char* const kCB22DColumns[] = {"Type",       "FieldNo",      "FieldName",      "FieldLength",
                                     "UnitLength", "UnitPosition", "DefaultUnit",    "Decimal",
                                     "Attribute",  "SumMode",      "LogicCheckMode", "Hide",
                                     "SubTotal",   "SumLine",      "UseDOZ",         "SuspendFormular",
                                     "EnterCopy",  "ExitCopy",     "AutoEditMode",   "KeepBackUnit"};

// Whether a file can be written into the folder: 64 lines of 512 "*".
bool FolderTakesAFile(const std::string& folder) {
  const fs::path probe = ToFsPath(AddPathBackslash(folder) + "Test.~DBD");
  bool ok;
  {
    // The block ends the stream's life, and so closes the file, before the probe is removed. The
    // 64 lines of 514 bytes make 32,896 bytes, flushed before the state is read so that a write
    // still held in the buffer can fail in time to count.
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    const std::string line = std::string(512, '*') + "\r\n";
    for (int i = 0; i < 64 && out; ++i) out << line;
    out.flush();
    ok = static_cast<bool>(out);
  }
  std::error_code ignored;
  fs::remove(probe, ignored);
  return ok;
}

// Warns that a table could not be created, telling whether the folder takes
// a file at all, and the engine's text.
void TellCreateFailure(const std::string& folder, const std::string& tableName, const std::string& error) {
  std::string message = "DBD 資料庫："_b5 + folder + "\r\n" + "建立 "_b5 + tableName + ".DB 時失敗 !"_b5;
  if (!FolderTakesAFile(folder)) message += "\r\n" + "無法寫入資料至 "_b5 + folder + "。"_b5;
  ShowMessageBox(message + "\r\n" + error, mtWarning, mbOK);
}

// Turns an exception of the engine into a warning and false, which lets BuildTablesIn chain it
// behind RemoveWorkTable with a plain "or".
bool CreateWorkTable(const std::string& folder, const TableDef& def) {
  try {
    Table table(def.Name, folder);
    table.Definition = def;
    table.CreateTable();
    return true;
  } catch (const std::exception& error) {
    TellCreateFailure(folder, def.Name, error.what());
    return false;
  }
}

// Copies each CB22 row into the new, empty CB22D by column name. A column that this CB22 lacks is
// left unset in the appended row. Nothing is caught here: an exception ends the build in
// BuildTablesIn.
void CopyFieldDefinitions(Table& cb22, const std::string& folder) {
  Table cb22d("CB22D", folder);
  cb22d.SetOpenMode(OpenMode::Exclusive);
  cb22d.Open();
  for (cb22.First(); !cb22.Eof(); cb22.Next()) {
    cb22d.Append();
    for (const char* column : kCB22DColumns) {
      if (Field* source = cb22.FindField(column)) cb22d.FieldByName(column).SetValue(source->Value());
    }
    cb22d.Post();
  }
  cb22d.Close();
}

struct BodyPlan {
  int Kind;
  // Selects the CB22 rows whose Type column equals this letter; Kind then decides which columns
  // follow the ones made from those rows.
  char Type;
  const char* Name;
};
const BodyPlan kBodyPlans[] = {{kBodyWithItemColumns, 'I', "Item"},
                               {kBodyWithFA, 'P', "Packing"},
                               {kBodyWithFA, 'S', "Statis"},
                               {kBodyPlain, 'X', "eTrade"},
                               {kBodyPlain, 'T', "Body"}};

// A false result leaves the tables made so far in the folder. That does no harm to a later build
// in the same place, because each table is removed again before it is created.
bool BuildTablesIn(const std::string& folder, const std::string& masterFolder, bool headerOnly,
                   bool noBodies) {
  try {
    // The editors share the tables of the main work folder, so these are closed before the
    // removals below.
    if (IsMainWorkFolder(folder)) CloseSharedTables();
    Table cb22("CB22", masterFolder);
    cb22.SetOpenMode(OpenMode::Exclusive);
    cb22.Open();

    if (!RemoveWorkTable(folder, "CB22D") || !CreateWorkTable(folder, CB22DDefinition())) return false;
    if (!headerOnly) CopyFieldDefinitions(cb22, folder);
    // An Entry table that stays behind would have the file's rows added to
    // its old ones, so failing to remove it fails the build as well.
    if (!RemoveWorkTable(folder, "Entry") || !CreateWorkTable(folder, EntryDefinition())) return false;

    if (!headerOnly && !noBodies) {
      for (const BodyPlan& plan : kBodyPlans) {
        // A table that cannot be removed fails the build without a word, as
        // CB22D and Entry do; only a failed creation is told.
        if (!RemoveWorkTable(folder, plan.Name)) return false;
        std::string error;
        if (!CreateBodyTable(cb22, folder, plan.Kind, plan.Type, plan.Name, error)) {
          TellCreateFailure(folder, plan.Name, error);
          return false;
        }
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Moves the main working set to the first DataExt folder where it can be built.
bool MoveMainWorkingSet(const std::string& masterFolder, bool headerOnly, bool noBodies) {
  // WorkDataPath changes before each attempt, so the old value is kept both as the source of the
  // files copied below and to be restored when all 99 attempts fail.
  const std::string previous = Global.WorkDataPath;
  for (int i = 1; i <= 99; ++i) {
    // Numbers below 10 get a leading zero: 7 gives DataExt07, 12 gives DataExt12.
    const std::string folder = AddPathBackslash(Global.WorkRootPath) + "DataExt" + (i < 10 ? "0" : "") +
                               std::to_string(i) + kPathDelim;
    std::error_code error;
    // A folder that exists is passed over, also one left behind by an earlier failed attempt, so a
    // build here starts in a folder made for it.
    if (fs::exists(ToFsPath(folder), error)) continue;
    fs::create_directories(ToFsPath(folder), error);
    if (error) continue;
    // Set before the build because IsMainWorkFolder compares with this path; BuildTablesIn then
    // treats the new folder as the main one and closes the shared tables.
    Global.WorkDataPath = folder;
    if (!BuildTablesIn(folder, masterFolder, headerOnly, noBodies)) continue;
    Global.WorkFileSlots[0].WorkFolder = folder;
    // Slot 0 works in the new folder itself, and DataX is only a subfolder copied along with it.
    // Slots 1 to 10 move into Data1 to Data10.
    for (int slot = 0; slot <= 10; ++slot) {
      const std::string name = slot == 0 ? std::string("DataX") : "Data" + std::to_string(slot);
      const std::string target = folder + name + kPathDelim;
      if (fs::exists(ToFsPath(target), error))
        ClearWorkFolder(target);
      else
        fs::create_directories(ToFsPath(target), error);
      if (slot > 0) Global.WorkFileSlots[static_cast<std::size_t>(slot)].WorkFolder = target;
      // Takes over the files of the same subfolder in the previous work folder; the tables of the
      // main set are not copied, as they have just been built afresh.
      CopyFilesOfFolder(AddPathBackslash(previous) + name + kPathDelim, target);
    }
    return true;
  }
  Global.WorkDataPath = previous;
  ShowMessageBox("工作的暫時資料庫沒有建立成功 !\r\n請先離開系統後再重新進入。"_b5, mtWarning, mbOK);
  return false;
}

}  // namespace

// The columns must match kCB22DColumns by name, since CopyFieldDefinitions looks up each name of
// that list in the table made from this definition.
TableDef CB22DDefinition() {
  TableDef def;
  def.Name = "CB22D";
  def.Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::SmallInt)
      .Field("FieldName", FieldKind::String, 40)
      .Field("FieldLength", FieldKind::SmallInt)
      .Field("UnitLength", FieldKind::SmallInt)
      .Field("UnitPosition", FieldKind::String, 1)
      .Field("DefaultUnit", FieldKind::String, 8)
      .Field("Decimal", FieldKind::SmallInt)
      .Field("Attribute", FieldKind::String, 1)
      .Field("SumMode", FieldKind::String, 1)
      .Field("LogicCheckMode", FieldKind::String, 5);
  for (const char* flag : {"Hide", "SubTotal", "SumLine", "UseDOZ", "SuspendFormular", "EnterCopy",
                           "ExitCopy", "AutoEditMode", "KeepBackUnit"})
    def.Field(flag, FieldKind::Boolean);
  def.PrimaryKey("Type;FieldNo");
  return def;
}

TableDef EntryDefinition() {
  TableDef def;
  def.Name = "Entry";
  def.Field("EntryNo", FieldKind::Integer)
      .Field("Data", FieldKind::Memo)
      .Field("InputWidth", FieldKind::SmallInt)
      .Field("InputHeight", FieldKind::SmallInt)
      .PrimaryKey("EntryNo");
  return def;
}

bool RemoveWorkTable(const std::string& folder, const std::string& tableName) {
  try {
    Table table(tableName, folder);
    if (!table.Exists()) return true;
    // Only a DbError leads on to emptying the table; another kind of exception reaches the outer
    // handler and gives false at once.
    try {
      table.DeleteTable();
      return true;
    } catch (const DbError&) {
    }
    table.Open();
    // Goes back to the first row after each deletion until none is left. A deletion that throws
    // leaves the loop through the outer handler, so a row that cannot be deleted does not keep it
    // running.
    while (!table.IsEmpty()) {
      table.First();
      table.Delete();
    }
    table.Close();
    table.DeleteTable();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool CreateBodyTable(Table& fieldDefs, const std::string& folder, int kind, char typeLetter,
                     const std::string& tableName, std::string& error) {
  try {
    if (!RemoveWorkTable(folder, tableName)) {
      error = tableName + ".DB cannot be removed";
      return false;
    }
    TableDef def;
    def.Name = tableName;
    const std::string type(1, typeLetter);
    // Rewinds first, because BuildTablesIn passes the same open CB22 for all five tables and each
    // pass ends at the last row. With typeLetter 'I', a row of Type I, FieldNo 19 and FieldLength
    // 12 gives the text column F19 of 12 bytes.
    for (fieldDefs.First(); !fieldDefs.Eof(); fieldDefs.Next()) {
      if (fieldDefs.FieldByName("Type").AsString() != type) continue;
      def.Field("F" + std::to_string(fieldDefs.FieldByName("FieldNo").AsInteger()), FieldKind::String,
                static_cast<int>(fieldDefs.FieldByName("FieldLength").AsInteger()));
    }
    // Tested before the housekeeping columns are added, since F999 or FA would already make the
    // list look filled.
    if (def.Fields.empty()) def.Field("F1", FieldKind::String, 4);
    if (kind == kBodyWithItemColumns) def.Field("F999", FieldKind::String, 5);
    if (kind == kBodyWithItemColumns || kind == kBodyWithFA) def.Field("FA", FieldKind::Boolean);
    if (kind == kBodyWithDesMemo) def.Field("DesMemo", FieldKind::Memo);
    Table table(tableName, folder);
    table.Definition = def;
    table.CreateTable();
    return true;
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
}

// Compares the path texts after AddPathBackslash has treated both alike. An empty folder is not
// the main one, even while WorkDataPath is empty too.
bool IsMainWorkFolder(const std::string& folder) {
  return !folder.empty() && AddPathBackslash(folder) == AddPathBackslash(Global.WorkDataPath);
}

// BuildTablesIn leaves WorkDataPath alone, so the check after a failure still applies to the
// folder asked for. After true, the main set may stand in another folder than the one passed in;
// Global.WorkDataPath then names it.
bool BuildWorkTables(const std::string& folder, const std::string& masterFolder, bool headerOnly,
                     bool noBodies) {
  if (BuildTablesIn(folder, masterFolder, headerOnly, noBodies)) return true;
  if (!IsMainWorkFolder(folder)) return false;
  return MoveMainWorkingSet(masterFolder, headerOnly, noBodies);
}

bool MakeWorkTables(const std::string& folder, bool headerOnly, bool noBodies) {
  // A new file in the open file's folder is not read-only; the tables of a
  // tool or a secondary file leave the open file's mark alone.
  if (AddPathBackslash(folder) == AddPathBackslash(Global.WorkDataPath)) Global.DataFileReadOnly = false;
  // The masks are cleared for any folder, unlike the read-only mark, and before the build, so they
  // stay empty even when it fails.
  for (std::string* jumper : {&Global.ItemJumper, &Global.PakgJumper, &Global.StatJumper, &Global.PK13Jumper,
                              &Global.PK15Jumper, &Global.PK16Jumper})
    jumper->clear();
  return BuildWorkTables(folder, Global.WorkMainPath, headerOnly, noBodies);
}

}  // namespace vyr::datafile
