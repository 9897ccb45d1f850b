/*
 * Turns the entries of the automatic Excel export settings into an output file name, a message
 * about the first missing entry, and a DBToExcelExport request. The functions keep no state and
 * trim the entries themselves. FillAuto2ExcelRequest copies without checking, so
 * CheckAuto2ExcelSettings has to be asked first.
 */
#include "filemgr/reports/Auto2ExcelSettings.h"

#include "common/datafile/DataFilePaths.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string ExpandAuto2ExcelPattern(const std::string& pattern) {
  const std::string trimmed = Trim(pattern);
  const std::string name = NameOfPath(trimmed);
  if (name.empty()) return {};
  return BuildExportFileName(1, FolderOfPath(trimmed), name, "1", {}, false, 0);
}

std::string CheckAuto2ExcelSettings(const Auto2ExcelSettings& settings) {
  if (!settings.NoTemplate && !LocalFileExists(Trim(settings.TemplateFile)))
    return "找不到 Excel 樣本檔 !"_b5;
  if (!settings.NoTemplate && Trim(settings.SheetName).empty()) return "轉出的 Excel 工作表名稱沒有定義 !"_b5;
  std::string output = Trim(settings.OutputFile);
  // Without ByField the output must end in a file name: "C:\Out\" counts as missing here, while
  // per-value mode accepts it as a folder.
  if (!settings.ByField && NameOfPath(output).empty()) output.clear();
  if (output.empty())
    return settings.ByField ? "沒有設定轉出的 Excel 資料夾 !"_b5 : "沒有設定轉出的 Excel 檔名 !"_b5;
  return {};
}

void FillAuto2ExcelRequest(const Auto2ExcelSettings& settings, const std::string& database,
                           const std::string& sql, const std::vector<Param>& params,
                           DBToExcelExport& request) {
  // OpenSource runs TransferSQL for a kind other than 1.
  request.SourceKind = 2;
  request.SourceDatabase = database;
  request.SourceName = "FileXRep";
  request.TransferSQL = sql;
  request.TransferParams = params;
  request.TemplateFile = Trim(settings.TemplateFile);
  request.OutputFile = Trim(settings.OutputFile);
  request.SheetName = Trim(settings.SheetName);
  request.FileNameFields = Trim(settings.DataField);
  request.OneFilePerValue = settings.ByField;
  request.UseTemplate = !settings.NoTemplate;
  request.WriteFieldNames = settings.OutHead;
  request.UseOldMethod = settings.OldMethod;
}

}  // namespace vyr
