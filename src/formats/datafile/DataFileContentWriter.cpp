/*
 * Turns the tables of a work folder and the matching options in Global into the sequence of fields
 * that the data file reader takes back. WriteDBDContent owns the run: it sets up one sink, lets
 * WriteContent send the blocks through it in file order, then closes the handle. The blocks share
 * the sink's failure state, so a failed write ends the row loops early and turns later field
 * writes into no-ops. Body tables are trimmed before they are counted, and side files bypass the
 * sink's buffer, which makes the place of the flush matter.
 */
#include "formats/datafile/DataFileContentWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFileContext.h"
#include "common/files/ContainerFileWriter.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "formats/datafile/EntryLabels.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr::datafile {

using namespace literals;

namespace {

// The file being written, in one of the two modes. After the first failure
// every further write is skipped and Ok stays false.
class ContentSink {
 public:
  // The mode picks one handle for the whole life of the sink. raw_ is declared before handle_ and
  // is therefore initialised first, which the choice of handle_ relies on; swapping the two
  // members would read raw_ before it has a value.
  ContentSink(int mode, FileHandle fileHandle, FileHandle rawHandle)
      : raw_(mode == kWriteRaw), handle_(raw_ ? rawHandle : fileHandle) {}

  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  FileHandle Handle() const { return handle_; }
  bool Raw() const { return raw_; }
  ContainerFileWriter& Writer() { return writer_; }

  // In raw mode a string is a 16-bit byte count followed by that many bytes. An over-long text has
  // to fail, because a wrapped count would shift the fields behind it. An empty text is its count
  // alone.
  void String(std::string_view text) {
    if (!ok_) return;
    if (!raw_) {
      if (text.size() > static_cast<std::size_t>(kMaxContainerStringBytes)) {
        // The result goes straight into ok_, since passing it through Buffered would log a second,
        // more general error for the same text.
        ok_ = writer_.BufWriteString(handle_, text);  // refuses and logs the over-long text
        return;
      }
      Buffered(writer_.BufWriteString(handle_, text));
      return;
    }
    if (text.size() > static_cast<std::size_t>(kMaxContainerStringBytes)) {
      RawFailed(3, "a text of " + std::to_string(text.size()) + " bytes is longer than a string field holds");
      return;
    }
    const auto length = static_cast<std::uint16_t>(text.size());
    if (!WriteAllBytes(handle_, &length, 2) || (length > 0 && !WriteAllBytes(handle_, text.data(), length)))
      RawFailed(3, SystemErrorText(errno));
  }
  // In raw mode the four bytes go out in the machine's own order, and DataFileInput::Int copies
  // them back the same way, so neither side can start swapping bytes alone.
  void Int(std::int32_t value) {
    if (!ok_) return;
    if (!raw_) return Buffered(writer_.BufWriteInt(handle_, value));
    if (!WriteAllBytes(handle_, &value, sizeof value)) RawFailed(4, SystemErrorText(errno));
  }
  void Flag(bool value) {
    if (!ok_) return;
    const std::uint8_t byte = value ? 1 : 0;
    if (!raw_) return Buffered(writer_.BufWriteByte(handle_, byte));
    if (!WriteAllBytes(handle_, &byte, 1)) RawFailed(6, SystemErrorText(errno));
  }
  // Raw fields are already with the system, so there is nothing to flush. For the buffered writer
  // only a negative result is a failure; zero is not.
  void Flush() {
    if (!ok_ || raw_) return;
    Buffered(writer_.BufWriteFlush(handle_, -1) >= 0);
  }

 private:
  // Only a failure touches ok_, so a later success cannot hide an earlier error.
  void Buffered(bool written) {
    if (written) return;
    ok_ = false;
    LogReadWriteError(LocalizeWording("在儲存檔案時發生錯誤!"_b5) + "\r\n" + SystemErrorText(errno), false);
  }
  // The place in the message tells which kind of field failed: 3 a string, 4 an integer, 6 a flag.
  void RawFailed(int place, const std::string& errorText) {
    ok_ = false;
    LogReadWriteError(
        LocalizeWording("在儲存 DBD 資料檔時發生錯誤("_b5) + std::to_string(place) + ")!\r\n" + errorText,
        true);
  }

  bool raw_;
  FileHandle handle_;
  bool ok_ = true;
  ContainerFileWriter writer_;
};

// The rows removed here are the ones ListRowsTheSaveDrops names before a
// save: both go by BodyRowIsEmpty.
void RemoveTrailingEmptyRows(Table& table, int extras) {
  // The last row is sought again after each delete, and the loop ends at the first row with data.
  // Of the rows data, empty, data, empty, empty the final two go, while the empty one in the
  // middle stays.
  table.Last();
  while (!table.IsEmpty() && BodyRowIsEmpty(table, extras)) {
    table.Delete();
    table.Last();
  }
}

// Removes the trailing empty rows of a body table of the folder; false when
// the folder has no such table. The last row is read from the end first:
// most tables end with a row of data, and reaching the last row from the
// front reads every row.
bool TrimBody(const std::string& folder, const BodyTableSlot& slot) {
  Table table(slot.TableName, folder);
  if (!table.Exists()) return false;
  bool endsEmpty = false;
  {
    // In reverse order the first row of this cursor is the last of the table. It lives in its own
    // block so that it is gone before the table is opened for deleting.
    Table fromEnd(slot.TableName, folder);
    fromEnd.SetReverseOrder(true);
    fromEnd.SetOpenMode(OpenMode::ReadOnly);
    fromEnd.Open();
    endsEmpty = !fromEnd.IsEmpty() && BodyRowIsEmpty(fromEnd, slot.Extras);
  }
  if (endsEmpty) {
    table.Open();
    RemoveTrailingEmptyRows(table, slot.Extras);
  }
  return true;
}

// Trimming comes first, so a table of nothing but empty rows counts as having none and does not
// raise the file version. The call therefore changes the table, although it answers a question.
bool BodyHasRows(const std::string& folder, const BodyTableSlot& slot) {
  if (!TrimBody(folder, slot)) return false;
  Table table(slot.TableName, folder);
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  return !table.IsEmpty();
}

// The values form one text joined by slashes, without duplicates. With "123/45" in the list, "12"
// matches neither item and gives "123/45/12", while a second "45" returns early.
void CollectF10Value(const std::string& value) {
  if (value.empty()) return;
  std::string& list = Global.SavedF10Values;
  // Whole items only: "12" is still added when "123" is in the list.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find('/', start), list.size());
    if (list.compare(start, end - start, value) == 0) return;
    start = end + 1;
  }
  if (!list.empty()) list += "/";
  list += value;
}

// A table is an optional name, the row count, the column count, the column names and then the
// cells row by row. A folder without the table still gets two zero counts, because the reader
// expects a fixed number of tables for each version.
void WriteDBDBodyTable(ContentSink& sink, const std::string& folder, const BodyTableSlot& slot, bool named) {
  if (named) sink.String(slot.StoredName);
  if (!TrimBody(folder, slot)) {
    sink.Int(0);
    sink.Int(0);
    return;
  }
  // The cursor reads the rows in one pass; the count comes apart.
  Table table(slot.TableName, folder);
  // Counted after TrimBody, otherwise the number would include rows that the loop below no longer
  // finds.
  std::int64_t rows = 0;
  {
    Query count(folder);
    count.SetSQL("Select Count(*) as CNT from `" + std::string(slot.TableName) + "`");
    count.Open();
    rows = count.FieldByName("CNT").AsInteger();
  }
  table.SetOpenMode(OpenMode::ReadOnly);
  table.Open();
  // The housekeeping columns are left out by position, so they must stand last. An item table of
  // 52 fields with 2 extras writes the first 50.
  const int columns = table.FieldCount() - slot.Extras;
  sink.Int(static_cast<std::int32_t>(rows));
  sink.Int(columns);
  for (int i = 0; i < columns; ++i) sink.String(table.Fields(i).FieldName());
  const bool collect = slot.BodyType == 'I' && Global.FileMgrHasF10Value;
  // Looked up once for the whole table; null means that nothing is collected.
  Field* f10 = collect ? table.FindField("F10") : nullptr;
  for (table.First(); !table.Eof() && sink.Ok(); table.Next()) {
    for (int i = 0; i < columns; ++i) sink.String(table.Fields(i).AsString());
    if (f10) CollectF10Value(f10->AsString());
  }
  table.Close();
}

// The order of fields must match ReadFieldDefinitions. The nine flags can be written without a
// version test because both versions that WriteContent uses are later than the dates that gate
// them: "0900709" already sorts after "0890922".
void WriteFieldDefinitions(ContentSink& sink, const std::string& folder) {
  Table cb22d("CB22D", folder);
  cb22d.SetOpenMode(OpenMode::ReadOnly);
  cb22d.Open();
  sink.Int(cb22d.RecordCount());
  auto text = [&](const char* name) { sink.String(cb22d.FieldByName(name).AsString()); };
  auto number = [&](const char* name) {
    sink.Int(static_cast<std::int32_t>(cb22d.FieldByName(name).AsInteger()));
  };
  auto flag = [&](const char* name) { sink.Flag(cb22d.FieldByName(name).AsBoolean()); };
  for (cb22d.First(); !cb22d.Eof() && sink.Ok(); cb22d.Next()) {
    text("Type");
    number("FieldNo");
    text("FieldName");
    number("FieldLength");
    number("UnitLength");
    text("UnitPosition");
    text("DefaultUnit");
    const auto decimal = static_cast<std::int32_t>(cb22d.FieldByName("Decimal").AsInteger());
    sink.Int(decimal == kDecimalFourCut ? kDecimalStoredForFourCut : decimal);
    text("Attribute");
    text("SumMode");
    text("LogicCheckMode");
    for (const char* name : {"Hide", "SubTotal", "SumLine", "UseDOZ", "SuspendFormular", "EnterCopy",
                             "ExitCopy", "AutoEditMode", "KeepBackUnit"})
      flag(name);
  }
  cb22d.Close();
}

// ReadOptions takes these fields in the same order. It stores the text after DataIEType, here the
// master form path, in Global.DataTables, and OPName in Global.DataLoginUser.
void WriteHead(ContentSink& sink, const std::string& version) {
  sink.String(kDataSignature);
  sink.String(version);
  for (const std::string* jumper :
       {&Global.ItemJumper, &Global.PakgJumper, &Global.PK13Jumper, &Global.PK15Jumper, &Global.PK16Jumper})
    sink.String(*jumper);
  sink.String(Global.DataIEType);
  sink.String(Global.LoadedMasterFormPath);
  sink.Flag(Global.UseOneBigBMark);
  sink.String(Global.OPName);
  sink.Flag(Global.LockedByUser);
  sink.Flag(Global.LockedByEDI);
  sink.Int(CountryCodeToInt(Global.LocaleCountryCode.empty() ? "886" : Global.LocaleCountryCode));
}

void WriteEntries(ContentSink& sink, const std::string& folder) {
  // This may add rows to Entry, so it has to run before the count is written.
  PrepareEntryForSave(folder);
  Table entry("Entry", folder);
  entry.SetOpenMode(OpenMode::ReadOnly);
  entry.Open();
  sink.Int(entry.RecordCount());
  for (entry.First(); !entry.Eof() && sink.Ok(); entry.Next()) {
    sink.Int(static_cast<std::int32_t>(entry.FieldByName("EntryNo").AsInteger()));
    const std::string text = CleanEntryLineBreaks(entry.FieldByName("Data").AsString());
    // The reader works out from this length how many pieces follow: 5000 bytes come as 2048, 2048
    // and 904. An empty text is a length of 0 with no piece behind it.
    sink.Int(static_cast<std::int32_t>(text.size()));
    for (std::string_view piece : SplitEntryPieces(text)) sink.String(piece);
  }
  entry.Close();
}

void LogMergeError(const std::string& path, const std::vector<std::string>& errors, const std::string& text) {
  std::string message = path;
  for (const std::string& error : errors) message += "\r\n" + error;
  LogReadWriteError(LocalizeWording(message + "\r\n" + text), false);
}

// Copies Header<base>.BIN or Footer<base>.BIN of the folder into the output,
// waiting for a side file that another program may still be writing.
bool MergeBINFile(ContentSink& sink, const std::string& folder, const std::string& kind,
                  const std::string& baseName) {
  // After an earlier failure the side file is neither waited for nor appended behind a gap.
  if (!sink.Ok()) return false;
  const std::string path = AddPathBackslash(folder) + kind + baseName + ".BIN";
  std::vector<std::string> errors;
  // Retries tend to repeat one error, so a text is noted once and the log message stays short.
  auto note = [&errors](const std::string& error) {
    for (const std::string& seen : errors)
      if (seen == error) return;
    errors.push_back(error);
  };
  int checks = 0;
  bool found = false;
  for (; checks < 10 && !found; ++checks) {
    // The first check comes at once and the other nine wait 500 ms each, so a missing file costs
    // 4.5 seconds before the sink fails.
    if (checks > 0) CurrentClock().Wait(std::chrono::milliseconds(500));
    std::error_code error;
    found = std::filesystem::exists(ToFsPath(path), error);
    if (!found) note(error ? error.message() : SystemErrorText(ENOENT));
  }
  if (!found) {
    LogMergeError(path, errors, "在 MergeBINFile 寫入 BIN 檔時找不到此檔案(試了10次) !"_b5);
    sink.Fail();
    return false;
  }
  if (checks > 1)
    LogMergeError(path, errors,
                  "在 MergeBINFile 寫入 BIN 檔時，試了 "_b5 + std::to_string(checks) + " 次才找到該檔 !"_b5);

  int input = -1;
  int tries = 0;
  // A file that exists may still refuse to open, so opening has its own ten tries. Errors noted
  // during the search stay in the list and appear in the messages of this stage too.
  for (; tries < 10 && input < 0; ++tries) {
    if (tries > 0) CurrentClock().Wait(std::chrono::milliseconds(500));
    input = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) note(SystemErrorText(errno));
  }
  if (input < 0) {
    LogMergeError(path, errors, "在 MergeBINFile 寫入 BIN 檔時發生錯誤(3) !"_b5);
    sink.Fail();
    return false;
  }
  if (tries > 1) LogMergeError(path, errors, std::to_string(tries) + " 次才開檔成功 !"_b5);

  // The side file is copied byte for byte to the handle, without a length in front. Fields still
  // waiting in the sink's buffer would land behind these bytes, which is why WriteContent flushes
  // before the footer.
  char piece[1024];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(input, piece, sizeof piece);
    if (got < 0) {
      // A signal interrupted the read before it delivered anything, so the same piece is asked for
      // again.
      if (errno == EINTR) continue;
      LogMergeError(path, errors,
                    "在 MergeBINFile 寫入 BIN 檔時發生錯誤(1) !"_b5 + "\r\n" + SystemErrorText(errno));
      ok = false;
      break;
    }
    if (got == 0) break;
    if (!WriteAllBytes(sink.Handle(), piece, static_cast<std::size_t>(got))) {
      LogMergeError(path, errors,
                    "在 MergeBINFile 寫入 BIN 檔時發生錯誤(2) !"_b5 + "\r\n" + SystemErrorText(errno));
      ok = false;
      break;
    }
  }
  ::close(input);
  if (!ok) sink.Fail();
  return ok;
}

void WriteContent(ContentSink& sink, const std::string& folder, bool headerOnly,
                  const std::string& baseName) {
  const std::vector<BodyTableSlot>& slots = BodyTableSlots();
  bool newest = false;
  if (!headerOnly) {
    // Rows in either of the last two tables call for five named tables under "0940606"; otherwise
    // three unnamed ones follow under "0900709". The reader derives the layout from the version
    // alone, so version, table count and names must change together.
    newest = BodyHasRows(folder, slots[3]) || BodyHasRows(folder, slots[4]);
    WriteHead(sink, std::string(newest ? kNewestVersion : kThreeBodyVersion));
    WriteFieldDefinitions(sink, folder);
  } else {
    MergeBINFile(sink, folder, "Header", baseName);
  }
  WriteEntries(sink, folder);
  if (headerOnly) {
    sink.Flush();
    MergeBINFile(sink, folder, "Footer", baseName);
    return;
  }
  for (std::size_t i = 0; i < (newest ? 5u : 3u); ++i) WriteDBDBodyTable(sink, folder, slots[i], newest);
  // The trailer is left out when the three lists are empty; the reader then meets the end of the
  // file and leaves its lists empty as well.
  if (!Global.SuspendBody.empty() || !Global.SuspendEntry.empty() || !Global.SuspendFormular.empty()) {
    sink.String(kSuspendMark);
    sink.String(Global.SuspendBody);
    sink.String(Global.SuspendEntry);
    sink.String(Global.SuspendFormular);
  }
  sink.Flush();
}

}  // namespace

void PrepareEntryForSave(const std::string& folder) {
  Table entry("Entry", folder);
  entry.Open();
  const std::pair<int, bool> underline[] = {{kBigBUnderlineEntry, Global.BigBPrintUnderline},
                                            {kUnderlineEntry, Global.PrintUnderLine},
                                            {kUnderlineKeepPosEntry, Global.UnderLineKeepPos}};
  for (const auto& [entryNo, on] : underline) {
    // A row already in Entry keeps its value; the option in Global only fills a gap.
    if (entry.FindKey({Variant(static_cast<std::int64_t>(entryNo))})) continue;
    try {
      entry.Append();
      entry.FieldByName("EntryNo").SetAsInteger(entryNo);
      entry.FieldByName("Data").SetAsString(on ? "Y" : "N");
      entry.Post();
    } catch (const DbError&) {
      // Cancelling returns the table to browsing, so the next option can still be tried. A refused
      // row is not reported.
      if (entry.State() != DataSetState::Browse) entry.Cancel();
    }
  }
  SetValueLabels(entry);
  entry.First();
  entry.Close();
}

bool WriteDBDContent(const std::string& folder, int mode, FileHandle fileHandle, bool headerOnly,
                     FileHandle rawHandle, const std::string& baseName) {
  ContentSink sink(mode, fileHandle, rawHandle);
  sink.Writer().BufWriteInit();
  // Exceptions are turned into a failed sink here, so control still reaches the close below and
  // the caller gets false.
  try {
    WriteContent(sink, folder, headerOnly, baseName);
  } catch (const std::exception& error) {
    sink.Fail();
    LogReadWriteError(LocalizeWording("在儲存檔案時發生錯誤!"_b5) + "\r\n" + error.what(), false);
  }
  sink.Writer().BufWriteClear();
  // A file that the system could not close may not hold what was written.
  if (::close(sink.Handle()) != 0 && sink.Ok()) {
    // Reached only when nothing failed before, since an earlier failure has already been logged.
    sink.Fail();
    LogReadWriteError(LocalizeWording("在儲存檔案時發生錯誤!"_b5) + "\r\n" + SystemErrorText(errno), false);
  }
  return sink.Ok();
}

}  // namespace vyr::datafile
