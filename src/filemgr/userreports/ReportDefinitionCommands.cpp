/*
 * Works on a report's items in FileRepX in separate steps: ReadReportItems loads them,
 * AutoExportPositions or PlaceItemTitles computes new places on its own copy and returns the items
 * it placed, and StoreExportPositions or StoreTitlePlaces writes those through UpdateItems. A
 * layout is therefore lost unless the matching store function is called with its result. Rows are
 * found again by report name and Seq, so Seq must stay as it was read. The settings functions take
 * a text and return a new one, which the caller has to keep.
 */
#include "filemgr/userreports/ReportDefinitionCommands.h"

#include <algorithm>

#include "common/db/TableRoutines.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportFieldLists.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/UserReportModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Runs one statement per item inside a single transaction, so a failure at a later item leaves the
// earlier ones unchanged too. The statement must contain :Name and :Seq, which are filled here;
// bind fills the parameters that differ between the callers. An empty list succeeds without
// executing anything, and error is written only on failure.
template <typename Bind>
bool UpdateItems(const std::string& reportName, const std::vector<ReportItemPlace>& items,
                 const std::string& sql, const Bind& bind, std::string& error) {
  try {
    Query update(MainDatabaseName());
    update.Db()->RunInTransaction([&] {
      for (const ReportItemPlace& item : items) {
        update.SetSQL(sql);
        update.ParamByName("Name").SetAsString(reportName);
        update.ParamByName("Seq").SetAsInteger(item.Seq);
        bind(update, item);
        update.ExecSQL();
      }
    });
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace

std::vector<ReportItemPlace> ReadReportItems(const std::string& reportName) {
  std::vector<ReportItemPlace> items;
  Query rows(MainDatabaseName());
  // The order matters beyond display: both layout functions hand out positions in the order of
  // this vector.
  rows.SetSQL("Select * From `FileRepX` Where (`ReportName` = :Name) And (`SEQ` < 10000) Order By `SEQ`");
  rows.ParamByName("Name").SetAsString(reportName);
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    ReportItemPlace item;
    item.Seq = static_cast<int>(rows.FieldByName("SEQ").AsInteger());
    item.FieldName = rows.FieldByName("FieldName").AsString();
    item.Kind = rows.FieldByName("DataType").AsString();
    item.Title = rows.FieldByName("Title").AsString();
    item.FullName = rows.FieldByName("FullName").AsBoolean();
    item.TWCOName = rows.FieldByName("TWCOName").AsBoolean();
    // A null stays an empty optional, which PlaceItemTitles takes as not yet placed; a stored 0
    // counts as a real left edge and is kept.
    if (!rows.FieldByName("TitleLeft").IsNull())
      item.TitleLeft = static_cast<int>(rows.FieldByName("TitleLeft").AsInteger());
    item.TitleTop = static_cast<int>(rows.FieldByName("TitleTop").AsInteger());
    item.TitleWidth = static_cast<int>(rows.FieldByName("TitleWidth").AsInteger());
    item.ExportStartPos = static_cast<int>(rows.FieldByName("ExportStartPos").AsInteger());
    item.ExportDataLength = static_cast<int>(rows.FieldByName("ExportDataLength").AsInteger());
    items.push_back(std::move(item));
  }
  return items;
}

// Walks the items once with a running start position. Two fields of lengths 10 and 5 start at 1
// and 12, and a third would start at 18, because each takes its length plus one blank.
std::vector<ReportItemPlace> AutoExportPositions(std::vector<ReportItemPlace> items,
                                                 const ReportFieldLists& lists) {
  std::vector<ReportItemPlace> changed;
  int next = 1;
  for (ReportItemPlace& item : items) {
    const ReportField* field = lists.FindName(item.FieldName);
    // An item whose name is not in the lists is passed over without moving the running position,
    // so it takes no room in the line.
    if (field == nullptr) continue;
    int length = field->ExportLength;
    if (item.FullName && item.FieldName == "Customer") length = 40;
    if (item.FullName && item.FieldName == "IEType") length = 4;
    // Tested last, so 10 wins when an item has both flags, and it also gives a length to a field
    // whose own export length is 0.
    if (item.TWCOName) length = 10;
    if (length <= 0) continue;
    item.ExportStartPos = next;
    item.ExportDataLength = length;
    next += length + 1;
    // An item given a place is returned even when both numbers come out the same as before.
    changed.push_back(item);
  }
  return changed;
}

// Makes a single pass, so an already placed heading influences only the items of its run that come
// after it. Two unplaced headings of 4 bytes in one run get the left edges 2 and 45 (2 + 8 * 4 +
// 11).
std::vector<ReportItemPlace> PlaceItemTitles(std::vector<ReportItemPlace> items, int titleFrameHeight) {
  std::vector<ReportItemPlace> changed;
  // Running left edges: detail labels, footer labels, summary labels, the rest.
  int next[4] = {2, 2, 2, 2};
  for (ReportItemPlace& item : items) {
    const int group = item.Kind == "2" ? 0 : item.Kind == "3" ? 1 : item.Kind == "4" ? 2 : 3;
    int& position = next[group];
    bool moved = false;
    if (item.TitleLeft) {
      // A placed heading pushes the edge past its right side: left 50 and width 30 give 90. The
      // maximum keeps the edge from moving back when a placed heading lies left of what is already
      // used.
      position = std::max(position, *item.TitleLeft + item.TitleWidth + 10);
    } else {
      item.TitleLeft = position;
      // The width is estimated from the bytes of the title, not from TitleWidth; a double-byte
      // Big5 character counts as two and so takes 16 dots.
      position += 8 * static_cast<int>(item.Title.size()) + 1 + 10;
      moved = true;
    }
    // A top of 0 stands for not set. This is checked apart from the left edge, so a heading that
    // already had its left edge can still be returned as changed. A frame height of 60 gives a top
    // of 40.
    if (group == 3 && item.TitleTop == 0) {
      item.TitleTop = titleFrameHeight - 20;
      moved = true;
    }
    if (moved) changed.push_back(item);
  }
  return changed;
}

bool StoreExportPositions(const std::string& reportName, const std::vector<ReportItemPlace>& items,
                          std::string& error) {
  return UpdateItems(
      reportName, items,
      "Update `FileRepX` Set `ExportStartPos` = :Start, `ExportDataLength` = :Length "
      "Where (`ReportName` = :Name) And (`SEQ` = :Seq)",
      [](Query& update, const ReportItemPlace& item) {
        update.ParamByName("Start").SetAsInteger(item.ExportStartPos);
        update.ParamByName("Length").SetAsInteger(item.ExportDataLength);
      },
      error);
}

bool StoreTitlePlaces(const std::string& reportName, const std::vector<ReportItemPlace>& items,
                      std::string& error) {
  return UpdateItems(
      reportName, items,
      "Update `FileRepX` Set `TitleLeft` = :Left, `TitleTop` = :Top "
      "Where (`ReportName` = :Name) And (`SEQ` = :Seq)",
      [](Query& update, const ReportItemPlace& item) {
        // PlaceItemTitles fills the left edge of each item it returns. An item passed in without
        // one would be stored with 0 and read back as placed.
        update.ParamByName("Left").SetAsInteger(item.TitleLeft.value_or(0));
        update.ParamByName("Top").SetAsInteger(item.TitleTop);
      },
      error);
}

std::string PaperSizeText(double millimetres) { return FloatToPlainText(millimetres); }

bool ReadPaperSizeText(const std::string& text, double& millimetres) {
  // Blanks around the typed number are removed before it is parsed, so they do not make it
  // invalid.
  return TryTextToFloat(Trim(text), millimetres);
}

std::string WriteCustomPaper(const std::string& settings, double width, double height) {
  IniFile ini = IniFile::FromText(settings);
  // The whole section goes first, so keys other than Width and Height do not survive in it; the
  // other sections are carried over from the given text.
  ini.EraseSection("PaperSize");
  ini.WriteValue("PaperSize", "Width", PaperSizeText(width));
  ini.WriteValue("PaperSize", "Height", PaperSizeText(height));
  return ini.Text();
}

std::string WriteExcelPosition(const std::string& settings, const std::string& key, int number) {
  return WriteSettingsValue(settings, "HeaderRowColumn", key, std::to_string(number));
}

std::string UserReportFormulaHelp() {
  static const char* const lines[] = {
      "自定報表資料取用原則：",
      "",
      "1. 表身資料可指定行數：I4BI (或 I4BI1) 取報單貨物名稱中大品名的第一行，I4BI2 取第二行；",
      "   I4I 取第一項貨物名稱的第一行，I4I2 取第二行，依此類推。",
      "2. 數值格式可印出幣別：%s#,##0.00；%s 印出外幣代碼，%t 印出本國幣別 (TWD)。",
      "   使用 %s 時，自定欄位需有 E10012。",
      "3. 表身資料可指定開始位置 (S) 及長度 (W)：I4BI1S2W10 取大品名第一行自第 2 個字起的 10 個字；",
      "   I4I1S2W10 取第一項貨物名稱的相同部分。",
      "4. 表頭及表尾資料可指定行 (I)、開始位置 (S) 及長度 (W)：E16070I1S1W12 取欄位 16070",
      "   第一行自第 1 個字起的 12 個字。",
      "5. 表頭區可設定「製表人」及「總頁數」；總頁數的文字可用 %cp (本頁) 及 %tp (總頁數) 組合。",
      "6. IF 條件式：== 及 != 比較文字 (!= 為不等於)；>=、<=、<、>、=、<> 比較數值 (<> 為不等於)；",
      "   條件不可用 and、or 或括號；計算式可用括號，例如 [Total1] = ([E10022] + [E16134]) * 2。",
      "7. 例：在加總區計算通關方式 C1、C2、C3、C3M 的件數，及 [Total1] 大於 500000 的件數：",
      "   [Total1] = [E10022] + [E16134] + [E16088] + [E16074]",
      "   if [AppWay] == 'C1'  then [C1No] = 1  else [C1No] = 0",
      "   if [AppWay] == 'C2'  then [C2No] = 1  else [C2No] = 0",
      "   if [AppWay] == 'C3'  then [C3No] = 1  else [C3No] = 0",
      "   if [AppWay] == 'C3M'  then [C3MNo] = 1  else [C3MNo] = 0",
      "   if [Total1] > 500000  then [BigNo] = 1  else [BigNo] = 0",
  };
  // The literals are UTF-8 while the returned text is Big5, so each line is converted on its own.
  // The last line ends with a line break as well.
  std::string text;
  for (const char* line : lines) text += Utf8ToBig5(line) + "\r\n";
  return text;
}

// Collects all lines before the file is touched, so a database failure or an unknown report leaves
// an existing file as it was. Failures of the database and of saving both come back through error.
bool ExportUserReportFile(const std::string& reportName, const std::string& fileName, std::string& error) {
  std::vector<std::string> lines;
  try {
    lines = ExportUserReportLines(reportName);
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  if (lines.empty()) {
    // No lines means that no such report exists; error then holds just the report's name, and the
    // wording around it is left to the caller.
    error = reportName;
    return false;
  }
  return SaveTextLines(lines, fileName, error);
}

}  // namespace vyr
