/*
 * Exports database tables to backup files, one JSON file per table, laid out line by line so that
 * BackupFileReader can read them back. ExportTables lists the tables and hands those the filter
 * lets through to ExportTable, which sends a header, the index and column sections and then the
 * rows through a BackupFileOutput. SourceKind travels down from the two public functions and picks
 * type names, statements and empty values for the local or the server database. Line breaks and
 * member order are part of the format, because the reader finds its place by them.
 */
#include "shell/backup/BackupFileWriter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "formats/tablenames/TableNames.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/BackupColumnTypes.h"
#include "shell/backup/BackupJsonText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

enum class SourceKind { Local, Server };

// A threshold, not a limit: Write flushes when the buffer has already reached it, before adding
// the next piece. A buffer of 32767 bytes still takes a whole further piece; one of 32768 is
// written out first.
constexpr std::size_t kBlockSize = 32768;
// Counts the waits, not the reads: WriteRows gives up when attempt exceeds this number, so a row
// that keeps failing is read 11 times with ten waits between.
constexpr int kRowReadAttempts = 10;

// One backup file being written: pieces of Big5 text go out as UTF-8 lines
// in blocks of about 32 KB, into a temporary file that takes the file's name
// only when the table was written whole.
class BackupFileOutput {
 public:
  // Binary mode keeps the "\r\n" line ends as built; text mode on Windows would expand the "\n"
  // once more.
  explicit BackupFileOutput(std::string path) : path_(std::move(path)), temporary_(path_ + ".part") {
    out_.open(ToFsPath(temporary_), std::ios::binary | std::ios::trunc);
  }
  // A stream still open here means neither Finish nor Abandon was reached, for instance because an
  // exception other than DbError passed through ExportTable; the partial file is then removed.
  ~BackupFileOutput() {
    if (out_.is_open()) Abandon();
  }
  bool IsOpen() const { return out_.is_open(); }

  // A piece may hold several lines, as the index and column sections do; just the last line end is
  // added when it is lacking.
  void Write(std::string_view piece) {
    std::string line = Big5ToUtf8(piece);
    if (!line.ends_with("\r\n")) line += "\r\n";
    if (buffer_.size() >= kBlockSize) Flush();
    buffer_ += line;
  }
  // The blanks go before the first line of the piece alone, so multi-line sections bring their own
  // indentation and go through Write.
  void WriteAt(int blanks, std::string_view piece) { Write(std::string(blanks, ' ') + std::string(piece)); }

  bool Finish() {
    Flush();
    out_.close();
    // A failed write leaves its error state in the stream and a failed close adds its own, so one
    // test after closing covers the blocks written earlier too.
    if (!out_) {
      Abandon();
      return false;
    }
    std::error_code error;
    std::filesystem::rename(ToFsPath(temporary_), ToFsPath(path_), error);
    return !error;
  }
  // Closes first, since Windows can refuse to remove an open file. The error code keeps a failed
  // removal from throwing, which matters when the destructor calls this.
  void Abandon() {
    out_.close();
    std::error_code error;
    std::filesystem::remove(ToFsPath(temporary_), error);
  }

 private:
  void Flush() {
    if (!buffer_.empty()) out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  // temporary_ must stay declared after path_: the constructor builds it from path_, and members
  // are initialised in declaration order.
  std::string path_, temporary_, buffer_;
  std::ofstream out_;
};

std::string JsonQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
// The value goes in as given, so the caller quotes and escapes it. Pass false for more on the last
// member of an object, which takes no comma.
std::string Member(std::string_view key, std::string_view value, bool more = true) {
  return JsonQuoted(key) + ": " + std::string(value) + (more ? "," : "");
}
std::string Backquoted(std::string_view name) { return "`" + std::string(name) + "`"; }
// A table or column of the local table statement, already escaped: A.\"Kind\".
std::string JsonLocalName(std::string_view name) { return "A.\\\"" + std::string(name) + "\\\""; }

// The spell function puts the quotes round one name: A and B with JsonQuoted give "A","B", a form
// QuotedNames in the reader takes apart again.
std::string JoinNames(const std::vector<std::string>& names, std::string (*spell)(std::string_view)) {
  std::string text;
  for (const std::string& name : names) AppendListItem(text, spell(name), ",");
  return text;
}

bool IsKeyColumn(const std::vector<std::string>& keyFields, std::string_view name) {
  return std::any_of(keyFields.begin(), keyFields.end(),
                     [&](const std::string& key) { return SameName(key, name); });
}

// Used for both source kinds, so a local table also gets a server statement. The result is not yet
// escaped for JSON; ExportTable does that.
std::string ServerStatement(const std::string& table, const TableInfo& info) {
  std::string text = "Create Table " + Backquoted(table) + " (";
  for (std::size_t i = 0; i < info.Fields.size(); ++i) {
    const FieldDef& field = info.Fields[i];
    const bool key = IsKeyColumn(info.KeyFields, field.Name);
    if (i > 0) text += ",";
    text += " " + Backquoted(field.Name) + " " + ServerStatementTypeName(field, key) +
            (key ? " NOT NULL" : " DEFAULT NULL");
    if (field.Kind == FieldKind::AutoInc) text += " AUTO_INCREMENT";
  }
  if (!info.KeyFields.empty()) text += ", PRIMARY KEY (" + JoinNames(info.KeyFields, Backquoted) + ")";
  const std::string upper = Big5UpperCase(table);
  // These tables keep their primary key here but get no KEY clauses; IndexSection still lists
  // their other indexes.
  if (upper != "FILEMGR" && !upper.starts_with("FILEBAK"))
    for (const IndexDef& index : info.Indexes)
      text += ", KEY " + Backquoted(index.Name) + " (" + JoinNames(SplitFieldList(index.Fields), Backquoted) +
              ")";
  return text + ") ENGINE=InnoDB DEFAULT CHARSET=utf8 COLLATE=utf8_general_ci;";
}

// JsonLocalName has already escaped the quotes, so the result goes into JsonQuoted directly;
// EscapeJSONText on top would escape the backslashes again.
std::string LocalStatement(const std::string& table, const TableInfo& info) {
  std::string text = "Create Table " + JsonLocalName(table) + " (";
  for (std::size_t i = 0; i < info.Fields.size(); ++i) {
    if (i > 0) text += ",";
    text += " " + JsonLocalName(info.Fields[i].Name) + " " + LocalStatementTypeName(info.Fields[i]);
  }
  if (!info.KeyFields.empty()) text += ", Primary Key (" + JoinNames(info.KeyFields, JsonLocalName) + ")";
  return text + ");";
}

// The reader takes the key columns from this section: from KeyFields for a local table, and for a
// server table from the backquoted names after "PRIMARY KEY (" in MySQLCreateSQL. Rewording that
// phrase would lose the primary key of a table rebuilt from the file's column list.
std::string IndexSection(SourceKind kind, const std::string& table, const TableInfo& info) {
  std::vector<std::string> objects;
  const auto object = [](const std::string& name, const std::string& member) {
    return "    {\r\n      " + Member("IndexName", JsonQuoted(name)) + "\r\n      " + member + "\r\n    }";
  };
  if (!info.KeyFields.empty()) {
    if (kind == SourceKind::Local)
      objects.push_back(
          object("PRIMARY", Member("KeyFields", "[" + JoinNames(info.KeyFields, JsonQuoted) + "]", false)));
    else
      objects.push_back(object(
          "PRIMARY", Member("MySQLCreateSQL",
                            JsonQuoted("Alter Table " + Backquoted(table) + " Add Constraint PRIMARY KEY (" +
                                       JoinNames(info.KeyFields, Backquoted) + ");"),
                            false)));
  }
  for (const IndexDef& index : info.Indexes) {
    const std::vector<std::string> columns = SplitFieldList(index.Fields);
    if (kind == SourceKind::Local) {
      // The words keep their own trailing blank, so an index with both flags reads "Create Unique
      // Desc Index ..." and one with neither reads "Create Index ...".
      std::string words = index.Unique && index.Descending ? "Unique Desc "
                          : index.Unique                   ? "Unique "
                          : index.Descending               ? "Desc "
                                                           : "";
      objects.push_back(object(index.Name, Member("ParadoxCreateSQL",
                                                  JsonQuoted("Create " + words + "Index " + index.Name +
                                                             " On " + JsonLocalName(table) + " (" +
                                                             JoinNames(columns, JsonLocalName) + ");"),
                                                  false)));
    } else {
      objects.push_back(object(
          index.Name, Member("MySQLCreateSQL",
                             JsonQuoted("Create Index " + Backquoted(index.Name) + " On " +
                                        Backquoted(table) + " (" + JoinNames(columns, Backquoted) + ");"),
                             false)));
    }
  }
  std::string text = "  " + JsonQuoted("Indexes") + ": [";
  for (std::size_t i = 0; i < objects.size(); ++i)
    text += "\r\n" + objects[i] + (i + 1 < objects.size() ? "," : "");
  // The bracket needs a line of its own, even for an empty list, because the reader ends the
  // section at a line starting with "]".
  return text + "\r\n  ],";
}

// The order of the columns matters: the reader matches the values of a row to this list by
// position, so it must agree with the field order ValuesLine uses.
std::string ColumnSection(SourceKind kind, const TableInfo& info) {
  std::string text = "  " + JsonQuoted("Columns") + ": [";
  for (std::size_t i = 0; i < info.Fields.size(); ++i) {
    const FieldDef& field = info.Fields[i];
    const bool key = IsKeyColumn(info.KeyFields, field.Name);
    const std::string type =
        kind == SourceKind::Local ? LocalColumnTypeName(field) : ServerColumnTypeName(field);
    // FieldName has to come before DataType: the reader opens a new column at the name and gives
    // the type to the last column opened.
    text += "\r\n    {\r\n      " + Member("FieldName", JsonQuoted(EscapeJSONText(field.Name))) +
            "\r\n      " + Member("DataType", JsonQuoted(type)) + "\r\n      " +
            Member("Default", key ? "\"\"" : "null") + "\r\n      " +
            Member("Null", key ? "false" : "true", false) + "\r\n    }" +
            (i + 1 < info.Fields.size() ? "," : "");
  }
  return text + "\r\n  ],";
}

// Key columns get a value instead of null. An empty date in a server key becomes "1899/12/30", day
// zero of TDateTime, while in a local key it becomes an empty string.
std::string EmptyValue(SourceKind kind, const Field& field, bool key) {
  if (!key) return "null";
  if (IsIntegerKind(field.DataType()) || IsFloatKind(field.DataType())) return "0";
  if (kind == SourceKind::Server && IsDateKind(field.DataType()))
    return JsonQuoted(EscapeJSONText("1899/12/30"));
  return "\"\"";
}

std::string RowValue(SourceKind kind, const Field& field, bool key) {
  if (field.IsNull()) return EmptyValue(kind, field, key);
  switch (field.DataType()) {
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::Float:
    case FieldKind::Currency: return field.AsString();
    case FieldKind::Boolean: return field.AsBoolean() ? "\"T\"" : "\"F\"";
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime: {
      const TDateTime value = field.AsDateTime();
      // Zero is written like a null: null outside the key, the filler of EmptyValue inside it.
      if (value == 0) return EmptyValue(kind, field, key);
      // Minutes are "nn" in these patterns, as "mm" is the month.
      const char* pattern = field.DataType() == FieldKind::Date   ? "yyyy/mm/dd"
                            : field.DataType() == FieldKind::Time ? "hh:nn:ss"
                                                                  : "yyyy/mm/dd hh:nn:ss";
      return JsonQuoted(EscapeJSONText(FormatDateTimeGeneral(pattern, value)));
    }
    // Hex text, which SetFieldValue in the reader decodes again for a Bytes field.
    case FieldKind::Bytes: return JsonQuoted(EncodeHexValue(field.Stored().Bytes));
    case FieldKind::String:
    case FieldKind::Memo: return JsonQuoted(PrepareBackupText(field.AsString()));
  }
  return "null";
}

// The values line of the current row.
std::string ValuesLine(SourceKind kind, Table& table, const std::vector<std::string>& keyFields) {
  std::string line;
  for (int i = 0; i < table.FieldCount(); ++i) {
    const Field& field = table.Fields(i);
    AppendListItem(line, RowValue(kind, field, IsKeyColumn(keyFields, field.FieldName())), ", ");
  }
  return line;
}

// Writes the rows; false when a row could not be read after its retries.
bool WriteRows(SourceKind kind, Table& table, const std::string& name,
               const std::vector<std::string>& keyFields, BackupFileOutput& output,
               const BackupProgress& progress) {
  // A row takes exactly three lines, "[", the values and "]", since InsertRows in the reader moves
  // on three lines at a time.
  output.WriteAt(2, JsonQuoted("Rows") + ": [");
  // Serves the progress label alone; the loop itself ends at Eof, whatever the count says.
  const int count = table.RecordCount();
  table.First();
  for (int counter = 1; !table.Eof(); ++counter) {
    // Large tables report each hundredth row and the last one: with 10050 rows the final labels
    // are 10000 and 10050.
    if (count > 10000 && progress.Label && (counter % 100 == 0 || counter == count))
      progress.Label(name + "(" + std::to_string(counter) + "/" + std::to_string(count) + ")");
    std::string line;
    for (int attempt = 1;; ++attempt) {
      try {
        // The row is read whole before anything of it is written, so a retry cannot leave half a
        // row in the output.
        line = ValuesLine(kind, table, keyFields);
        break;
      } catch (const DbError&) {
        if (attempt > kRowReadAttempts) return false;
        CurrentClock().Wait(std::chrono::milliseconds(1000));
      }
    }
    output.WriteAt(4, "[");
    output.WriteAt(6, line);
    table.Next();
    // Next has to run first: only then does Eof tell whether another row follows and a comma is
    // due.
    output.WriteAt(4, table.Eof() ? "]" : "],");
  }
  // The reader compares this line with "]" exactly, so no comma may follow and Rows must stay the
  // last member.
  output.WriteAt(2, "]");
  return true;
}

// The server's own statement for the table (Show Create Table) on one line;
// the statement built from the fields when the server gives none.
std::string ServerOwnStatement(Database& db, const std::string& table, const std::string& built) {
  try {
    Query query(db.Name());
    query.SetSQL("SHOW CREATE TABLE " + Backquoted(table));
    query.Open();
    // The second column of SHOW CREATE TABLE holds the statement; the first is the table name.
    if (!query.Eof() && query.FieldCount() > 1) {
      std::string text = query.Fields(1).AsString();
      std::erase(text, '\n');
      return text;
    }
  } catch (const DbError&) {
  }
  return built;
}

// The version is informational: the reader takes no decision from it, so a failed query yields a
// fixed word and the export goes on.
std::string ServerVersion(Database& db) {
  try {
    Query query(db.Name());
    query.SetSQL("SELECT VERSION()");
    query.Open();
    if (!query.Eof()) return query.Fields(0).AsString();
  } catch (const DbError&) {
  }
  return "unKnown";
}

enum class TableOutcome { Written, RowsFailed, NotOpened, FileFailed };

TableOutcome ExportTable(SourceKind kind, Database& db, const std::string& name, const std::string& folder,
                         const std::string& databaseName, const std::string& version,
                         const BackupProgress& progress) {
  const std::string path = folder + name + ".json";
  // The earlier backup goes first, so a failed export does not leave an older file that looks like
  // the new one.
  ForceDeleteFile(path);
  BackupFileOutput output(path);
  if (!output.IsOpen()) {
    ShowMessageBox(path + " 匯出時發生錯誤 !"_b5, mtInformation, mbOK);
    return TableOutcome::FileFailed;
  }
  try {
    Table table(name, db.Name());
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    const TableInfo& info = db.Describe(name);
    const std::string started = FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", CurrentClock().Now());
    // The reader accepts a file only with "{" on the first line, VYRVersionTime on the second and
    // BackupDateTime on the third. DatabaseName must precede Columns, as the reader clears its
    // column list there.
    output.Write("{");
    output.WriteAt(2, Member("VYRVersionTime", JsonQuoted(EscapeJSONText(kBackupVersionTime))));
    output.WriteAt(2, Member("BackupDateTime", JsonQuoted(EscapeJSONText(started))));
    output.WriteAt(2, Member("DatabaseName", JsonQuoted(EscapeJSONText(databaseName))));
    output.WriteAt(2, Member("TableName", JsonQuoted(name)));
    // Compared exactly by the reader, which converts names and values from UTF-8 to Big5 only when
    // it finds this text.
    output.WriteAt(2, Member("Encoding", JsonQuoted("UTF-8")));
    output.WriteAt(2, Member("SourceDBase", JsonQuoted(kind == SourceKind::Local ? "Paradox" : "MySQL")));
    output.WriteAt(2, Member("DBaseVersion", JsonQuoted(EscapeJSONText(version))));
    const std::string serverStatement = EscapeJSONText(ServerStatement(name, info));
    output.WriteAt(2, Member("MySQLUnicodeCreateSQL", JsonQuoted(serverStatement)));
    output.WriteAt(
        2, Member("MySQLAnsiCreateSQL",
                  JsonQuoted(kind == SourceKind::Server
                                 ? EscapeJSONText(ServerOwnStatement(db, name, ServerStatement(name, info)))
                                 : "")));
    output.WriteAt(2, Member("ParadoxCreateSQL",
                             JsonQuoted(kind == SourceKind::Local ? LocalStatement(name, info) : "")));
    output.Write(IndexSection(kind, name, info));
    output.Write(ColumnSection(kind, info));
    if (!WriteRows(kind, table, name, info.KeyFields, output, progress)) {
      output.Abandon();
      return TableOutcome::RowsFailed;
    }
    output.Write("}");
  } catch (const DbError&) {
    // Covers a DbError from the whole block, such as one from Describe or Next, not just a failed
    // Open.
    output.Abandon();
    return TableOutcome::NotOpened;
  }
  return output.Finish() ? TableOutcome::Written : TableOutcome::FileFailed;
}

// Failed tables count as processed too. With 12 listed and 5 processed the text gives both
// numbers; with 12 of 12 it gives one.
std::string ExportSummary(int listed, int processed, const std::vector<std::string>& failed) {
  std::string text = processed < listed
                         ? "總共有 "_b5 + std::to_string(listed) + " 個資料表，處理了其中的 "_b5 +
                               std::to_string(processed) + " 個。"_b5
                         : "處理了 "_b5 + std::to_string(processed) + " 個資料表。"_b5;
  if (!failed.empty()) {
    text += "\r\n\t" + "下列為轉換失敗的資料表"_b5;
    for (const std::string& table : failed) text += "\r\n\t\t" + table;
  }
  return text;
}

BackupExportResult ExportTables(SourceKind kind, Database& db, const std::string& folder,
                                const BackupTableFilter& filter, const BackupProgress& progress) {
  BackupExportResult result;
  std::vector<std::string> tables;
  try {
    for (const std::string& name : db.TableNames()) tables.push_back(CanonicalTableName(BaseTableName(name)));
  } catch (const DbError&) {
    // A list that broke off is dropped whole, so the export ends with nothing processed instead of
    // a partial set.
    tables.clear();
  }
  const std::string version = kind == SourceKind::Local ? "7" : ServerVersion(db);
  const std::string databaseName = kind == SourceKind::Local ? Global.DatabasePath : db.Name();
  const std::string target = AddPathBackslash(folder);
  result.Listed = static_cast<int>(tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::string& name = tables[i];
    if (progress.Step) progress.Step(static_cast<int>(i + 1), result.Listed);
    if (progress.Label) progress.Label(name);
    // A table the filter leaves out stays in Listed but not in Processed, which is how the two
    // numbers come to differ.
    if (!TablePassesFilter(name, filter)) continue;
    switch (ExportTable(kind, db, name, target, databaseName, version, progress)) {
      // Here continue goes on to the next table of the loop, past the count below, whereas break
      // merely leaves the switch.
      case TableOutcome::FileFailed: continue;
      case TableOutcome::Written: break;
      case TableOutcome::RowsFailed:
      case TableOutcome::NotOpened:
        // Different listed names can shorten to the same canonical name, so a name is entered
        // once.
        if (std::find(result.FailedTables.begin(), result.FailedTables.end(), name) ==
            result.FailedTables.end())
          result.FailedTables.push_back(name);
        break;
    }
    ++result.Processed;
  }
  result.Summary = ExportSummary(result.Listed, result.Processed, result.FailedTables);
  ShowMessageBox(result.Summary, mtInformation, mbOK);
  return result;
}

}  // namespace

// The kind follows from the function called, not from db, so the caller must pass a database of
// the matching kind.
BackupExportResult ExportParadoxTables(Database& db, const std::string& folder,
                                       const BackupTableFilter& filter, const BackupProgress& progress) {
  return ExportTables(SourceKind::Local, db, folder, filter, progress);
}

BackupExportResult ExportMySQLTables(Database& db, const std::string& folder, const BackupTableFilter& filter,
                                     const BackupProgress& progress) {
  return ExportTables(SourceKind::Server, db, folder, filter, progress);
}

}  // namespace vyr
