/*
 * Carries a form import from its checks through the readers to the saved data file and the report.
 * RunFormImport reads the sources through one shared context, counts the body rows before and
 * after, and hands the counts and the dropped rows to ImportReportText. The counting, the listing
 * of dropped rows and the publishing of the result come before the write, and the user's settings
 * are stored only once that write has succeeded.
 */
#include "exchange/import/dispatch/FormImport.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/system/UserSettings.h"
#include "common/text/TableWording.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/ProgressWindowScope.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::vector<TransferEntry> LoadTransferEntries() {
  std::vector<TransferEntry> entries;
  try {
    Table transfer;
    SetTransferTableFilter(transfer);
    transfer.SetOpenMode(OpenMode::ReadOnly);
    transfer.Open();
    for (transfer.First(); !transfer.Eof(); transfer.Next())
      entries.push_back({Trim(transfer.FieldByName("OPName").AsString()),
                         Trim(transfer.FieldByName("CName").AsString()),
                         Trim(transfer.FieldByName("FilePath").AsString()),
                         Trim(transfer.FieldByName("ExtName").AsString()),
                         Trim(transfer.FieldByName("DataPath").AsString())});
  } catch (const DbError&) {
  }
  return entries;
}

std::string ImportReportText(const std::vector<datafile::BodyTableRows>& before,
                             const std::vector<datafile::BodyTableRows>& after,
                             const std::vector<datafile::DroppedBodyRow>& dropped) {
  // The body tables by the names the editors show them under.
  static const std::vector<std::pair<std::string, std::string>> kBodyNames = {{"Item", "表身"_b5},
                                                                              {"Packing", "裝箱單"_b5},
                                                                              {"Statis", "統計表"_b5},
                                                                              {"eTrade", "貿易便捷化表身"_b5},
                                                                              {"Body", "轉運表身"_b5}};
  std::string lines;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // The two lists are matched by position, not by table name, so both must list the tables in
    // the same order; a table beyond the end of before counts as having had 0 rows.
    const int was = i < before.size() ? before[i].Rows : 0;
    // A table empty both times is left out, but one that went from 5 rows to 0 is still reported,
    // so cleared data shows.
    if (after[i].Rows == 0 && was == 0) continue;
    std::string name = after[i].TableName;
    for (const auto& [table, shown] : kBodyNames)
      if (table == name) name = shown;
    lines += name + "：匯入後共 "_b5 + std::to_string(after[i].Rows) + " 行（匯入前 "_b5 +
             std::to_string(was) + " 行）\r\n"_b5;
  }
  std::string text = "資料匯入完成，資料檔已存檔。\r\n\r\n"_b5;
  // No lines were made only if every table held 0 rows both before and after.
  text += lines.empty() ? "沒有匯入任何表身資料：請檢查轉換表的設定與來源檔。\r\n"_b5 : lines;
  if (!dropped.empty())
    text += "\r\n下列各行除了項次以外沒有其他資料，資料檔不會保留它們：\r\n"_b5 +
            datafile::DroppedBodyRowsText(dropped) + "請檢查轉換表的設定與來源檔。"_b5;
  return text;
}

void SaveImportSettings(const std::string& dtxFile, const std::string& sourceFile) {
  Global.TXTransfer = dtxFile;
  Global.TXDataPath = FolderOfPath(sourceFile);
  SaveUserSettings(usTextTransfer, Global.TXTransfer, Global.TXDataPath);
}

bool RunFormImport(const FormImportRequest& request, const std::function<void(const std::string&)>& onFile) {
  const std::string dtx = Trim(request.DtxFile);
  if (dtx.empty()) {
    ShowMessageBox("必須先輸入轉換表檔 !"_b5, mtError, mbOK);
    return false;
  }
  if (!LocalFileExists(dtx)) {
    ShowMessageBox("轉換表檔 ["_b5 + dtx + "] 不存在 !"_b5, mtError, mbOK);
    return false;
  }
  // An empty list ends here, which Sources.back() below relies on; only the first entry is tested
  // for a blank name.
  if (request.Sources.empty() || Trim(NameOfPath(request.Sources.front())).empty()) {
    ShowMessageBox("必須先輸入要匯入的資料檔 !"_b5, mtError, mbOK);
    return false;
  }
  // All sources are checked before the first is read, so a missing third file cannot leave two
  // files imported.
  for (const std::string& source : request.Sources)
    if (!LocalFileExists(source)) {
      ShowMessageBox("資料檔 ["_b5 + source + "] 不存在 !"_b5, mtError, mbOK);
      return false;
    }
  ImportContext context = HeadlessImportContext(Global.WorkDataPath);
  context.Import = request.Import;
  context.Empty = request.Empty;
  // The type is settled before any reader runs, so an L or CL table is refused with nothing
  // imported.
  const DtxOptions options = CheckDTXOptions(dtx);
  if (options.Type == "L" || options.Type == "CL") {
    ShowMessageBox(
        "定義檔格式的 ::Type:: 是 L 或 CL，\r\n此多檔匯入格式不可用匯入的方式執行。\r\n\r\n請用檔案管理員 [開啟新檔] 的功能。"_b5,
        mtInformation, mbOK);
    return false;
  }
  const std::vector<datafile::BodyTableRows> before = datafile::CountBodyRows(Global.WorkDataPath);
  {
    // The readers' progress window closes before the report is shown.
    const ProgressWindowScope progressWindow;
    for (const std::string& source : request.Sources) {
      if (onFile) onFile(source);
      // The empty lead id and column -1 ask for no narrowing to one declaration.
      ImportRequest one{source, dtx, true, "", -1};
      std::string message;
      // A failed conversion has shown its reason; saving would write a data
      // file without the document's data.
      if (!ImportByDTXType(context, options, one, message)) return false;
      // Sources add up: if the first file clears a table and brings 10 rows, the second one's 5
      // rows join them instead of replacing them.
      context.Empty.SetAll(false);
    }
  }
  // Fills the context's DroppedRows before the context is published, without a message, since the
  // final report names these rows.
  ListRowsTheImportDrops(context, false);
  const std::vector<datafile::DroppedBodyRow> dropped = datafile::ListRowsTheSaveDrops(Global.WorkDataPath);
  const std::vector<datafile::BodyTableRows> after = datafile::CountBodyRows(Global.WorkDataPath);
  PublishImportResult(context);
  Global.SaveOriginTag = "ImportDT.OKBtnClick";
  const std::string path = AddPathBackslash(Global.OpenDataFolder) + Global.OpenDataName;
  if (!WriteDBDFile(Global.WorkDataPath, path, true, true, false, false, false, true)) return false;
  // When the sources lie in several folders, the last one's folder is remembered.
  SaveImportSettings(dtx, request.Sources.back());
  if (context.ReloadFileManager) RegisterDBDFile(path);
  ShowMessageBox(ImportReportText(before, after, dropped), dropped.empty() ? mtInformation : mtWarning, mbOK);
  return true;
}

}  // namespace vyr
