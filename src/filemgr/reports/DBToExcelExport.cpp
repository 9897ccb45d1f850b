/*
 * Exports a table or query to Excel, into one workbook or into one for each distinct pair of name
 * values. ExportToExcel decides between the two, and RunExcelWriter opens the source anew for each
 * workbook and hands it to the writer the options select. OutputFile and CurrentFileValue carry
 * the current workbook's name and value between them, and WalkRows picks the rows by the latter.
 * Failure texts go into the title first, and ShowTitleMessage then shows it. A stop is only a
 * flag, tested between rows and between workbooks.
 */
#include "filemgr/reports/DBToExcelExport.h"

#include <algorithm>
#include <cstring>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/PathParts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The first occurrence of from in text replaced by to; text unchanged
// without one.
std::string ReplaceFirstNameField(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = Big5Find(text, from);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + to + text.substr(at + from.size());
}

// The name with its last extension (in the name part only) set to extension.
std::string WorkbookWithExtension(const std::string& path, const std::string& extension) {
  const std::string folder = FolderOfPath(path);
  return folder + RemoveFileExt(path.substr(folder.size())) + extension;
}

// "Name.format" split at its first ".".
void SplitColumnSpec(const std::string& spec, std::string& name, std::string& format) {
  const std::size_t point = Big5Find(spec, ".");
  name = Trim(spec.substr(0, point));
  format = point == std::string::npos ? std::string() : Trim(spec.substr(point + 1));
}

}  // namespace

std::string WorkbookNamePart(const std::string& value) {
  static const char kReplaced[] = " \"*/<>?\\|:";
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    // Big5 characters are copied whole, because the second byte of one can equal "\" or "|".
    // Single bytes are replaced one for one: "A/B:1" becomes "A_B_1".
    const std::size_t size = Big5CharSize(value, i);
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (size == 1 && (c < 0x20 || c == 0x7F || std::strchr(kReplaced, static_cast<char>(c))))
      out += '_';
    else
      out.append(value, i, size);
    i += size;
  }
  // "." and ".." name folders, never a workbook.
  if (!out.empty() && out.find_first_not_of('.') == std::string::npos) out.assign(out.size(), '_');
  return out;
}

std::string PerValueWorkbookName(const std::string& output, const std::string& first,
                                 const std::string& second, const std::string& extension) {
  const std::string folder = FolderOfPath(output);
  const std::string name = output.substr(folder.size());
  // An output that is only a folder takes the name from the values: "A" and "B" give "A-B", and
  // two empty values give a fixed text.
  if (name.empty()) {
    const std::string value = second.empty() ? first : first + "-" + second;
    return folder + WorkbookNamePart(value.empty() ? "檔名空白"_b5 : value) + extension;
  }
  // The values go into the name part only: a placeholder in the folder
  // part would let a value choose the folder.
  std::string named = ReplaceFirstNameField(name, "資料欄1"_b5, WorkbookNamePart(first));
  named = ReplaceFirstNameField(named, "資料欄2"_b5, WorkbookNamePart(second));
  named = ReplaceFirstNameField(named, "資料欄"_b5, WorkbookNamePart(first));
  return WorkbookWithExtension(folder + named, extension);
}

void DBToExcelExport::SetTitle(const std::string& text) {
  title_ = LocalizeWording(text);
  if (view_) view_->ShowTitle(title_);
}

void DBToExcelExport::ShowTitleMessage() { ShowMessageBox(title_, mtWarning, mbOK, 0); }

void DBToExcelExport::RequestStop() {
  StopRequested = true;
  SetTitle("使用者中斷 Excel 資料轉換 ..."_b5);
}

// The new query belongs to the caller. A rejected table name and a database error both give null,
// and the message is left to the caller.
std::unique_ptr<Query> DBToExcelExport::OpenSource() {
  auto query = std::make_unique<Query>(SourceDatabase);
  try {
    if (SourceKind == 1) {
      // A table name from the caller is checked before it reaches SQL.
      const std::string table = BaseTableName(Trim(SourceName));
      if (!IsValidIdentifier(table) || !query->Db()->TableExists(table)) return nullptr;
      query->SetSQL("SELECT * FROM `" + table + "`");
    } else {
      query->SetSQL(TransferSQL);
      for (Param& param : query->Params())
        for (const Param& given : TransferParams)
          if (SameName(given.Name(), param.Name())) param.SetValue(given.Value());
    }
    query->Open();
  } catch (const DbError&) {
    return nullptr;
  }
  return query;
}

bool DBToExcelExport::FindNameColumns(DataSet& source) {
  // The columns are looked up in the given source, so each newly opened query needs this call
  // before ValueOf is used. The second name may be empty, the first may not.
  for (NameColumn* column : {&first_, &second_}) {
    column->Column = nullptr;
    if (column == &second_ && column->Name.empty()) continue;
    if (column->Name.empty()) {
      SetTitle("用作 Excel 檔名的資料庫欄位名稱沒有設定 !"_b5);
      return false;
    }
    column->Column = source.FindField(column->Name);
    if (!column->Column) {
      SetTitle("用作 Excel 檔名的資料庫欄位名稱 ["_b5 + column->Name + "] 錯誤 !"_b5);
      return false;
    }
  }
  return true;
}

std::string DBToExcelExport::ValueOf(const NameColumn& column) const {
  if (!column.Column || column.Column->IsNull()) return {};
  if (!column.DateFormat.empty()) return FormatDateText(column.DateFormat, column.Column->AsDateTime());
  return column.Column->AsString();
}

std::string DBToExcelExport::RowFileValue() const {
  const std::string first = ValueOf(first_), second = ValueOf(second_);
  // This joining must match how ExportToExcel builds CurrentFileValue, or WalkRows would pass over
  // rows that belong to the workbook.
  return second.empty() ? first : first + "-" + second;
}

bool DBToExcelExport::WalkRows(DataSet& source, const std::function<void()>& write) {
  for (source.First(); !source.Eof(); source.Next()) {
    // Rows that are then passed over count too, because StartProgress was given the row count of
    // the whole source.
    if (view_) view_->StepProgress();
    if (StopRequested) return false;
    if (OneFilePerValue && RowFileValue() != CurrentFileValue) continue;
    write();
  }
  return !StopRequested;
}

std::string DBToExcelExport::SingleWorkbookName(bool recordFile) const {
  if (recordFile) return OutputFile;
  // Workbooks are written in the XLSX format, so an old ".XLS" name or a
  // name without extension gets the extension Excel expects of them.
  const std::string name = NameOfPath(OutputFile);
  // "report.xls" and "report" become "report.xlsx", while "report.xlsm" stays. An output without a
  // file name is also left alone.
  const std::string extension = Big5UpperCase(ExtractFileExt(name));
  if (name.empty() || (!extension.empty() && extension != ".XLS")) return OutputFile;
  return WorkbookWithExtension(OutputFile, ".xlsx");
}

void DBToExcelExport::ExportToExcel() {
  StopRequested = false;
  Succeeded = false;
  RecordCount = -1;
  if (SourceKind == 1) {
    const std::string table = BaseTableName(Trim(SourceName));
    if (IsValidIdentifier(table)) {
      try {
        Query count(SourceDatabase);
        count.SetSQL("SELECT COUNT(*) AS CNT FROM `" + table + "`");
        count.Open();
        RecordCount = static_cast<int>(count.Fields(0).AsInteger());
      } catch (const DbError&) {
        RecordCount = -1;
      }
    }
  }
  // This must agree with the choice in RunExcelWriter, where a template takes precedence over the
  // old method; the extension depends on it.
  const bool recordFile = UseOldMethod && !UseTemplate;
  if (!OneFilePerValue) {
    OutputFile = SingleWorkbookName(recordFile);
    RunExcelWriter();
    return;
  }
  CurrentFileValue.clear();
  // "Customer+ETD.yyyymm" gives Customer without a format and ETD with "yyyymm". Without a "+" the
  // second column is cleared, so nothing remains from an earlier run.
  const std::size_t plus = Big5Find(FileNameFields, "+");
  SplitColumnSpec(FileNameFields.substr(0, plus), first_.Name, first_.DateFormat);
  if (plus != std::string::npos)
    SplitColumnSpec(FileNameFields.substr(plus + 1), second_.Name, second_.DateFormat);
  else
    second_ = {};
  std::vector<std::pair<std::string, std::string>> pairs;
  {
    std::unique_ptr<Query> source = OpenSource();
    if (!source) {
      SetTitle("開啟 "_b5 + SourceName + " 失敗 !"_b5);
      ShowTitleMessage();
      return;
    }
    if (!FindNameColumns(*source)) {
      ShowTitleMessage();
      return;
    }
    // The distinct pairs are gathered in order of first appearance, and this source is closed
    // before the first workbook is written.
    for (source->First(); !source->Eof(); source->Next()) {
      std::pair<std::string, std::string> pair{ValueOf(first_), ValueOf(second_)};
      if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(std::move(pair));
    }
  }
  // Each name is built from the original pattern, so it is kept here and put back after the loop.
  const std::string output = OutputFile;
  const std::string extension = recordFile ? ".XLS" : ".xlsx";
  for (const auto& [first, second] : pairs) {
    if (StopRequested) break;
    if (view_) view_->StepProgress();
    CurrentFileValue = second.empty() ? first : first + "-" + second;
    OutputFile = PerValueWorkbookName(output, first, second, extension);
    RunExcelWriter();
  }
  OutputFile = output;
}

void DBToExcelExport::RunExcelWriter() {
  std::unique_ptr<Query> source = OpenSource();
  if (!source) {
    Succeeded = false;
    SetTitle("開啟 "_b5 + SourceName + " 失敗 !"_b5);
    ShowTitleMessage();
    return;
  }
  if (OneFilePerValue && !FindNameColumns(*source)) {
    Succeeded = false;
    ShowTitleMessage();
    return;
  }
  if (view_) view_->StartProgress(source->RecordCount());
  // Without an office program to drive, the older template way fills the
  // template as the template writer does.
  if (UseTemplate)
    WriteTemplateSheet(*source);
  else if (UseOldMethod)
    WriteRecordFile(*source);
  else
    WritePlainSheet(*source);
}

void DBToExcelExport::EndWriter() {
  // A stop overrides a success the writer has reported. After a failure the title is the message
  // shown, so it has to hold the reason before this call.
  if (StopRequested) {
    SetTitle("由使用者中止 !"_b5);
    Succeeded = false;
  }
  if (!Succeeded) {
    if (view_) view_->HideWindow();
    ShowTitleMessage();
  }
}

}  // namespace vyr
