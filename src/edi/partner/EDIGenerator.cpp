/*
 * Builds one EDI text file from the open data file by a conversion table, numbers it with a daily
 * and a running serial, and then starts its closing date and delivery. OpenEDIExportTables has to
 * succeed before GenerateEDIByTable, which gives an empty path otherwise; both work on one
 * program-wide set of tables that stays open for further files until it is closed or replaced.
 * During the walk, DatabaseRunData supplies header lines, body rows and lookups. Taking the
 * serials and writing the file form one transaction, while closing and delivery follow only after
 * it has ended well.
 */
#include "edi/partner/EDIGenerator.h"

#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/CounterRows.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/tables/PartnerEDITables.h"
#include "edi/partner/EDIDelivery.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The tables of a run, program-wide from OpenEDIExportTables to
// CloseEDIExportTables.
struct ExportTables {
  // Also the name the table's serials are counted under.
  std::string TableName;
  std::vector<TReadDataRec> Rows;
  // Null when the work folder's Entry could not be opened; the run then has no header lines.
  std::unique_ptr<Table> Entry;
};

// An empty optional means that no run is open.
std::optional<ExportTables>& OpenTables() {
  static std::optional<ExportTables> tables;
  return tables;
}

// Reads the open data file's work folder and the reference tables of the database.
class DatabaseRunData : public EDIRunData {
 public:
  // The table is borrowed from the open set, which must outlive this object.
  explicit DatabaseRunData(Table* entry) : entry_(entry) {}

  std::vector<std::string> HeaderLines(int entryNo) override {
    std::vector<std::string> lines;
    if (entry_ != nullptr && entry_->Active() && entryNo > 0) ReadEntryLines(*entry_, entryNo, lines, true);
    return lines;
  }

  bool BodyRows(const std::string& typeLetter, std::vector<EDIBodyRow>& rows) override {
    const std::string tableName = BodyTypeTableName(typeLetter);
    if (tableName.empty()) return false;
    // The role decides which column holds the item mark; without a column set for it, F1 is used.
    const char* role = typeLetter == "P" ? "PK00" : typeLetter == "S" ? "ST20" : "IV00";
    std::string markColumn = Global.Roles.BodyField(role);
    if (markColumn.empty()) markColumn = "F1";
    try {
      Table body(tableName, Global.WorkDataPath);
      body.SetOpenMode(OpenMode::ReadOnly);
      body.Open();
      // May be null: the marks are then empty and no row is skipped as a total.
      Field* mark = body.FindField(markColumn);
      for (body.First(); !body.Eof(); body.Next()) {
        EDIBodyRow row;
        row.Mark = mark != nullptr ? mark->AsString() : std::string();
        // Total and subtotal rows are never items.
        if (Trim(row.Mark) == "T" || Trim(row.Mark) == "S") continue;
        for (int i = 0; i < body.FieldCount(); ++i) {
          Field& field = body.Fields(i);
          // Names are stored in upper case, so a search in Values must use upper case too.
          row.Values[Big5UpperCase(field.FieldName())] = field.AsString();
        }
        rows.push_back(std::move(row));
      }
    } catch (const DbError&) {
      // Rows read before the error are dropped, so the walk sees an empty table and not part of
      // one. The result stays true because the letter did name a table.
      rows.clear();
    }
    return true;
  }

  // The table and both columns are checked against the database before the
  // row is searched: they come from the conversion table.
  EDILookupResult Lookup(const std::string& tableName, const std::string& keyField,
                         const std::string& resultField, const std::string& value) override {
    EDILookupResult result;
    try {
      std::shared_ptr<Database> db = FindDatabase("");
      // The name is tested as an identifier before the database is asked about it.
      if (!IsValidIdentifier(tableName) || !db->TableExists(tableName)) {
        result.TableMissing = true;
        return result;
      }
      const TableInfo& info = db->Describe(tableName);
      // With both columns missing, the key column is the one reported.
      for (const std::string* column : {&keyField, &resultField})
        if (info.FieldIndex(*column) < 0) {
          result.MissingColumn = *column;
          return result;
        }
      Table table(tableName);
      table.SetOpenMode(OpenMode::ReadOnly);
      table.Open();
      if (table.Locate(keyField, {Variant(value)})) {
        result.Found = true;
        result.Value = table.FieldByName(resultField).AsString();
      }
    } catch (const DbError&) {
      // Found may already be set when reading the value fails, so it is taken back. To the caller
      // a database error looks like a value that was not found.
      result.Found = false;
    }
    return result;
  }

 private:
  Table* entry_;
};

EDISerials ReadSerials(const std::string& database, const std::string& tableName, TDateTime today,
                       bool lock) {
  std::shared_ptr<Database> db = FindDatabase(database);
  EDISerials serials;
  // Both counters live in EDIWQSNo and differ only in CDate: the first pass reads today's row, the
  // second the row of the fixed date.
  for (const bool running : {false, true}) {
    Query read(database);
    read.SetSQL("Select `SNo` From `EDIWQSNo` Where `CDate` = :CDate and `DBName` = :DBName" +
                (lock ? db->GetDialect().ForUpdateClause() : std::string()));
    read.ParamByName("CDate").SetAsDate(running ? RunningSerialDate() : today);
    read.ParamByName("DBName").SetAsString(tableName);
    read.Open();
    // No row counts as 0, so a new day starts at 1; a stored 7 gives 8. Nothing is written back.
    const int stored = read.IsEmpty() ? 0 : static_cast<int>(read.FieldByName("SNo").AsInteger());
    (running ? serials.Running : serials.Daily) = stored + 1;
  }
  return serials;
}

// Marks the data file's registry row closed today; a failure leaves it as it was.
void SetClosingDate() {
  try {
    Query update;
    update.SetSQL(
        "Update `FileMgr` Set `OKDate` = :iOkDate Where Upper(`FilePath`) = :iFilePath and "
        "Upper(`FileName`) = :iFileName");
    std::string name = Global.OpenDataName;
    const std::size_t dot = name.find_last_of('.');
    // The row is searched by the name without its extension, so "ORDER7.DAT" looks for "ORDER7".
    // Both sides are compared in upper case.
    if (dot != std::string::npos) name.erase(dot);
    update.ParamByName("iOkDate").SetValue(SQLDateValue(Today()));
    update.ParamByName("iFilePath").SetAsString(Big5UpperCase(AddPathBackslash(Global.OpenDataFolder)));
    update.ParamByName("iFileName").SetAsString(Big5UpperCase(name));
    update.ExecSQL();
  } catch (const DbError&) {
  }
}

void AppendPemrakLog(const std::string& file) {
  const std::string log = AddPathBackslash(Global.BaseDatabasePath) + "Send2Pemrak.log";
  std::string text;
  // The log is written anew as a whole, so its old text must be read first or the earlier entries
  // would be lost.
  ReadWholeFile(log, text);
  text += FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss.zzz", Now()) + " " + file + " 已傳送至 FTP."_b5 + "\r\n";
  WriteFileAtomically(log, text);
}

// Thrown inside the serial transaction when the run finds a problem: the
// serials go back and no file stays.
struct RunAbandoned {};

}  // namespace

std::string EDIFileName(const std::string& folder, const std::string& timeStamp) {
  return AddPathBackslash(folder) + "EDI_FILE_" + timeStamp + ".TXT";
}

// No working day has the value 0, so this row cannot collide with a daily one.
TDateTime RunningSerialDate() { return 0; }

// A preview only: another run may take these numbers before the caller does.
EDISerials PeekEDISerials(const std::string& database, const std::string& tableName, TDateTime today) {
  return ReadSerials(database, tableName, today, false);
}

EDISerials TakeEDISerials(const std::string& database, const std::string& tableName, TDateTime today) {
  EDISerials serials;
  Database& db = *FindDatabase(database);
  // Both counters move in one transaction, so a failure on the second does not leave the first one
  // counted up. They are taken in a fixed order, daily before running.
  db.RunInTransaction(
      [&] {
        for (const bool running : {false, true}) {
          const CounterKey key = {
              {"CDate", ToParamValue(Variant::Date(running ? RunningSerialDate() : today))},
              {"DBName", DbValue::Text(Big5ToUtf8(tableName))}};
          (running ? serials.Running : serials.Daily) =
              static_cast<int>(TakeCounterRow(db, kEDISerialTable, "SNo", key));
        }
      },
      true);
  return serials;
}

bool OpenEDIExportTables(std::vector<std::string>& messages, const std::string& tableName) {
  // The former set goes first, so a failed opening leaves nothing open, and not the tables of an
  // earlier run.
  CloseEDIExportTables();
  ExportTables tables;
  tables.TableName = tableName;
  try {
    tables.Entry = std::make_unique<Table>("Entry", Global.WorkDataPath);
    tables.Entry->Open();
  } catch (const DbError&) {
    // A missing Entry does not stop the opening; HeaderLines copes with the null table.
    tables.Entry.reset();
  }
  try {
    // A bad name, a table that cannot be opened and an empty table all give false without a
    // message; only the serial table adds a line.
    if (!IsValidIdentifier(tableName)) return false;
    Table conversion(tableName);
    conversion.SetOpenMode(OpenMode::ReadOnly);
    conversion.Open();
    // The rows are copied, so the conversion table need not stay open during the run.
    tables.Rows = ReadConversionRows(conversion);
  } catch (const DbError&) {
    return false;
  }
  if (tables.Rows.empty()) return false;
  try {
    // Thrown to reach the handler below, so that a missing table and a failing database give the
    // same line.
    if (!FindDatabase("")->TableExists(kEDISerialTable))
      throw DbError(DbErrorKind::TableMissing, 0, kEDISerialTable);
  } catch (const DbError&) {
    messages.push_back("開啟 EDIWQSNo 資料庫失敗！ "_b5);
    return false;
  }
  // The set becomes visible to the generator only here, after all checks have passed.
  OpenTables() = std::move(tables);
  return true;
}

void CloseEDIExportTables() { OpenTables().reset(); }

std::string GenerateEDIByTable(std::vector<std::string>& messages, const EDIGenerateOptions& options) {
  // A caller's own finding stays, and so stops the file.
  if (!(messages.size() == 1 && messages[0] == "找不到 FTP 帳號！"_b5)) messages.clear();
  auto& tables = OpenTables();
  if (!tables) return {};
  DatabaseRunData data(tables->Entry.get());
  EDIValueOptions values;
  values.ChineseAllowed = options.ChineseAllowed;
  values.Partner = options.Partner;
  values.MessageFunction = options.MessageFunction;
  values.TimeStamp = options.TimeStamp;
  values.Moment = options.Moment;
  const std::string file = EDIFileName(options.OutputFolder, options.TimeStamp);
  // Tells the error handler that this attempt has already put a file on the disk.
  bool written = false;
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
  } catch (const DbError&) {
    messages.push_back("開啟 EDIWQSNo 資料庫失敗！ "_b5);
    return {};
  }
  // The serials are taken, the file written and the serials kept in one
  // transaction: a file that cannot be written gives its numbers back, and
  // two workstations never write the same number.
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Made anew for each attempt, so findings of a failed one do not pile up. It stands outside
    // the transaction because the handler for RunAbandoned reads its messages.
    EDIWalkResult walk;
    try {
      db->RunInTransaction([&] {
        const EDISerials serials = TakeEDISerials("", tables->TableName, Today());
        // The walk belongs inside the transaction since it is given the serials just taken; a
        // retry has to build the lines again with new numbers.
        walk = WalkConversionTable(tables->Rows, data, values, options.UpperCase, serials.Daily,
                                   serials.Running);
        // Leaving by an exception is what undoes the serials; a plain return would keep them.
        if (!walk.Messages.empty() || !messages.empty()) throw RunAbandoned{};
        std::error_code made;
        // An error here is not reported on its own; if the folder is unusable, the write below
        // fails and gives the message.
        std::filesystem::create_directories(ToFsPath(AddPathBackslash(options.OutputFolder)), made);
        std::string bytes;
        for (const std::string& line : walk.Lines) bytes += line + "\r\n";
        // The lines are Big5 up to this point and are written unconverted without this option.
        if (options.ChineseAllowed) bytes = Big5ToUtf8(bytes);
        const AtomicWriteResult result = WriteFileAtomically(file, bytes);
        if (!result.Ok) {
          walk.Messages.push_back("寫入檔案失敗 ! "_b5 + file + " " + result.Error);
          throw RunAbandoned{};
        }
        written = true;
        if (options.KeepBackup) {
          // The copy of "out/EDI_FILE_1.TXT" becomes "out/Backup/EDI_FILE_1.TXT", with the same
          // bytes. Its outcome does not affect the run.
          const std::string backup = AddPathBackslash(options.OutputFolder) + "Backup/";
          std::filesystem::create_directories(ToFsPath(backup), made);
          WriteFileAtomically(backup + file.substr(file.find_last_of('/') + 1), bytes);
        }
      });
      break;
    } catch (const RunAbandoned&) {
      messages.insert(messages.end(), walk.Messages.begin(), walk.Messages.end());
      return {};
    } catch (const DbError& error) {
      // The file exists but its serials were not kept, so it has to go: the next run would take
      // the same numbers.
      if (written) ForceDeleteFile(file);
      written = false;
      // Both kinds can come from another workstation working on the same counter rows, so a new
      // attempt may succeed.
      const bool retry =
          error.Kind() == DbErrorKind::KeyViolation || error.Kind() == DbErrorKind::RecordLocked;
      // Attempts 0 to 18 may be repeated; the twentieth falls through to the message, so the loop
      // does not run out silently.
      if (retry && attempt + 1 < 20) continue;
      messages.push_back("EDIWQSNo 序號更新失敗！ "_b5 + error.what());
      return {};
    }
  }
  if (!written) return {};
  // From here on the file and its serials stand: a failed closing date or delivery does not undo
  // them, and the path is still returned.
  if (options.SetClosingDate) SetClosingDate();
  if (!options.TransferAccount.empty()) {
    const std::string dataFile = AddPathBackslash(Global.OpenDataFolder) + Global.OpenDataName;
    const int code = DeliverEDIFile(messages, file, dataFile, ParseTransferAccount(options.TransferAccount));
    // Only a finished upload is logged; a delivery that just mails returns
    // kDeliveryNothingUploaded and leaves no entry.
    if (code == kDeliveryUploaded && options.Partner == "Pemrak") AppendPemrakLog(file);
  }
  return file;
}

}  // namespace vyr
