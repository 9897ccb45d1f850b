/*
 * Cuts an export file that is already written down to the lines named in an Excel list.
 * FilterExportByList converts the list to CSV, ExportListKeys makes a fixed-width key from the
 * first two columns of each usable line, and FilterExportLines keeps the export lines whose first
 * 16 bytes match a key. The result replaces the export file itself, so the lines left out are gone
 * from it.
 */
#include "exchange/export/ExportListFilter.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Big5Text.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Keys are padded to this width and taken apart at it again, so both functions must use the same
// value.
constexpr int kListKeyWidth = 30;

// "007" passes, while "", "000", "-1" and "1.0" do not.
bool IsPositiveWholeNumber(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return text.find_first_not_of('0') != std::string::npos;
}

}  // namespace

// Columns AB12345678 and 3 give the first text, 20 spaces and then 3. Headings and blank lines
// drop out because their second column is no positive number.
std::vector<std::string> ExportListKeys(const std::vector<std::string>& csvLines) {
  std::vector<std::string> keys;
  for (const std::string& line : csvLines) {
    const std::string first = Trim(GetCSVField(line, 1));
    const std::string second = Trim(GetCSVField(line, 2));
    if (first.empty() || !IsPositiveWholeNumber(second)) continue;
    keys.push_back(PadRightSpaces(first, kListKeyWidth) + second);
  }
  return keys;
}

// Numbers are compared as text, so 000003 in the line does not match 3 in the list. The lines keep
// their order, and no keys means no lines.
std::vector<std::string> FilterExportLines(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& keys) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    const std::string invoice = Trim(CopyBytes(line, 1, 10));
    const std::string number = Trim(CopyBytes(line, 11, 6));
    for (const std::string& key : keys) {
      // A first column longer than 30 characters runs into the number's
      // place and so never matches.
      if (Trim(CopyBytes(key, 1, kListKeyWidth)) == invoice &&
          Trim(CopyBytes(key, kListKeyWidth + 1, 6)) == number) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

bool FilterExportByList(const std::string& outputFile, const std::string& listFile) {
  if (!LocalFileExists(outputFile)) {
    ShowMessageBox(outputFile + "\r\n" + "沒有產生要匯出的文字檔 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string folder = FolderOfPath(listFile);
  // The folder is remembered before the file type is checked, so even a wrong choice sets it.
  Global.Settings.Texts["TaxRefundExportPath"] = folder;
  WriteSystemINI("System", "TaxRefundExportPath", folder, true);
  const std::string extension = Big5UpperCase(ExtractFileExt(listFile));
  if (extension != ".XLS" && extension != ".XLSX") {
    ShowMessageBox(listFile + "\r\n" + "資料檔不是 Excel 檔 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string csvFile = RemoveFileExt(listFile) + ".csv";
  std::string message;
  const bool converted = extension == ".XLS" ? ConvertXLSToCSV(listFile, "", csvFile, message)
                                             : ConvertXLSXToCSV(listFile, "", csvFile, message);
  if (!converted) {
    if (!message.empty()) ShowMessageBox(message, mtWarning, mbOK);
    return false;
  }
  std::vector<std::string> csvLines;
  std::vector<std::string> lines;
  LoadTextLines(csvFile, csvLines);
  ForceDeleteFile(csvFile);
  LoadTextLines(outputFile, lines);
  // The lines were loaded beforehand, because saving overwrites the file they came from.
  if (!SaveStringsWithPrompt(FilterExportLines(lines, ExportListKeys(csvLines)), outputFile)) return false;
  ShowMessageBox(outputFile + "\r\n" + "文字檔已匯出 !"_b5, mtInformation, mbOK);
  return true;
}

}  // namespace vyr
