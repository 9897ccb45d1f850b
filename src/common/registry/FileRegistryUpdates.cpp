/*
 * Writes what is known about a data file into its `FileMgr` registry row, registers files that
 * have no row yet, and inserts matching rows into `EDIBase`. The column, date and declaration
 * writers find the row of the open data file through OpenFileMgrRowQuery, then walk the live
 * result and change each row through EditAndPost. The count and status writers send a single
 * Update statement instead. They share Global, which names the open file, tells which optional
 * columns exist, and remembers the last customer question. Those column flags and the open file's
 * folder and name must be set before the writers run.
 */
#include "common/registry/FileRegistryUpdates.h"

#include "common/db/FieldChecks.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileTests.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Passed as the old value to UpdateFileMgrField, this mark limits the write to rows whose column
// is still blank. It is compared, not stored.
const char* const kDescriptionMark = "!Description!";

void ShowInDebugMode(const std::string& text, int dialogType) {
  if (Global.VYRDebugMode) ShowMessageBox(text, dialogType, mbOK);
}

// Identifiers cannot be bound as parameters, so table and column names are joined into the SQL
// text through here, while values are bound.
std::string Quoted(const std::string& identifier) { return "`" + identifier + "`"; }

// A number read from the whole text (blanks around it allowed); 0 otherwise.
double TextAsNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // strtod stops at the first character it cannot read, so the end test rejects partly numeric
  // text: "12.5" gives 12.5, but "12 PCS" gives 0.
  return end && *end == '\0' ? value : 0;
}

// Unlike TextAsNumber, this accepts a number with text around it. The result stays 0 when the
// split sets no number.
double NumberInQuantityText(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  return number;
}

// The date of a text with its blanks removed; 0 when it is none.
TDateTime DateOfText(const std::string& text) {
  TDateTime date = 0;
  // Blanks go first so that padded parts such as "2024/ 1/ 5" reach the parser as "2024/1/5".
  // Because 0 stands for no date, callers test for a value above 0.
  return ParseDateText(RemoveAllOf(text, " "), date) ? date : 0;
}

// Edits the current row with set and posts it. A failed set is shown (in
// diagnostic mode) with setError and the post still attempted; a failed post
// is cancelled and shown with postError. True when posted.
bool EditAndPost(DataSet& rows, const std::function<void()>& set, const std::string& setError,
                 const std::string& postError) {
  try {
    // A failure inside set does not undo what it had already assigned: those fields are still in
    // the edited row and go out with the post below.
    rows.Edit();
    set();
  } catch (const DbError& error) {
    ShowInDebugMode(setError + kCrLf + error.what(), mtWarning);
  }
  try {
    rows.Post();
    return true;
  } catch (const DbError& error) {
    try {
      // Cancel can fail as well. Its error is swallowed so that the reason for the failed post is
      // still the one shown and the caller still gets false.
      rows.Cancel();
    } catch (const DbError&) {
    }
    // An empty postError keeps the failure quiet, for a caller such as UpdateFileMgrField that
    // goes on to try another way of writing.
    if (!postError.empty()) ShowInDebugMode(postError + kCrLf + error.what(), mtWarning);
    return false;
  }
}

// The optional columns that UpdateFileMgrField writes only where they exist.
bool OptionalColumnMissing(const std::string& column) {
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  const std::pair<const char*, bool> optional[] = {
      {"InvoiceNo", has.InvoiceNo},
      {"Consignee", has.Consignee},
      {"Country", has.Country},
      {"Origin", has.Origin},
      {"Port", has.Port},
      {"OrderNo", has.OrderNo},
      {"Shipper", has.Shipper},
      {"CustomNo", has.CustomNo},
      {"MAWBNo", has.MAWBNo},
      {"HAWBNo", has.HAWBNo},
      {"SONo", has.SONo},
      {"Registration", has.Registration},
      {"ManifestNo", has.ManifestNo},
      {"SeaAir", has.SeaAir},
      {"NetWeight", has.NetWeight},
      {"GrossWeight", has.GrossWeight},
      {"ContainerNo", has.ContainerNo},
      {"SendDate", has.SendDate},
      {"Note1", has.Note[0]},
      {"Note2", has.Note[1]},
      {"Note3", has.Note[2]},
      {"Note4", has.Note[3]},
      {"Note5", has.Note[4]},
  };
  for (const auto& [name, present] : optional)
    if (SameName(column, name)) return !present;
  // Export declarations carry no taxes and no import date.
  if (SameName(column, "TaxAmount")) return !has.TaxAmount || Global.IEType == "E";
  if (SameName(column, "ImportDate")) return !has.ImportDate || Global.IEType == "E";
  // A column that is not listed counts as present, so an optional column has to be added to the
  // table above before it can be skipped here.
  return false;
}

// The note without its first "[...]" part (all of it when there is none).
std::string NoteWithoutBracketPart(const std::string& note) {
  // The second byte of a Big5 character can equal "[" or "]", so a plain byte search could cut a
  // character in half. Without a complete pair the result is empty and ValueForColumn stores the
  // new value alone. With the note "ab[1]cd" and the value "[2]", the column becomes "abcd[2]".
  const std::size_t open = Big5Find(note, "[");
  if (open == std::string::npos) return {};
  const std::size_t close = Big5Find(note, "]", open);
  if (close == std::string::npos) return {};
  return note.substr(0, open) + note.substr(close + 1);
}

// The first line of a value wrapped at the column's width; the value's first
// bytes when wrapping leaves nothing.
std::string WrappedToWidth(const std::string& value, int width) {
  std::string line = FirstWrappedLine(value, width, false, false);
  if (line.empty() && !value.empty())
    line = std::string(Big5SafeHead(value, static_cast<std::size_t>(width)));
  return line;
}

}  // namespace

// The customer's batch-print list; empty when the customer has no row.
std::string CustomerToDoList(const std::string& customer) {
  try {
    Query query("");
    query.SetSQL("Select `Code`, `ToDoList` From `Customer`");
    query.AddSQL("Where (`Code` = :Code)");
    query.ParamByName("Code").SetAsString(customer);
    query.Open();
    // The database may compare more loosely than C++, for instance ignoring letter case, depending
    // on its collation. The second test accepts the row only when the code is identical.
    if (query.IsEmpty() || query.FieldByName("Code").AsString() != customer) return {};
    return query.FieldByName("ToDoList").AsString();
  } catch (const DbError& error) {
    ShowInDebugMode("開啟資料庫(Customer)時發生錯誤 !"_b5 + kCrLf + error.what(), mtWarning);
    // The caller cannot tell this from a customer without a row. In both cases UpdateFileMgrField
    // writes an empty list.
    return {};
  }
}

namespace {

// The value a registry column gets from a header value, and the value the
// single-statement fallback writes when the row cannot be posted.
struct ColumnValue {
  Variant Value;
  // Differs from Value only for the Note column, where it holds the new value without the kept
  // remainder of the old note.
  Variant Fallback;
};

// The columns known by name are decided first, and only the others by their field type. A new
// special case therefore belongs above the date test, or the type may claim the column before it.
ColumnValue ValueForColumn(const std::string& column, const Field& field, const std::string& value) {
  if (SameName(column, "TotalQTY")) {
    // The fraction is cut toward zero, so "12.9" is stored as 12. Text after the number makes the
    // whole value 0, unlike the weight columns below.
    const Variant number(static_cast<std::int64_t>(std::trunc(TextAsNumber(value))));
    return {number, number};
  }
  if (SameName(column, "TaxAmount") || SameName(column, "NetWeight") || SameName(column, "GrossWeight")) {
    const Variant number(NumberInQuantityText(value));
    return {number, number};
  }
  if (SameName(column, "ContainerNo")) {
    const Variant count(static_cast<std::int64_t>(std::trunc(NumberInQuantityText(value))));
    return {count, count};
  }
  if (SameName(column, "Note"))
    return {Variant(NoteWithoutBracketPart(field.AsString()) + value), Variant(value)};
  if (SameName(column, "Stock") || SameName(column, "CustomNo")) {
    // Blanks are taken out before the wrapping, so that they do not use up the column's width.
    const Variant wrapped(WrappedToWidth(RemoveUnquotedBlanks(value), field.Size()));
    return {wrapped, wrapped};
  }
  if (IsDateKind(field.DataType())) {
    const TDateTime date = DateOfText(value);
    // A text that is no date yields a null value, so writing it empties the column instead of
    // keeping the earlier date.
    const Variant stored = date > 0 ? Variant::Date(date) : Variant();
    return {stored, stored};
  }
  // Memo columns leave before the width test, so their text is stored at full length.
  if (field.DataType() == FieldKind::Memo) return {Variant(value), Variant(value)};
  const int width = field.Size();
  // The size is counted in bytes: six two-byte characters take 12 and exceed a width of 10.
  // Wrapping such text keeps a character from being split at the limit. Text without Big5
  // characters passes on unchanged whatever its length.
  if (width > 0 && HasBig5Char(value) && static_cast<int>(value.size()) > width) {
    const Variant wrapped(FirstWrappedLine(value, width, false, false));
    return {wrapped, wrapped};
  }
  return {Variant(value), Variant(value)};
}

// Writes one column of the rows of the open data file by a single statement
// (when a row cannot be posted); errors are ignored.
void UpdateColumnBySql(const std::string& table, const std::string& column, const Variant& value) {
  try {
    Query query("");
    query.SetSQL("Update " + Quoted(table) + " Set " + Quoted(column) + " = :iValue");
    AddFileKeyCondition(query, Global.OpenDataFolder, RemoveFileExt(Global.OpenDataName));
    query.ParamByName("iValue").SetValue(value);
    query.ExecSQL();
  } catch (const DbError&) {
  }
}

// Saves the open data file and lets the file manager register it, when its
// registry row is missing (not while the file manager itself adds the file).
void RepairMissingRow(const std::string& column, const std::string& table) {
  if (Global.CreatingDataFile) return;
  const std::string folder = Global.OpenDataFolder;
  const std::string name = RemoveFileExt(Global.OpenDataName);
  ShowInDebugMode("寫入 "_b5 + column + " 至 "_b5 + table + " 時找不到此筆資料 !"_b5 + kCrLf +
                      "資料夾名稱："_b5 + folder + kCrLf + "資料檔名稱："_b5 + name,
                  mtWarning);
  const std::string path = DBDFilePathOf(folder, name);
  // The file is saved before it is registered, because the new row takes its values from what lies
  // on disk.
  WriteDBDFile(Global.WorkDataPath, path, false, false, false, false, false, false);
  RegisterDBDFile(path);
}

bool IsKnownIEType(const std::string& type) {
  return type == "I" || type == "E" || type == "T" || type == "X" || type == "Y";
}

// The import/export type of a declaration type (VYR0242); empty when the
// table has no row for it.
std::string IETypeOfDeclType(const std::string& declType, const std::string& errorPlace) {
  // A missing row and a failed query both give an empty type, for which WriteAppInfo falls back to
  // Global.IEType. The errorPlace text is used only in the message.
  try {
    Query query("");
    query.SetSQL("Select `Code`, `IEType` From `VYR0242`");
    query.AddSQL("Where (`Code` = :Code)");
    query.ParamByName("Code").SetAsString(declType);
    query.Open();
    return query.IsEmpty() ? std::string() : query.FieldByName("IEType").AsString();
  } catch (const DbError& error) {
    ShowInDebugMode("開啟資料庫("_b5 + errorPlace + ")時發生錯誤 !"_b5 + kCrLf + error.what(), mtError);
    return {};
  }
}

// Shared body of the two declaration writers; a null importText selects the variant without an
// import date. The variants also judge the looked-up type differently: with import text any
// non-empty type is accepted, without it only I, E, T, X or Y. A type that is not accepted is
// replaced by Global.IEType.
void WriteAppInfo(const std::string& dateText, const std::string& declType, const std::string* importText) {
  if (!Global.FileManager) return;
  const bool withImport = importText != nullptr;
  const std::string place = withImport ? "4Value" : "3Value";
  const TDateTime date = DateOfText(dateText);
  std::string type;
  if (!declType.empty()) type = IETypeOfDeclType(declType, "VYR0242." + place);
  // A combined declaration ("TA") keeps the program's own type.
  if (declType.empty() || declType == "TA" || (withImport ? type.empty() : !IsKnownIEType(type)))
    type = Global.IEType;
  // The type worked out above decides here, not Global.IEType, so an export declaration leaves
  // ImportDate untouched even when the program runs with another type.
  const bool importColumn = withImport && Global.FileMgrHas.ImportDate && type != "E";
  const std::string folder = Global.OpenDataFolder;
  const std::string name = RemoveFileExt(Global.OpenDataName);
  Query rows("");
  if (!OpenFileMgrRowQuery(
          rows, folder, name,
          importColumn ? "AppDate, AppType, IEType, ImportDate, Times" : "AppDate, AppType, IEType, Times")) {
    ShowInDebugMode("在資料庫 FileMgr."_b5 + place + " 找不到此檔案 !"_b5 + kCrLf + "資料夾："_b5 + folder +
                        kCrLf + "檔案名稱："_b5 + name,
                    mtWarning);
    return;
  }
  const TDateTime importDate = withImport ? DateOfText(*importText) : 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    EditAndPost(
        rows,
        [&] {
          // An unreadable declaration date leaves both AppDate and Times as they are. An
          // unreadable import date, by contrast, clears its column below.
          if (date > 0) {
            Field& appDate = rows.FieldByName("AppDate");
            // The comparison needs the stored date, so it has to come before the assignment. A
            // changed date sets Times back to 0, while writing the same date again keeps the
            // count.
            if (appDate.AsDateTime() != date) rows.FieldByName("Times").SetAsInteger(0);
            appDate.SetAsDateTime(date);
          }
          if (importColumn) {
            Field& field = rows.FieldByName("ImportDate");
            if (importDate > 0)
              field.SetAsDateTime(importDate);
            else
              field.Clear();
          }
          // With import text the stored type is rewritten only when it departs from Global.IEType;
          // without it, whenever a type is known.
          if (withImport ? type != Global.IEType : !type.empty())
            rows.FieldByName("IEType").SetAsString(type);
          // Written even when declType is empty, so an empty argument replaces the stored
          // declaration type.
          rows.FieldByName("AppType").SetAsString(declType);
        },
        "寫入 FileMgr."_b5 + place + " 時發生錯誤 !"_b5,
        "寫入資料庫(FileMgr."_b5 + place + ")時發生錯誤 !"_b5);
  }
}

// Writes a count column of the rows of a data file where it differs from the
// stored one (an empty column counting as 0), in one statement: the rows
// that already hold the count are left unwritten. Errors are ignored.
void SetFileMgrCount(const std::string& path, const std::string& column, std::int64_t number) {
  // The count is bound twice under two names, once as the new value and once for the comparison.
  // Writing 5 over 5 matches no row, and writing 0 to an empty column matches none either, so that
  // column stays empty.
  try {
    Query update("");
    update.SetSQL("Update `FileMgr` Set " + Quoted(column) + " = :iNo");
    // The path is split into the registry's two key parts, and the extension is dropped because
    // the rows are keyed by the bare file name.
    AddFileKeyCondition(update, FolderOfPath(path), RemoveFileExt(NameOfPath(path)));
    update.AddSQL(" and  (Coalesce(" + Quoted(column) + ", 0) <> :iOld)");
    update.ParamByName("iNo").SetAsInteger(number);
    update.ParamByName("iOld").SetAsInteger(number);
    update.ExecSQL();
  } catch (const DbError&) {
  }
}

void UpdateCountFromWorkTable(const std::string& workDatabase, const std::string& tableName,
                              const std::string& path, const std::string& column) {
  try {
    Table table(tableName, workDatabase);
    // Only reading is needed here. If the table cannot be opened, the count in the registry stays
    // as it was.
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    SetFileMgrCount(path, column, LastItemNumber(table));
  } catch (const DbError&) {
  }
}

FileMgrQueryHookFn& QueryHook() {
  // Created on the first call, so the hook can be set even while static objects of other files are
  // still being initialised. It is empty until SetFileMgrQueryHook fills it.
  static FileMgrQueryHookFn hook;
  return hook;
}

}  // namespace

// Walks from the last row toward the first and returns the first F1 value that is a whole positive
// number. This is neither the row count nor the largest number. With F1 holding "1", "2", a blank
// and "*", the blank and "*" are passed over and the result is 2. Without such a value, or without
// an F1 field, it is 0.
std::int64_t LastItemNumber(DataSet& table) {
  std::int64_t number = 0;
  table.DisableControls();
  try {
    // The walk moves the cursor of a table that may belong to the caller, so its place is kept
    // here and restored afterwards.
    const Bookmark place = table.GetBookmark();
    if (Field* f1 = table.FindField("F1")) {
      for (table.Last(); !table.IsEmpty(); table.Prior()) {
        const std::string text = Trim(f1->AsString());
        char* end = nullptr;
        const long long value = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
        // For blank text end is still null, so the row is passed over. Text such as "3A" fails
        // because reading stops at the letter.
        if (end && *end == '\0' && value > 0) {
          number = value;
          break;
        }
        // The loop condition only tells whether the table has rows, so this test is what ends the
        // walk at the front when no number was found.
        if (table.Bof()) break;
      }
    }
    if (!place.empty() && table.BookmarkValid(place)) table.GotoBookmark(place);
  } catch (const DbError&) {
  }
  // Reached after a database error too, because the error is caught above. This keeps the disable
  // and enable calls paired.
  table.EnableControls();
  return number;
}

std::string FileMgrTableName() {
  // The name is put into SQL text, so one that is not a valid identifier is passed over in favour
  // of the standard table. The choice applies to writers that go through OpenFileMgrRowQuery; the
  // count, status and registration statements name `FileMgr` directly.
  if (Global.QueryFileInUse && IsValidIdentifier(Global.QueryFileTable)) return Global.QueryFileTable;
  return "FileMgr";
}

// Call this after the statement's table part has been set and before further conditions, which
// must start with "and" since the Where is opened here. The names iFP and iFN must not be used
// elsewhere in the statement.
void AddFileKeyCondition(Query& query, const std::string& folder, const std::string& name) {
  query.AddSQL("Where (`FilePath` = :iFP)");
  query.AddSQL(" and  (`FileName` = :iFN)");
  query.ParamByName("iFP").SetAsString(folder);
  query.ParamByName("iFN").SetAsString(name);
}

std::string NormaliseDeclNo(const std::string& text) {
  std::string number = RemoveAllOf(text, " ");
  // Numbers are brought to 14 characters by two blanks after the second one: "AA1234567890"
  // becomes "AA  1234567890". As blanks were removed first, a number already in that form comes
  // out the same. "AABC1234567890" has a letter in third place and 14 characters, so it gets no
  // blanks. The final cut shortens whatever has grown beyond 14.
  if ((number.size() > 2 && number[2] >= '0' && number[2] <= '9') || number.size() == 12)
    number.insert(2, "  ");
  return std::string(Big5SafeHead(number, 14));
}

// The live query carries every column of the row, whatever columns the
// caller names.
bool OpenFileMgrRowQuery(Query& query, const std::string& folder, const std::string& name,
                         [[maybe_unused]] const std::string& columns) {
  const std::string table = FileMgrTableName();
  const std::string bareName = RemoveFileExt(name);
  // Turns a database error into "not found", so that one failing search does not keep the later
  // ones from being tried.
  auto step = [&](const std::function<bool()>& run) {
    try {
      return run();
    } catch (const DbError& error) {
      ShowInDebugMode("寫入 "_b5 + table + " 時發生錯誤(Tools) !"_b5 + kCrLf + error.what(), mtError);
      return false;
    }
  };
  auto openExact = [&](const std::string& f, const std::string& n) {
    return step([&] {
      query.Close();
      // The caller edits the rows in place, so this query has to be live. The searches on capitals
      // below are not, as they serve only to learn the stored key.
      query.SetRequestLive(true);
      query.SetSQL("Select * From " + Quoted(table));
      query.AddSQL("Where (`FilePath` = :FPath)");
      query.AddSQL("  and (`FileName` = :FName)");
      query.ParamByName("FPath").SetAsString(f);
      query.ParamByName("FName").SetAsString(n);
      query.Open();
      return !query.IsEmpty();
    });
  };
  auto openUpper = [&](const std::string& f) {
    return step([&] {
      query.Close();
      query.SetRequestLive(false);
      query.SetSQL("Select * From " + Quoted(table));
      query.AddSQL("Where (UPPER(`FilePath`) = :FPath)");
      query.AddSQL("  and (UPPER(`FileName`) = :FName)");
      query.ParamByName("FPath").SetAsString(Big5UpperCase(f));
      query.ParamByName("FName").SetAsString(Big5UpperCase(bareName));
      query.Open();
      return !query.IsEmpty();
    });
  };
  // Last resort for a file registered under another folder: the name alone is accepted if exactly
  // one row carries it. With two or more rows it would be a guess which one is meant, so the
  // search fails.
  auto openOnlyRowOfName = [&] {
    return step([&] {
      query.Close();
      query.SetRequestLive(false);
      query.SetSQL("Select Count(*) as CNT From " + Quoted(table));
      query.AddSQL("Where (UPPER(`FileName`) = :FName)");
      query.ParamByName("FName").SetAsString(Big5UpperCase(bareName));
      query.Open();
      const bool single = query.FieldByName("CNT").AsInteger() == 1;
      query.Close();
      if (!single) return false;
      query.SetSQL("Select * From " + Quoted(table));
      query.AddSQL("Where (UPPER(`FileName`) = :FName)");
      query.ParamByName("FName").SetAsString(Big5UpperCase(bareName));
      query.Open();
      return !query.IsEmpty();
    });
  };

  if (openExact(folder, bareName)) return true;
  // The registry may hold the network form of a folder that is reached here through a drive
  // letter.
  const std::string networkFolder = DriveFolderToUNCForm(MappedDriveToUNCForm(folder));
  // Each search runs only if the one before found nothing. The network form is skipped when it
  // equals the folder in capitals, as it would repeat the same query.
  const bool found = openUpper(folder) ||
                     (Big5UpperCase(networkFolder) != Big5UpperCase(folder) && openUpper(networkFolder)) ||
                     openOnlyRowOfName();
  if (found) {
    // Go on with a live query on the key as stored.
    const std::string storedFolder = query.FieldByName("FilePath").AsString();
    // Both parts of the key are copied out before openExact runs, because it closes this query and
    // replaces its statement.
    const std::string storedName = query.FieldByName("FileName").AsString();
    if (openExact(storedFolder, storedName)) return true;
  }
  // On failure the query is left closed; on success it is open and live on the rows of the stored
  // key.
  query.Close();
  return false;
}

// Once the remembered pair is cleared, UpdateFileMgrField asks again about a customer change the
// user has already answered.
void ForgetAskedRegistryCustomer() {
  Global.AskedRegistryCustomer.clear();
  Global.AskedNewCustomer.clear();
}

// The old argument is what the caller believes the column held. It matters for the Customer
// column, where a row holding something else is changed only after the user agrees, and for the
// description mark. For other columns any other old value has no effect.
void UpdateFileMgrField(const std::string& column, const std::string& value, const std::string& old) {
  if (!Global.FileManager || OptionalColumnMissing(column)) return;
  const std::string table = FileMgrTableName();
  Query rows("");
  if (!OpenFileMgrRowQuery(rows, Global.OpenDataFolder, Global.OpenDataName, column)) {
    // The new row carries the value from the saved file's header.
    RepairMissingRow(column, table);
    return;
  }
  const bool customerColumn = SameName(column, "Customer");
  // Without an old customer the row is expected to hold the placeholder wording, so replacing that
  // placeholder raises no question.
  const std::string expected = customerColumn && old.empty() ? LocalizeWording("未定"_b5) : old;
  int answer = mrNone;  // the customer question, asked once per call
  // The pair the user answered before this call; this call's answer then
  // applies to all its rows.
  const std::string askedCustomer = Global.AskedRegistryCustomer;
  const std::string askedNew = Global.AskedNewCustomer;
  bool customerWritten = false;
  std::string toDoList;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    Field* field = rows.FindField(column);
    // All rows of the result have the same columns, so a column missing here is missing in the
    // others too.
    if (!field) break;
    std::string text = value;
    if (old == kDescriptionMark) {
      if (!Trim(field->AsString()).empty()) continue;
    } else if (customerColumn) {
      const std::string rowCustomer = field->AsString();
      // An answer from an earlier call still stands, so the same change is not asked about again
      // until the pair is forgotten or replaced by another question.
      if (rowCustomer == askedCustomer && value == askedNew) continue;
      if (rowCustomer == value) continue;
      if (rowCustomer != expected) {
        // An empty new customer is offered as the expected wording. If value and old are both
        // empty and the row holds "ABC", the question proposes the placeholder.
        text = value.empty() ? expected : value;
        // Asked for the first row that differs; the answer then also covers later rows of this
        // call, even if they hold another customer.
        if (answer == mrNone) {
          answer = ShowMessageBox(
              "要將檔案管理員內此筆資料的客戶簡稱由 ("_b5 + rowCustomer + ") 改成 ("_b5 + text + ") 嗎 ?"_b5,
              mtConfirmation, mbYes | mbNo);
          Global.AskedRegistryCustomer = rowCustomer;
          // The raw value is remembered and not the substituted text, because later calls compare
          // their own value argument with it.
          Global.AskedNewCustomer = value;
        }
        if (answer != mrYes) continue;
      }
    }
    // Declared outside the callback so that the fallback is still at hand after a failed post.
    ColumnValue written;
    const bool posted = EditAndPost(
        rows,
        [&] {
          written = ValueForColumn(column, *field, text);
          field->SetValue(written.Value);
        },
        "寫入 "_b5 + table + "(" + column + ") 時發生錯誤 !"_b5, "");
    // The fallback is null when working out the value failed or a date text was unreadable; the
    // statement then carries the text itself.
    if (!posted)
      UpdateColumnBySql(table, column, written.Fallback.IsNull() ? Variant(text) : written.Fallback);
    // The list is looked up once, for the first row written, since one call gives its rows a
    // single new customer.
    if (customerColumn && !customerWritten) {
      customerWritten = true;
      toDoList = CustomerToDoList(text);
    }
  }
  // The call below opens its own query on the same row, so this one is closed first.
  rows.Close();
  // The new customer's batch-print list goes with it (only where the
  // customer was really changed).
  if (customerWritten) UpdateFileMgrField("ToDoList", toDoList, "");
}

void UpdateFileMgrDate(const std::string& column, const std::string& dateText) {
  if (!Global.FileManager) return;
  std::string text = dateText;
  // A date with a time is cut at its first blank. Otherwise removing the blanks would join
  // "2024/05/01 10:30" into "2024/05/0110:30".
  if (text.find('/') != std::string::npos && text.find(':') != std::string::npos)
    if (const auto blank = text.find(' '); blank != std::string::npos) text.resize(blank);
  TDateTime date = 0;
  // An unreadable date ends the call with the rows untouched, whereas UpdateFileMgrField empties a
  // date column in that case.
  if (!ParseDateText(RemoveAllOf(text, " "), date)) return;
  const std::string folder = Global.OpenDataFolder;
  const std::string name = RemoveFileExt(Global.OpenDataName);
  Query rows("");
  if (!OpenFileMgrRowQuery(rows, folder, name, column + ", Times")) {
    ShowInDebugMode("在資料庫 FileMgr.Date 找不到此檔案 !"_b5 + kCrLf + "資料夾："_b5 + folder + kCrLf +
                        "檔案名稱："_b5 + name,
                    mtWarning);
    return;
  }
  const bool resetsTimes = SameName(column, "AppDate") || SameName(column, "CreateDate");
  for (rows.First(); !rows.Eof(); rows.Next()) {
    EditAndPost(
        rows,
        [&] {
          Field& field = rows.FieldByName(column);
          // A new declaration or order date starts the transmission count again.
          if (resetsTimes && field.AsDateTime() != date) rows.FieldByName("Times").SetAsInteger(0);
          field.SetAsDateTime(date);
        },
        "寫入 FileMgr("_b5 + column + ") 時發生錯誤 !"_b5, "寫入資料庫(FileMgr.Date)時發生錯誤 !"_b5);
  }
}

void UpdateFileMgrAppInfo(const std::string& dateText, const std::string& declType) {
  WriteAppInfo(dateText, declType, nullptr);
}

void UpdateFileMgrAppInfoImport(const std::string& dateText, const std::string& declType,
                                const std::string& importText) {
  WriteAppInfo(dateText, declType, &importText);
}

void UpdateFileMgrAppNo(const std::string& mode, const std::string& number) {
  if (!Global.FileManager) return;
  // With the mode "Original" the number is stored as given. Otherwise it takes the form with
  // inserted blanks, and UpdateFileMgrStatus looks for the stored text exactly.
  const std::string value = mode == "Original" ? number : NormaliseDeclNo(number);
  UpdateFileMgrField("AppNo", value, "");
}

// A later call replaces the earlier hook, and an empty function switches it off.
void SetFileMgrQueryHook(FileMgrQueryHookFn hook) { QueryHook() = std::move(hook); }

void FileMgrQueryHook(Query& query) {
  if (QueryHook()) QueryHook()(query);
}

void UpdateFileMgrStatus(const std::string& number, const std::string& dataFile, const std::string& status,
                         const std::string& ieType, const std::string& seaAir) {
  // The number must already be in its 14-character form: "AA1234567890" is ignored, while "AA
  // 1234567890" is looked up.
  if (number.size() != 14) return;
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  const bool stampSendDate = status == "CS" && has.SendDate;
  try {
    Query query("");
    // The statement names only columns that the table has: the status with or without the send
    // date, the send date alone, or nothing at all, in which case no statement is sent.
    if (has.Status) {
      query.SetSQL("Update `FileMgr` Set `Status` = :Status");
      if (stampSendDate) query.AddSQL(", `SendDate` = :SendDate");
    } else if (stampSendDate) {
      query.SetSQL("Update `FileMgr` Set `SendDate` = :SendDate");
    } else {
      return;
    }
    query.AddSQL("Where (`AppNo` = :DeclNo)");
    if (!dataFile.empty()) query.AddSQL(" and (`FileName` = :DBDFile)");
    // The hook runs while the Where part is open, so a condition it appends has to start with
    // "and".
    FileMgrQueryHook(query);
    if (!ieType.empty()) query.AddSQL(" and  (`IEType` = :iIEType)");
    const bool bySeaAir = !seaAir.empty() && has.SeaAir;
    if (bySeaAir) query.AddSQL(" and  (`SeaAir` = :iSeaAir)");
    // The parameters are bound once the text is complete, under the same conditions that added
    // their names; a condition changed above must be changed here as well.
    if (has.Status) query.ParamByName("Status").SetAsString(status);
    if (stampSendDate) query.ParamByName("SendDate").SetValue(SQLDateValue(Today()));
    query.ParamByName("DeclNo").SetAsString(number);
    if (!dataFile.empty()) query.ParamByName("DBDFile").SetAsString(dataFile);
    if (!ieType.empty()) query.ParamByName("iIEType").SetAsString(ieType);
    if (bySeaAir) query.ParamByName("iSeaAir").SetAsString(seaAir);
    query.ExecSQL();
  } catch (const DbError&) {
  }
}

// Inserts one `EDIBase` row from the fields of the given registry row. A field the row lacks
// becomes empty text. False means that the insert failed with a database error.
bool AddToEDIBase(DataSet& row) {
  auto text = [&](const char* name) {
    const Field* field = row.FindField(name);
    return field ? field->AsString() : std::string();
  };
  std::string seaAir = text("SeaAir");
  if (seaAir.empty()) seaAir = Global.AirEdition ? "A" : "S";
  const std::string ieType = text("IEType");
  std::string ediType;
  // The code is a fixed number for the type followed by the sea or air letter, so "I" with "S"
  // gives "5105S". Types other than I, E and T leave it empty.
  if (ieType == "I") ediType = "5105" + seaAir;
  if (ieType == "E") ediType = "5203" + seaAir;
  if (ieType == "T") ediType = "5301" + seaAir;
  const std::string brokerBox = text("BrokerBox");
  const Field* appDate = row.FindField("AppDate");
  // A missing or null date becomes 0, which leaves DeclDate out of the statement altogether.
  const TDateTime declDate = appDate && !appDate->IsNull() ? appDate->AsDateTime() : 0;

  const EDIBaseColumnFlags& has = Global.EDIBaseHas;
  const std::pair<const char*, bool> optional[] = {
      {"Registration", has.Registration},
      {"SONo", has.SONo},
      {"ManifestNo", has.ManifestNo},
      {"CustomNo", has.CustomNo},
      {"OrderNo", has.OrderNo},
      {"MAWBNo", has.MAWBNo},
      {"HAWBNo", has.HAWBNo},
  };
  std::string columns =
      "Insert Into `EDIBase` (`DeclNo`, `EDIType`, `Customer`, `OPName`, `MsgFunc`, "
      "`BrokerID`, `SubBrokerID`, `IEType`, `DeclType`, `SeaAir`, `Status`, `IsSend`, `AppWay`, ";
  std::string values =
      "Values (:DeclNo, :EDIType, :Customer, :OPName, :MsgFunc, :BrokerID, :SubBrokerID, "
      ":IEType, :DeclType, :SeaAir, :Status, :IsSend, :AppWay, ";
  // The column list and the value list must grow in the same order, since an Insert pairs them by
  // position. The same table later decides which of these parameters are bound.
  for (const auto& [name, present] : optional) {
    if (!present) continue;
    columns += Quoted(name) + ", ";
    values += std::string(":") + name + ", ";
  }
  if (declDate > 0) {
    columns += "`DeclDate`, ";
    values += ":DeclDate, ";
  }
  // The file key closes both lists, so the optional parts before it can all end in a comma.
  columns += "`DBDFilePath`, `DBDFileName`)";
  values += ":DBDFilePath, :DBDFileName)";
  try {
    Query query("");
    query.SetSQL(columns);
    query.AddSQL(values);
    query.ParamByName("DeclNo").SetAsString(text("AppNo"));
    query.ParamByName("EDIType").SetAsString(ediType);
    query.ParamByName("Customer").SetAsString(text("Customer"));
    query.ParamByName("OPName").SetAsString(text("OPName"));
    query.ParamByName("MsgFunc").SetAsString("9");
    query.ParamByName("BrokerID").SetAsString(brokerBox);
    // The last character of the box is taken, so "ABC1" gives "1". The empty case is tested first
    // because size() - 1 would wrap around and substr would throw.
    query.ParamByName("SubBrokerID")
        .SetAsString(brokerBox.empty() ? std::string() : brokerBox.substr(brokerBox.size() - 1));
    query.ParamByName("IEType").SetAsString(ieType);
    query.ParamByName("DeclType").SetAsString(text("AppType"));
    query.ParamByName("SeaAir").SetAsString(seaAir);
    query.ParamByName("Status").SetAsString("XX");
    query.ParamByName("IsSend").SetAsString("#");
    query.ParamByName("AppWay").SetAsString(text("AppWay"));
    for (const auto& [name, present] : optional)
      if (present) query.ParamByName(name).SetAsString(text(name));
    if (declDate > 0) query.ParamByName("DeclDate").SetValue(SQLDateValue(declDate));
    query.ParamByName("DBDFilePath").SetAsString(text("FilePath"));
    query.ParamByName("DBDFileName").SetAsString(text("FileName"));
    query.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// Replaces the file's rows carrying the current OPName with one new row. Folder and name are
// compared in capitals, so a row stored in another letter case is replaced as well; rows of the
// same file under another OPName stay.
bool RegisterDataFileInFileMgr(const std::string& path, const std::string& customer) {
  const DataFilePathParts parts = SplitRegistryPath(path);
  const std::string folder = Trim(parts.Folder);
  const std::string name = Trim(parts.Name);
  const bool withSeaAir = Global.FileMgrHas.SeaAir;
  try {
    const std::shared_ptr<Database> db = FindDatabase("");
    // The old row goes only together with the new one coming in. It is found
    // by a plain read and deleted by its key: a delete comparing the capitals
    // itself passes every row of the registry, and on the server it keeps
    // each of them locked until the commit, so that other workstations'
    // registrations wait for it or deadlock with it.
    db->RunInTransaction([&] {
      Query found("");
      found.SetSQL("Select `FilePath`, `FileName` From `FileMgr`");
      found.AddSQL("Where (UPPER(`FilePath`) = :FPath)");
      found.AddSQL("  and (UPPER(`FileName`) = :FName)");
      found.AddSQL("  and (`OPName` = :OPName)");
      found.ParamByName("FPath").SetAsString(Big5UpperCase(folder));
      found.ParamByName("FName").SetAsString(Big5UpperCase(name));
      found.ParamByName("OPName").SetAsString(Global.OPName);
      found.Open();
      // The keys are collected and the query closed before anything is deleted, so that no open
      // result is being read while its rows disappear.
      std::vector<std::pair<std::string, std::string>> keys;
      for (; !found.Eof(); found.Next())
        keys.emplace_back(found.FieldByName("FilePath").AsString(), found.FieldByName("FileName").AsString());
      found.Close();
      for (const auto& [storedFolder, storedName] : keys) {
        Query remove("");
        remove.SetSQL("Delete From `FileMgr`");
        AddFileKeyCondition(remove, storedFolder, storedName);
        remove.AddSQL("  and (`OPName` = :OPName)");
        remove.ParamByName("OPName").SetAsString(Global.OPName);
        remove.ExecSQL();
      }

      Query insert("");
      insert.SetSQL(
          "Insert Into `FileMgr` (`Customer`, `FilePath`, `FileName`, `CreateDate`, `AppDate`, `OPName`, "
          "`IEType`" +
          std::string(withSeaAir ? ", `SeaAir`)" : ")"));
      insert.AddSQL("Values (:Customer, :FilePath, :FileName, :CreateDate, :AppDate, :OPName, :IEType" +
                    std::string(withSeaAir ? ", :SeaAir)" : ")"));
      insert.ParamByName("Customer").SetAsString(Trim(customer));
      insert.ParamByName("FilePath").SetAsString(folder);
      insert.ParamByName("FileName").SetAsString(name);
      insert.ParamByName("CreateDate").SetValue(SQLDateValue(Today()));
      insert.ParamByName("AppDate").SetValue(SQLDateValue(Today()));
      insert.ParamByName("OPName").SetAsString(Global.OPName);
      insert.ParamByName("IEType").SetAsString(Global.DataIEType);
      if (withSeaAir) insert.ParamByName("SeaAir").SetAsString(Global.SeaEdition ? "S" : "A");
      insert.ExecSQL();
    });
    // Reached only if the transaction ended without an exception. A database error in any step
    // leads to false.
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// True only when a new row was added. False covers both a file that is already registered, under
// whatever OPName, and a failed check or insert, so it does not by itself mean an error.
bool RegisterDataFileIfMissing(const std::string& path, const std::string& customer) {
  const DataFilePathParts parts = SplitRegistryPath(path);
  try {
    Query found("");
    found.SetSQL("Select Count(*) as `CNT` From `FileMgr`");
    AddFileKeyCondition(found, Trim(parts.Folder), Trim(parts.Name));
    found.Open();
    if (found.FieldByName("CNT").AsInteger() > 0) return false;
  } catch (const DbError&) {
    return false;
  }
  return RegisterDataFileInFileMgr(path, customer);
}

void UpdateFileMgrFileSize(const std::string& path) {
  const std::int64_t size = FileByteSize(path);
  // An empty file or a size that could not be read as positive leaves the stored size as it was.
  if (size <= 0) return;
  SetFileMgrCount(path, "FileSize", size);
}

// Stores the last numbered item of the work table and not its number of rows, so trailing rows
// without a number do not count.
void UpdateFileMgrItemNo(const std::string& workDatabase, const std::string& path) {
  UpdateCountFromWorkTable(workDatabase, "Item.DB", path, "ItemNo");
}

void UpdateFileMgrPAKGNo(const std::string& workDatabase, const std::string& path) {
  UpdateCountFromWorkTable(workDatabase, "Packing.DB", path, "PAKGNo");
}

// For a caller that already has the table at hand; LastItemNumber puts the cursor back where it
// can, so the caller's position is kept.
void UpdateFileMgrItemNoFromTable(DataSet& table, const std::string& path) {
  SetFileMgrItemNo(path, LastItemNumber(table));
}

void UpdateFileMgrPAKGNoFromTable(DataSet& table, const std::string& path) {
  SetFileMgrPAKGNo(path, LastItemNumber(table));
}

void SetFileMgrItemNo(const std::string& path, std::int64_t number) {
  SetFileMgrCount(path, "ItemNo", number);
}

void SetFileMgrPAKGNo(const std::string& path, std::int64_t number) {
  SetFileMgrCount(path, "PAKGNo", number);
}

}  // namespace vyr
