#include "print/office/OfficeExports.h"

#include <cstdlib>
#include <memory>

#include "common/BodyTypes.h"
#include "common/DataFilePaths.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/PathParts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/PrintData.h"
#include "print/office/ExcelExport.h"
#include "print/office/WordExport.h"

namespace vyr {

using namespace literals;

namespace {

// The values of the data file in the work folder: its Entry table and the
// body table of the form's type, read once.
class DataFileExcelValues : public ExcelFormValues {
 public:
  DataFileExcelValues(const std::string& workFolder, const std::string& formType, bool printTotal,
                      bool firstLinePerItem) {
    entry_ = std::make_unique<Table>("Entry", workFolder);
    entry_->SetOpenMode(OpenMode::ReadOnly);
    try {
      entry_->Open();
    } catch (const DbError&) {
      entry_.reset();
    }
    const std::string table = BodyTypeTableName(formType);
    const std::string markColumn = FormRowMarkColumn(formType);
    markerField_ = markColumn.size() > 1 ? std::atoi(markColumn.c_str() + 1) : 0;
    PrintData data;
    data.FormType = formType;
    if (table.empty() || !data.Open(workFolder, table, markColumn, printTotal)) return;
    hasBody_ = true;
    Table& rows = data.Rows();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string marker = Trim(data.Field(markColumn));
      // The first line of every item: continuation rows left out.
      if (firstLinePerItem && marker != "T" && !IsItemMarker(marker)) continue;
      std::map<int, std::string> row;
      for (int n = 1; n < 100; ++n)
        if (rows.FindField("F" + std::to_string(n))) row[n] = data.BodyField(n);
      rows_.push_back(std::move(row));
    }
    for (int n = 1; n < 100; ++n)
      if (rows.FindField("F" + std::to_string(n))) fields_.push_back(n);
  }

  bool EntryLines(const std::string& reference, std::vector<std::string>& lines) override {
    std::size_t digits = 0;
    while (digits < reference.size() && reference[digits] >= '0' && reference[digits] <= '9') ++digits;
    if (digits == 0 || !entry_) return false;
    ReadEntryLines(*entry_, std::atoi(reference.substr(0, digits).c_str()), lines, true);
    while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
    return true;
  }
  bool HasBody() override { return hasBody_; }
  bool IsBodyField(int fieldNo) override {
    return std::find(fields_.begin(), fields_.end(), fieldNo) != fields_.end();
  }
  int BodyRowCount() override { return static_cast<int>(rows_.size()); }
  std::string BodyText(int row, int fieldNo) override { return rows_.at(row)[fieldNo]; }
  int MarkerField() override { return markerField_; }
  ExcelFieldUnit FieldUnit(int) override { return {}; }

 private:
  std::unique_ptr<Table> entry_;
  bool hasBody_ = false;
  int markerField_ = 0;
  std::vector<int> fields_;
  std::vector<std::map<int, std::string>> rows_;
};

bool ExportExcel(OfficeExportJob& job) {
  // The form's row of the caller's form table: its definition sheet, type
  // and whether it prints totals.
  const std::string formName = Trim(job.FormRef.substr(0, Big5Find(job.FormRef, ".")));
  std::string sheetName, formType;
  bool printTotal = false;
  try {
    Table forms(job.SourceFormTable, job.SourceFormFolder);
    forms.SetOpenMode(OpenMode::ReadOnly);
    forms.Open();
    if (forms.Locate("FormName", {Variant(formName)}, {true, false})) {
      if (Field* field = forms.FindField("ExcelDBName")) sheetName = field->AsString();
      if (Field* field = forms.FindField("FormType")) formType = Trim(field->AsString());
      if (Field* field = forms.FindField("PrintTotal")) printTotal = !field->IsNull() && field->AsBoolean();
    }
  } catch (const DbError&) {
    sheetName.clear();
  }
  // The definition workbook is named after the master form, in the folder
  // ExcelTableDir names (or that is the workbook), else beside the master form.
  std::string base = NameOfPath(Global.MasterFormFile);
  if (const auto dot = base.find('.'); dot != std::string::npos) base.resize(dot);
  const std::string setting = Global.Settings.Text("ExcelTableDir");
  std::string definition =
      AddPathBackslash(setting.empty() ? Global.MasterFormFolder : setting) + base + ".XLS";
  if (!setting.empty() && Big5UpperCase(ExtractFileExt(setting)) == ".XLS") definition = setting;
  ExcelExportRequest request;
  request.DefinitionPath = definition;
  request.SheetName = sheetName;
  request.OutputFile = job.FileName;
  request.Status = job.Status;
  DataFileExcelValues values(job.WorkFolder, formType, printTotal, job.Kind == 7);
  job.WrittenFile = job.FileName;
  return ExportFormToExcel(request, values);
}

bool ExportWord(OfficeExportJob& job) {
  std::vector<WordExportPage> pages;
  for (std::size_t n = 0; n < job.Parts.size(); ++n) {
    const OfficeExportJob::Part& part = job.Parts[n];
    const int last = part.ToPage > 0 ? part.ToPage : part.PageCount;
    for (int page = part.FromPage; page <= last; ++page) {
      WordExportPage exported;
      if (!job.LoadPage || !job.LoadPage(part, page, exported.Page)) continue;
      // A break after every page but the form's last, and between parts.
      exported.BreakAfter = page != part.PageCount || n + 1 < job.Parts.size();
      pages.push_back(std::move(exported));
    }
  }
  WordExportOptions options;
  options.Kind = job.Kind;
  options.FontName = Global.Settings.Text("ToWordFontName");
  const int size = Global.Settings.Number("ToWordFontSize");
  options.FontSize = size >= 1 ? size : 11;
  options.DropChinese = job.DropChinese;
  options.ChineseAsBlanks = job.ChineseAsBlanks;
  options.Measure = job.Measure;
  options.Status = job.Status;
  job.WrittenFile = WordDocumentFileName(job.FileName);
  bool stopped = false;
  const bool written = WritePagesToWord(job.WrittenFile, pages, options, stopped);
  if (job.Status)
    job.Status(stopped ? " 使用者中斷，資料存檔中 ..."_b5 : " 轉換 WORD 完成，資料存檔中 ..."_b5);
  return written;
}

}  // namespace

bool ExportOfficeJob(OfficeExportJob& job) {
  return job.Kind >= 6 && job.Kind <= 7 ? ExportExcel(job)
                                        : job.Kind >= 2 && job.Kind <= 5 && ExportWord(job);
}

void InstallOfficeExports() { InstallHook(&PrintingHooks::ExportPagesToOffice, ExportOfficeJob); }

}  // namespace vyr
