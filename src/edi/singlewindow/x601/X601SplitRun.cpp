/*
 * Runs the batch work on one X601 source: registering it, writing a data file for each item, then
 * checking, sending and listing those files for printing. The steps hand over through flags in
 * X601Son2. SplitX601File sets Created and Sum, CheckX601ItemFiles asks for both and sets Checked,
 * PrepareX601Send settles the message IDs through MsgIDError, and SendX601ItemFiles asks for
 * Checked without MsgIDError and sets Send. The passes share two global work folders, one for the
 * file being read and one for the item being written, and clear them, so they must run one after
 * another.
 */
#include "edi/singlewindow/x601/X601SplitRun.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/TableRepair.h"
#include "common/files/FileHelpers.h"
#include "common/messages/ETradeMessageNo.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/etrade/SenderOperations.h"
#include "edi/singlewindow/x601/X601Split.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The set lives inside the function, so it exists from the first call on, even one made while
// other globals are still being constructed.
template <>
HookSet<X601SplitHooks>& HooksOf<X601SplitHooks>() {
  static HookSet<X601SplitHooks> hooks;
  return hooks;
}

namespace {

// Header fields an item file gets or gives.
constexpr int kItemMakerCode = 13033, kItemMakerName = 13034, kItemMakerAddress = 13035;
constexpr int kItemPackingCode = 15336, kItemPackingNote = 15572;
constexpr int kItemDocNo = 15514, kItemValidity = 15566, kItemContent = 15568;
constexpr int kItemMakerText = 15624, kItemMessageId = 15274, kItemReference = 15512;
constexpr int kItemAmount = 15346, kItemFunctionCode = 15321;
// Entries whose numbers WriteItemFile multiplies to get the value of kItemAmount.
constexpr int kAmountFactors[] = {15620, 10000, 15348};

const std::string kX601Separator(66, '-');

// A request left empty never stops the run.
bool StopNow(const X601StopRequest& stop) { return stop && stop(); }

// Walks the X601Son2 rows of the source in their order, the table standing
// on each row while visit runs; visit returns false to end the walk.
void ForEachItemRow(Table& items, const std::string& sourceName, const std::function<bool()>& visit) {
  // Leaving the loop at once keeps the table on the row that ended the walk; SplitX601File goes on
  // reading that row.
  for (items.First(); !items.Eof(); items.Next())
    if (Big5SameText(items.FieldByName("DBDFileName").AsString(), sourceName) && !visit()) return;
}

// Any value other than "T", an empty one included, counts as not set.
bool ItemRowFlag(Table& items, const char* flag) { return items.FieldByName(flag).AsString() == "T"; }

// All values go into one Edit and Post, so a refused one leaves the whole row as it was.
void SetRowValues(Table& items, const std::vector<std::pair<const char*, std::string>>& values) {
  try {
    items.Edit();
    for (const auto& [column, value] : values) items.FieldByName(column).SetAsString(value);
    items.Post();
  } catch (const DbError&) {
    items.Cancel();
  }
}

// The parts are simply joined, so source.Folder has to end with its separator. Item files lie
// beside their source.
std::string ItemFilePath(const X601SplitSource& source, Table& items) {
  return source.Folder + items.FieldByName("NewFileName").AsString() + ".DBD";
}

// Clearing comes first so that nothing of the file read before stays in the folder, and the tables
// must exist before the file is read into them.
bool ReadIntoWorkFolder(const std::string& path, const std::string& folder) {
  ClearWorkFolder(folder);
  return MakeWorkTables(folder, false, false) && ReadDBDToFolder(path, folder, false, false);
}

bool SaveWorkFolder(const std::string& folder, const std::string& path) {
  return SaveFolderToDBD(folder, path, false, true, false, false, false, false);
}

// The sender comes from the header of the file in the folder, so that file must have been read
// before a new message ID is asked for.
std::string SenderIdIn(const std::string& folder) {
  return Trim(ReadEntryFieldIn(folder, Global.Roles.EntryField("EZ74")));
}

// Asks a question with Yes, No and Yes to all, unless Yes to all was
// given before. False when the user said No.
bool GoOnAfter(const std::string& question, bool& yesToAll) {
  // yesToAll belongs to the caller and holds for one kind of question; PrepareX601Send resets it
  // before asking another.
  if (yesToAll) return true;
  const int answer = ShowMessageBox(question, mtConfirmation, mbYes | mbNo | mbYesToAll);
  yesToAll = answer == mrYesToAll;
  return answer == mrYes || answer == mrYesToAll;
}

// Copies the body rows first..last of the source into the item's body with
// the given mark (empty: as they are).
void CopyBodyRows(Table& from, Table& to, int first, int last, const std::string& mark, bool firstOfItem) {
  for (int row = first; row <= last; ++row) {
    // Record numbers from 1, as LocateSplitItems counts them; the source table must therefore
    // stand in the same order as when its marks were read.
    from.SetRecNo(row);
    to.Append();
    // Columns are matched by name, so one that the item's table does not have is passed over.
    for (int i = 0; i < from.FieldCount(); ++i)
      if (Field* target = to.FindField(from.Fields(i).FieldName())) target->SetValue(from.Fields(i).Value());
    if (!mark.empty()) to.FieldByName("F1").SetAsString(mark);
    // Every item file holds a single item, so its first row is numbered 1 whatever number it had
    // in the source. For item 3 in rows 9 to 11, row 9 gets "   1" and the others keep their blank
    // mark. This has to follow the copying, which would overwrite it.
    if (firstOfItem && row == first) {
      to.FieldByName("F1").SetAsString("   1");
      if (Field* sequence = to.FindField("F192")) sequence->SetAsString("   1");
    }
    to.Post();
  }
}

// The order of the records is kept, so entry i is record i + 1, which is what LocateSplitItems
// expects.
std::vector<std::string> BodyMarks(Table& body) {
  std::vector<std::string> marks;
  for (body.First(); !body.Eof(); body.Next()) marks.push_back(body.FieldByName("F1").AsString());
  return marks;
}

// The first line stays the same in each file; without a date the second is empty but its line
// break remains.
std::string ValidityText(Table& items) {
  const TDateTime date = items.FieldByName("CDate").AsDateTime();
  return "^__  ^_  ^_\r\n" + (date > 0 ? FormatDateText("eee  mm  dd", date) : std::string());
}

// Only the number in the entry is used; any text before or after it is dropped.
double AmountFactor(const std::string& folder, int entryNo) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(ReadEntryFieldIn(folder, entryNo), prefix, number, suffix);
  return number;
}

// The header of the item file read into folder: the row's values, the
// message ID and the reference; the ID is returned.
std::string WriteItemHeader(const std::string& folder, Table& items) {
  auto value = [&](const char* column) { return items.FieldByName(column).AsString(); };
  WriteEntryFieldIn(folder, kItemMakerCode, value("MCode"));
  WriteEntryFieldIn(folder, kItemMakerName, value("MName"));
  WriteEntryFieldIn(folder, kItemMakerAddress, value("MAddress"));
  WriteEntryFieldIn(folder, kItemContent, value("Content"));
  WriteEntryFieldIn(folder, kItemPackingCode, value("BCode"));
  WriteEntryFieldIn(folder, kItemPackingNote, value("BNote"));
  WriteEntryFieldIn(folder, kItemValidity, ValidityText(items));
  WriteEntryFieldIn(folder, kItemDocNo, value("DOCNo"));
  // The maker's name, code and address once more as one labelled text, so a change to these
  // columns has to reach both this entry and the three single ones above.
  WriteEntryFieldIn(folder, kItemMakerText,
                    "製造商名稱："_b5 + value("MName") + "\r\n" + "製造商代號："_b5 + value("MCode") +
                        "\r\n" + "製造商地址："_b5 + value("MAddress"));
  std::string id = value("MsgID");
  std::string reason;
  // An unsent item split again on the same day keeps its ID; one that was sent, has no ID or has
  // an ID of another day gets a new one. The send log is asked last, only when the cheaper tests
  // have not decided.
  if (value("Send") == "T" || id.empty() || !IsMessageIDUsable(id, reason))
    id = NewETradeMessageNo(SenderIdIn(folder), false);
  WriteEntryFieldIn(folder, kItemMessageId, id);
  // "X6" and the time to the second: 5 March 2024, 14:07:09 gives X6240305140709.
  WriteEntryFieldIn(folder, kItemReference, FormatDateTimeGeneral("\"X6\"yymmddhhnnss", Now()));
  return id;
}

void RegisterItemFile(const std::vector<std::pair<std::string, Variant>>& keptValues,
                      const std::string& folder, const std::string& name) {
  Table files("FileMgr");
  files.Open();
  try {
    // A file written again takes over its existing entry instead of getting a second one.
    if (files.Locate("FilePath;FileName", {folder, name}, {true, false}))
      files.Edit();
    else
      files.Append();
    // The caller's values come first so that the path, name, operator, date and count set below
    // win over them. A column FileMgr does not have is skipped, and a value it refuses costs only
    // that value, not the entry.
    for (const auto& [column, value] : keptValues)
      if (Field* target = files.FindField(column)) {
        try {
          target->SetValue(value);
        } catch (const DbError&) {
        }
      }
    files.FieldByName("FilePath").SetAsString(folder);
    files.FieldByName("FileName").SetAsString(name);
    files.FieldByName("OPName").SetAsString(Global.OPName);
    files.FieldByName("CreateDate").SetAsDateTime(Today());
    files.FieldByName("Times").SetAsInteger(0);
    files.Post();
  } catch (const DbError&) {
    files.Cancel();
  }
}

// Whether the target may be written: a missing one always, an existing one
// by the answer (the to-all answers are kept).
bool MayWriteTarget(const std::string& target, int& toAll) {
  if (!LocalFileExists(target)) return true;
  if (toAll == mrYesToAll) return true;
  if (toAll == mrNoToAll) return false;
  const int answer = ShowMessageBox(target + "\r\n" + "此 DBD 資料檔已存在，要覆蓋嗎 ?"_b5, mtConfirmation,
                                    mbYes | mbNo | mbYesToAll | mbNoToAll);
  // Only the to-all answers are stored; a plain Yes or No holds for this file alone, and toAll
  // stays 0 so that the next one is asked about again.
  if (answer == mrYesToAll || answer == mrNoToAll) toAll = answer;
  return answer == mrYes || answer == mrYesToAll;
}

// Writes the item file of one block; true when it was saved.
bool WriteItemFile(const X601SplitSource& source, const SplitItemBlock& block, int lastHeadingFirst,
                   int lastHeadingLast, Table& items, const std::string& target) {
  const std::string& work = Global.WorkReceiverPath;
  std::error_code code;
  // The item file starts as a full copy of the source, so header entries not rewritten below carry
  // over. With the error code a failed copy makes the function return false instead of throwing.
  std::filesystem::copy_file(ToFsPath(source.Folder + source.Name + ".DBD"), ToFsPath(target),
                             std::filesystem::copy_options::overwrite_existing, code);
  if (code || !ReadIntoWorkFolder(target, work)) return false;
  const std::string id = WriteItemHeader(work, items);
  {
    // The inner block ends the life of both tables before the sum hook and the saving work on the
    // same folder.
    Table from("eTrade", Global.WorkSourcePath);
    from.SetOpenMode(OpenMode::ReadOnly);
    from.Open();
    Table to("eTrade", work);
    to.Open();
    // The copy still holds the rows of every item, so they go before this item's rows are added.
    to.EmptyTable();
    if (TableExistsIn("Item", work)) {
      Table item("Item", work);
      item.Open();
      item.EmptyTable();
    }
    // With "每項" the latest heading is repeated in each item that follows it; with "頭項" it goes
    // only into the item it stands directly before. For one heading above items 1 to 3 that means
    // three files or just the first. Any other value copies no heading.
    if (source.BigMark == "每項"_b5 && lastHeadingFirst > 0)
      CopyBodyRows(from, to, lastHeadingFirst, lastHeadingLast, "B", false);
    else if (source.BigMark == "頭項"_b5 && block.HeadingFirst > 0)
      CopyBodyRows(from, to, block.HeadingFirst, block.HeadingLast, "B", false);
    CopyBodyRows(from, to, block.ItemRow, block.LastRow, {}, true);
  }
  const auto& sum = HooksOf<X601SplitHooks>().Installed().SumItemFile;
  // The hook is optional. It runs before the factors are read, so whatever it writes into those
  // entries counts in the amount.
  if (sum) sum(work, target);
  double amount = 1;
  for (int factor : kAmountFactors) amount *= AmountFactor(work, factor);
  // The cast cuts the fraction off instead of rounding: 1234.9 is written as 1234.
  WriteEntryFieldIn(work, kItemAmount, IntMoneyText(static_cast<std::int64_t>(amount), 0));
  if (!SaveWorkFolder(work, target)) return false;
  // The flags change only after the file is saved. Checked and Send go back to "F" because an
  // earlier check or sending was of the former content.
  SetRowValues(items, {{"MsgID", id}, {"Sum", "T"}, {"Created", "T"}, {"Checked", "F"}, {"Send", "F"}});
  return true;
}

// Each part brings its own leading comma, so that an empty list still gives a complete sentence.
std::string Summary(const std::string& head, const X601PassCounts& counts, std::vector<std::string> parts) {
  std::string text = head + std::to_string(counts.Files) + " 個檔案"_b5;
  for (const std::string& part : parts) text += part;
  return text + "。"_b5;
}

}  // namespace

bool AddX601SourceFile(const std::string& folder, const std::string& name) {
  const std::string path = folder + name + ".DBD";
  if (!LocalFileExists(path)) {
    ShowMessageBox(path + "\r\n" + "找不到此 DBD 資料檔 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string& work = Global.WorkSourcePath;
  if (!ReadIntoWorkFolder(path, work)) return false;
  const std::string docNo = Trim(ReadEntryFieldIn(work, kItemDocNo));
  bool genDocNo = false;
  // The other numbers are derived from the source's own, so without one there is nothing to ask.
  if (!docNo.empty())
    genDocNo = ShowMessageBox("申請書(證明書)號碼："_b5 + docNo + "\r\n" + "自動產生其餘的號碼嗎 ?"_b5,
                              mtConfirmation, mbYes | mbNo) == mrYes;
  {
    Table sources("X601Son1");
    sources.Open();
    // The source is posted before its items; when that fails no item rows are added, and the work
    // folder is cleared on this way out too.
    try {
      sources.Append();
      sources.FieldByName("DBDFilePath").SetAsString(folder);
      sources.FieldByName("DBDFileName").SetAsString(name);
      sources.FieldByName("DOCNo").SetAsString(docNo);
      // This value matches neither heading test in WriteItemFile, so a new source is split without
      // headings until it is changed.
      sources.FieldByName("BigMark").SetAsString("不管"_b5);
      sources.FieldByName("GenDOCNo").SetAsString(genDocNo ? "是"_b5 : "否"_b5);
      sources.Post();
    } catch (const DbError&) {
      sources.Cancel();
      ClearWorkFolder(work);
      return false;
    }
  }
  // BuildSplitRows reads the work folder, so the clearing has to wait until it is done.
  AppendSplitRows(name, BuildSplitRows(work, name, docNo, genDocNo));
  ClearWorkFolder(work);
  return true;
}

bool FindX601Source(const std::string& folder, const std::string& name, X601SplitSource& source) {
  Table sources("X601Son1");
  sources.SetOpenMode(OpenMode::ReadOnly);
  sources.Open();
  // When nothing matches, source keeps the values it came with.
  if (!sources.Locate("DBDFilePath;DBDFileName", {folder, name}, {true, false})) return false;
  source.Folder = sources.FieldByName("DBDFilePath").AsString();
  source.Name = sources.FieldByName("DBDFileName").AsString();
  source.DOCNo = sources.FieldByName("DOCNo").AsString();
  source.BigMark = sources.FieldByName("BigMark").AsString();
  return true;
}

void DeleteX601Source(const std::string& folder, const std::string& name) {
  {
    Table sources("X601Son1");
    sources.Open();
    if (sources.Locate("DBDFilePath;DBDFileName", {folder, name}, {true, false})) sources.Delete();
  }
  try {
    Query items;
    // An empty name can be stored as Null or as an empty text, and in SQL an equality never
    // matches Null, so both are named.
    if (name.empty()) {
      items.SetSQL("Delete From `X601Son2` Where `DBDFileName` Is Null Or `DBDFileName` = ''");
    } else {
      items.SetSQL("Delete From `X601Son2` Where `DBDFileName` = :DataName");
      items.ParamByName("DataName").SetAsString(name);
    }
    items.ExecSQL();
  } catch (const DbError&) {
    // Item rows left behind are listed under no source and do no harm.
  }
}

void DeleteX601Item(const std::string& sourceName, int itemNo) {
  Table items("X601Son2");
  items.Open();
  for (items.First(); !items.Eof(); items.Next()) {
    if (Big5SameText(items.FieldByName("DBDFileName").AsString(), sourceName) &&
        items.FieldByName("ItemNo").AsInteger() == itemNo) {
      items.Delete();
      // One row at most is deleted, and the walk ends here so that it does not go on from a record
      // that is gone.
      return;
    }
  }
}

// The blocks are located anew in the source file as it is now, and each is paired with its
// X601Son2 row by item number. The result counts the files written, not the items found.
int SplitX601File(const X601SplitSource& source,
                  const std::vector<std::pair<std::string, Variant>>& keptValues,
                  const X601StopRequest& stop) {
  const std::string path = source.Folder + source.Name + ".DBD";
  if (!LocalFileExists(path)) {
    ShowMessageBox(path + "\r\n" + "找不到此 DBD 資料檔 !"_b5, mtWarning, mbOK);
    return 0;
  }
  if (!ReadIntoWorkFolder(path, Global.WorkSourcePath)) return 0;
  std::vector<std::string> marks;
  {
    Table body("eTrade", Global.WorkSourcePath);
    body.SetOpenMode(OpenMode::ReadOnly);
    body.Open();
    marks = BodyMarks(body);
  }
  Table items("X601Son2");
  items.Open();
  int written = 0, toAll = 0;
  int lastHeadingFirst = 0, lastHeadingLast = 0;
  for (const SplitItemBlock& block : LocateSplitItems(marks)) {
    // Stopping leaves the loop, not the function, so the work folders are still cleared; files
    // already written stay.
    if (StopNow(stop)) break;
    // This has to come before the skips below: an item that is not written may still carry the
    // heading that later items repeat.
    if (block.HeadingFirst > 0) {
      lastHeadingFirst = block.HeadingFirst;
      lastHeadingLast = block.HeadingLast;
    }
    bool found = false;
    // The walk ends on the row wanted and the table stays there, so the lines below and
    // WriteItemFile read and mark that row.
    ForEachItemRow(items, source.Name, [&] {
      found = items.FieldByName("ItemNo").AsInteger() == block.ItemNo;
      return !found;
    });
    // An item whose row was deleted, or whose file name is blank, gets no file.
    if (!found || Trim(items.FieldByName("NewFileName").AsString()).empty()) continue;
    const std::string target = ItemFilePath(source, items);
    if (!MayWriteTarget(target, toAll)) continue;
    if (!WriteItemFile(source, block, lastHeadingFirst, lastHeadingLast, items, target)) continue;
    RegisterItemFile(keptValues, source.Folder, items.FieldByName("NewFileName").AsString());
    ++written;
  }
  ClearWorkFolder(Global.WorkSourcePath);
  ClearWorkFolder(Global.WorkReceiverPath);
  return written;
}

// Every row of the source gets a result: Checked becomes "T" or "F" even when the file could not
// be looked at, so an old "T" does not outlive a failed check.
X601PassCounts CheckX601ItemFiles(const X601SplitSource& source, const X601StopRequest& stop,
                                  std::vector<std::string>& lines) {
  X601PassCounts counts;
  Table items("X601Son2");
  items.Open();
  ForEachItemRow(items, source.Name, [&] {
    if (StopNow(stop)) {
      AddX601StopLines(lines);
      return false;
    }
    if (counts.Files > 0) lines.push_back(kX601Separator);
    ++counts.Files;
    const std::string path = ItemFilePath(source, items);
    lines.push_back(items.FieldByName("NewFileName").AsString() + "  (" + source.Folder + ")");
    bool passed = false;
    // The tests go from the row to the disk, and the first one that fails gives the reason; a file
    // is read only when the row says it was created and summed.
    if (!ItemRowFlag(items, "Created")) {
      lines.push_back("[錯誤] 此資料檔沒有按正確的程序產生 !"_b5);
    } else if (!ItemRowFlag(items, "Sum")) {
      lines.push_back("[錯誤] 此資料檔沒有按正確的程序加總 !"_b5);
    } else if (!LocalFileExists(path)) {
      lines.push_back("[錯誤] 找不到此 DBD 資料檔 !"_b5);
    } else if (ReadIntoWorkFolder(path, Global.WorkSourcePath)) {
      bool warnings = false;
      passed = CheckDataFile(Global.WorkSourcePath, path, warnings, lines);
      // Warnings count only for files that passed, so no file is in both Errors and Warnings. Such
      // a file still gets Checked "T" and can be sent.
      if (passed && warnings) ++counts.Warnings;
      if (passed && !warnings) lines.push_back("沒有發現錯誤。"_b5);
    }
    if (!passed) ++counts.Errors;
    SetRowValues(items, {{"Checked", passed ? "T" : "F"}});
    return true;
  });
  ClearWorkFolder(Global.WorkSourcePath);
  lines.push_back(kX601Separator);
  lines.push_back(X601CheckSummary(counts));
  lines.push_back(kX601Separator);
  return counts;
}

// Counts of zero are left out. Five files with one error and two warnings give "檢查了 5 個檔案，1
// 個檔案有錯誤，2 個檔案有警告。".
std::string X601CheckSummary(const X601PassCounts& counts) {
  std::vector<std::string> parts;
  if (counts.Errors > 0) parts.push_back("，"_b5 + std::to_string(counts.Errors) + " 個檔案有錯誤"_b5);
  if (counts.Warnings > 0) parts.push_back("，"_b5 + std::to_string(counts.Warnings) + " 個檔案有警告"_b5);
  if (parts.empty()) parts.push_back("，沒有發現錯誤"_b5);
  return Summary("檢查了 "_b5, counts, parts);
}

// Three walks over the rows: files that do not exist, files not checked, then message IDs. The
// first two only ask, so a No there returns false before anything has been changed.
bool PrepareX601Send(const X601SplitSource& source) {
  Table items("X601Son2");
  items.Open();
  bool goOn = true, yesToAll = false;
  ForEachItemRow(items, source.Name, [&] {
    if (LocalFileExists(ItemFilePath(source, items))) return true;
    goOn = GoOnAfter(items.FieldByName("NewFileName").AsString() + "\r\n" + "找不到此資料檔 !"_b5 + "\r\n" +
                         "繼續此次的批次作業嗎 ?"_b5,
                     yesToAll);
    return goOn;
  });
  if (!goOn) return false;
  // Yes to all was given for files that were not found and must not answer the question about
  // unchecked ones.
  yesToAll = false;
  ForEachItemRow(items, source.Name, [&] {
    if (ItemRowFlag(items, "Checked")) return true;
    goOn = GoOnAfter(items.FieldByName("NewFileName").AsString() + "\r\n" +
                         "此資料檔沒有按正確的程序作邏輯檢查 !"_b5 + "\r\n" + "繼續此次的批次作業嗎 ?"_b5,
                     yesToAll);
    return goOn;
  });
  if (!goOn) return false;
  int toAll = 0;
  ForEachItemRow(items, source.Name, [&] {
    // Cleared ahead of every return in this visit, so that a "T" from an earlier run does not
    // block an ID that is now in order.
    SetRowValues(items, {{"MsgIDError", "F"}});
    const std::string id = items.FieldByName("MsgID").AsString();
    std::string reason;
    if (id.empty() || IsMessageIDUsable(id, reason)) return true;
    // 0 means no to-all answer yet; otherwise the stored answer stands in for the question.
    int answer = toAll;
    if (answer == 0) {
      answer = ShowMessageBox("資料檔："_b5 + items.FieldByName("NewFileName").AsString() + "\r\n" +
                                  "訊息編號："_b5 + id + "\r\n" + "此訊息編號"_b5 +
                                  (reason == "Dup" ? "已傳輸過"_b5 : "不是今天的日期"_b5) + "。"_b5 + "\r\n" +
                                  "要重新取得編號嗎 ?"_b5,
                              mtConfirmation, mbYes | mbNo | mbYesToAll | mbNoToAll);
      if (answer == mrYesToAll || answer == mrNoToAll) toAll = answer;
    }
    const std::string path = ItemFilePath(source, items);
    if ((answer == mrYes || answer == mrYesToAll) && ReadIntoWorkFolder(path, Global.WorkSourcePath)) {
      const std::string fresh = NewETradeMessageNo(SenderIdIn(Global.WorkSourcePath), false);
      // The file is saved first and the row follows only on success, so the row does not show an
      // ID the file never received.
      if (!fresh.empty() && WriteEntryFieldIn(Global.WorkSourcePath, kItemMessageId, fresh) &&
          SaveWorkFolder(Global.WorkSourcePath, path))
        SetRowValues(items, {{"MsgID", fresh}});
    } else if (answer == mrNo || answer == mrNoToAll) {
      // Keeping the old ID marks the row, and SendX601ItemFiles then refuses it.
      SetRowValues(items, {{"MsgIDError", "T"}});
    }
    return true;
  });
  ClearWorkFolder(Global.WorkSourcePath);
  return true;
}

// A row is sent only when it is checked, has no MsgIDError and its file exists; anything else adds
// to Errors, so Successes and Errors together make up Files.
X601PassCounts SendX601ItemFiles(const X601SplitSource& source, const std::string& accountName,
                                 const X601StopRequest& stop, std::vector<std::string>& lines) {
  X601PassCounts counts;
  Table items("X601Son2");
  items.Open();
  ForEachItemRow(items, source.Name, [&] {
    if (StopNow(stop)) {
      AddX601StopLines(lines);
      return false;
    }
    if (counts.Files > 0) lines.push_back(kX601Separator);
    ++counts.Files;
    const std::string path = ItemFilePath(source, items);
    lines.push_back(items.FieldByName("NewFileName").AsString() + "  (" + source.Folder + ")");
    bool sent = false;
    if (!ItemRowFlag(items, "Checked")) {
      lines.push_back("[錯誤] 此資料檔沒有按正確的程序作邏輯檢查 !"_b5);
    } else if (ItemRowFlag(items, "MsgIDError")) {
      lines.push_back("[錯誤] 訊息號碼("_b5 + items.FieldByName("MsgID").AsString() +
                      ")已傳輸過(或不正確) !"_b5);
    } else if (!LocalFileExists(path)) {
      lines.push_back("[錯誤] 找不到此 DBD 資料檔 !"_b5);
      SetRowValues(items, {{"Send", "F"}});
    } else if (ReadIntoWorkFolder(path, Global.WorkSourcePath)) {
      // The last two characters after a leading "0": "9" becomes "09", "09" stays "09", and an
      // empty entry gives "0".
      const std::string code = "0" + Trim(ReadEntryFieldIn(Global.WorkSourcePath, kItemFunctionCode));
      sent = SendX601DataFile(Global.WorkSourcePath, path, accountName,
                              code.size() > 2 ? code.substr(code.size() - 2) : code);
      lines.push_back(sent ? "傳送成功。"_b5 : "傳送失敗。"_b5);
      std::vector<std::pair<const char*, std::string>> values = {{"Send", sent ? "T" : "F"}};
      if (sent) {
        // The ID is read back from the work folder after the sending, and the row takes it over if
        // it differs, so that both name the same message.
        const std::string id = Trim(ReadEntryFieldIn(Global.WorkSourcePath, kItemMessageId));
        if (id != items.FieldByName("MsgID").AsString()) values.emplace_back("MsgID", id);
      }
      SetRowValues(items, values);
    }
    if (sent)
      ++counts.Successes;
    else
      ++counts.Errors;
    return true;
  });
  ClearWorkFolder(Global.WorkSourcePath);
  lines.push_back(kX601Separator);
  lines.push_back(X601SendSummary(counts));
  lines.push_back(kX601Separator);
  return counts;
}

// Three files with one failure give "處理了 3 個檔案，2 個檔案成功，1 個檔案失敗。"; a source without rows gives just
// "處理了 0 個檔案。".
std::string X601SendSummary(const X601PassCounts& counts) {
  std::vector<std::string> parts;
  if (counts.Successes > 0) parts.push_back("，"_b5 + std::to_string(counts.Successes) + " 個檔案成功"_b5);
  if (counts.Errors > 0) parts.push_back("，"_b5 + std::to_string(counts.Errors) + " 個檔案失敗"_b5);
  return Summary("處理了 "_b5, counts, parts);
}

std::vector<std::string> X601FilesToPrint(const X601SplitSource& source, bool& go) {
  std::vector<std::string> files;
  Table items("X601Son2");
  items.SetOpenMode(OpenMode::ReadOnly);
  items.Open();
  go = true;
  bool yesToAll = false;
  ForEachItemRow(items, source.Name, [&] {
    // Rows not chosen for printing are passed over before the file test, so nobody is asked about
    // them.
    if (!ItemRowFlag(items, "Printed")) return true;
    const std::string path = ItemFilePath(source, items);
    if (LocalFileExists(path)) {
      files.push_back(path);
      return true;
    }
    go = GoOnAfter(items.FieldByName("NewFileName").AsString() + "\r\n" + "找不到此資料檔 !"_b5 + "\r\n" +
                       "繼續此次的批次列印嗎 ?"_b5,
                   yesToAll);
    return go;
  });
  // After a No the files already found are dropped as well, so the caller gets either the whole
  // selection or nothing.
  if (!go) files.clear();
  return files;
}

// Shared by the checking and the sending; their summary follows these lines and counts only the
// files reached before the stop.
void AddX601StopLines(std::vector<std::string>& lines) {
  lines.push_back("*----------------*");
  lines.push_back("|   被強迫中止   |"_b5);
  lines.push_back("*----------------*");
}

}  // namespace vyr
