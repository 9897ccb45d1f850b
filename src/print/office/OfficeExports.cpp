/*
 * Turns an export job into an Excel or Word file, the job's Kind choosing the way. The Excel way
 * resolves the form, completes its parameters from the form table and then gives the exporter an
 * object that answers for entry texts and body rows of the work folder. That object reads the body
 * rows while it is built, so the parameters have to be set before it. The Word way asks the job
 * for its composed pages, gathers them with their page breaks and passes them on to be written.
 * Both leave the file's name in the job.
 */
#include "print/office/OfficeExports.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/PrintData.h"
#include "print/office/ExcelExport.h"
#include "print/office/ProgressRun.h"
#include "print/office/WordExport.h"

namespace vyr {

using namespace literals;

namespace {

// The values of the data file in the work folder for one form: its Entry
// table, and the body table of the form's type read once; the body rows
// are the export's own copy, so joining continuation lines never touches
// the data file.
class DataFileExcelValues : public ExcelFormValues {
 public:
  // FormType and PrintTotal are taken from the templates' parameters, so the caller sets them
  // before building this object.
  DataFileExcelValues(FormTemplates& templates, const std::string& workFolder, bool firstLinePerItem) {
    const FormParameters& form = templates.Params;
    entry_ = std::make_unique<Table>("Entry", workFolder);
    entry_->SetOpenMode(OpenMode::ReadOnly);
    try {
      entry_->Open();
    } catch (const DbError&) {
      // Without the Entry table the export goes on: EntryLines still knows the form's entries but
      // leaves their values empty.
      entry_.reset();
    }
    ReadFormRows(templates);
    templates.LoadFieldDefinitions(workFolder);
    for (const FieldDefinition& def : templates.FieldDefs)
      units_[def.FieldNo] = {def.FieldLength, def.UnitLength, def.UnitPosition, def.DefaultUnit};

    const std::string table = BodyTypeTableName(form.FormType);
    const std::string markColumn = FormRowMarkColumn(form.FormType);
    // The number behind the column's first letter: "F12" gives 12, while a name of one letter or
    // none gives 0.
    markerField_ = markColumn.size() > 1 ? std::atoi(markColumn.c_str() + 1) : 0;
    PrintData data;
    data.FormType = form.FormType;
    // Returning here leaves hasBody_ false and rows_ empty, so the form answers as one without a
    // body.
    if (table.empty() || !data.Open(workFolder, table, markColumn, form.PrintTotal)) return;
    hasBody_ = true;
    Table& rows = data.Rows();
    // Every body field of the table, also those numbered 100 and above.
    std::vector<int> bodyFields;
    for (const FieldDef& def : rows.FieldDefs()) {
      // A body field is an F followed by digits alone: "F12" gives 12, while "F", "F1A" and "F0"
      // are passed over.
      if (def.Name.size() < 2 || (def.Name[0] != 'F' && def.Name[0] != 'f')) continue;
      std::int64_t n = 0;
      if (std::all_of(def.Name.begin() + 1, def.Name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          TryTextToInt(def.Name.substr(1), n) && n > 0 && n < 100000)
        bodyFields.push_back(static_cast<int>(n));
    }
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const std::string marker = Trim(data.Field(markColumn));
      // The first line of every item: continuation rows left out.
      if (firstLinePerItem && marker != "T" && !IsItemMarker(marker)) continue;
      // The texts are kept by field number, so BodyText answers from memory without moving the
      // table.
      std::map<int, std::string> row;
      for (const int n : bodyFields) row[n] = data.BodyField(n);
      rows_.push_back(std::move(row));
    }
    // Fields the form names but the table lacks are dropped, so IsBodyField says no to them. erase
    // returns the next iterator, which is why the loop head has no step of its own.
    for (auto it = fields_.begin(); it != fields_.end();)
      it = rows.FindField("F" + std::to_string(it->first)) ? std::next(it) : fields_.erase(it);
  }

  // False means the text names no entry of this form. True with an empty value means it does, but
  // the Entry table or the entry's row is absent.
  bool EntryLines(const std::string& text, ExcelEntryValue& value) override {
    value = {};
    ExcelEntryReference reference;
    ParseExcelEntryReference(text, reference);
    std::int64_t entryNo = 0;
    if (!TryTextToInt(Trim(reference.EntryNoText), entryNo)) return false;
    const auto entry = entries_.find(static_cast<int>(entryNo));
    if (entry == entries_.end()) return false;
    if (!entry_ || !entry_->Locate("EntryNo", {Variant(static_cast<int>(entryNo))}, {})) return true;
    ShapeExcelEntryValue(reference, static_cast<int>(entryNo), GetDataFieldText(*entry_), entry->second,
                         value);
    return true;
  }
  bool HasBody() override { return hasBody_; }
  bool IsBodyField(int fieldNo) override { return fields_.count(fieldNo) > 0; }
  // The count comes first because fields_[fieldNo] alone would add an unknown number, and
  // IsBodyField would then say yes to it.
  bool FieldUnderlined(int fieldNo) override { return fields_.count(fieldNo) && fields_[fieldNo]; }
  int BodyRowCount() override { return static_cast<int>(rows_.size()); }
  // A row out of range throws from at(), while a field the row lacks gives an empty text.
  std::string BodyText(int row, int fieldNo) override { return rows_.at(row)[fieldNo]; }
  int MarkerField() override { return markerField_; }
  std::string EntryName(int entryNo) override { return names_[{true, entryNo}]; }
  std::string FieldName(int fieldNo) override { return names_[{false, fieldNo}]; }
  ExcelFieldUnit FieldUnit(int fieldNo) override { return units_[fieldNo]; }

 private:
  // The form's entries and body fields, each with its underline switch.
  void ReadFormRows(FormTemplates& templates) {
    // Serves both form tables. A database error ends the reading of that table and keeps the rows
    // taken up to then.
    const auto read = [&](const char* table, const char* order, const char* column, const char* name,
                          std::map<int, bool>& into) {
      try {
        Query rows(templates.Form.TemplateFolder);
        templates.OpenFormRows(rows, table, order);
        for (rows.First(); !rows.Eof(); rows.Next()) {
          Field* number = rows.FindField(column);
          Field* underline = rows.FindField("Underline");
          if (!number || number->IsNull()) continue;
          // A number on several rows ends with the switch of its last row; a null or absent switch
          // counts as off.
          into[number->AsInteger()] = underline && !underline->IsNull() && underline->AsBoolean();
          // An entry's or field's first row names it.
          Field* named = rows.FindField(name);
          // insert does not replace a name already there. The key's bool comes from comparing
          // addresses and keeps entry 5 apart from field 5.
          if (named && !named->IsNull())
            names_.insert({{&into == &entries_, number->AsInteger()}, Trim(named->AsString())});
        }
      } catch (const DbError&) {
      }
    };
    // The sort order decides which row of a repeated number comes first, giving the name, and
    // which last, giving the underline.
    read("CB23", "`SEQ`, `EntryNo`", "EntryNo", "EntryName", entries_);
    read("CB24", "`EntryNo`, `SEQ`", "FieldNo", "FieldName", fields_);
  }

  // Null when the Entry table could not be opened.
  std::unique_ptr<Table> entry_;
  // Number to underline switch; being in the map at all is what marks a number as the form's.
  std::map<int, bool> entries_, fields_;
  std::map<int, ExcelFieldUnit> units_;
  std::map<std::pair<bool, int>, std::string> names_;  // (entry?, number) → name
  bool hasBody_ = false;
  int markerField_ = 0;
  std::vector<std::map<int, std::string>> rows_;
};

bool ExportExcel(OfficeExportJob& job) {
  // The form as the composer resolved it: of the master form, or a
  // sub-form of the library it names.
  ComposerGraphics graphics;
  FormTemplates templates(graphics);
  if (!templates.Resolve(job.FormRef, job.SourceFormFolder, job.SourceFormTable, job.WorkFolder))
    return false;
  std::string sheetName;
  // A reference, so the parameters set below reach the values object through templates.
  FormParameters& form = templates.Params;
  try {
    Table forms(templates.Form.Library ? "CB20L" : "CB20", templates.Form.TemplateFolder);
    forms.SetOpenMode(OpenMode::ReadOnly);
    forms.Open();
    if (forms.Locate("FormName", {Variant(templates.Form.FormName)}, {true, false})) {
      const auto text = [&](const char* name) {
        Field* field = forms.FindField(name);
        return field && !field->IsNull() ? field->AsString() : std::string();
      };
      sheetName = text("ExcelDBName");
      form.FormName = templates.Form.FormName;
      form.FormType = Trim(text("FormType"));
      if (Field* field = forms.FindField("FormNo"); field && !field->IsNull())
        form.FormNo = field->AsInteger();
      // A null PrintTotal turns the switch off, while a null FormNo above leaves the number as it
      // was resolved.
      if (Field* field = forms.FindField("PrintTotal"))
        form.PrintTotal = !field->IsNull() && field->AsBoolean();
    }
  } catch (const DbError&) {
    // The export still goes on, with the parameters that were set before the error.
    sheetName.clear();
  }
  ExcelExportRequest request;
  request.DefinitionPath = templates.Form.ExcelDefinition;
  request.SheetName = sheetName;
  request.OutputFile = job.FileName;
  request.Status = job.Status;
  request.ProgressWidth = job.ProgressWidth;
  job.WrittenFile = job.FileName;
  // Kind 7 asks for the first line of each item; kind 6 takes the continuation rows as well.
  DataFileExcelValues values(templates, job.WorkFolder, job.Kind == 7);
  return ExportFormToExcel(request, values);
}

bool ExportWord(OfficeExportJob& job) {
  std::vector<WordExportPage> pages;
  for (std::size_t n = 0; n < job.Parts.size(); ++n) {
    const OfficeExportJob::Part& part = job.Parts[n];
    // A ToPage of 0 runs to the part's end: FromPage 2 with 5 pages gives pages 2 to 5.
    const int last = part.ToPage > 0 ? part.ToPage : part.PageCount;
    for (int page = part.FromPage; page <= last; ++page) {
      WordExportPage exported;
      exported.PageNo = page;
      // A page that cannot be loaded is left out and the loop goes on with the next.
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
  // Each row written shows the page's caption with a growing row of ">".
  ProgressRun run(job.ProgressWidth);
  // The job's answer is passed back because a true one stops the conversion. run is captured by
  // reference, so it has to live until the writing is done.
  if (job.Status) options.Status = [&](const std::string& caption) { return job.Status(run.Step(caption)); };
  options.PageFolder = job.PageFolder;
  options.Resample = job.ResamplePicture;
  // Set before writing, as an added extension can make it differ from the name asked for.
  job.WrittenFile = WordDocumentFileName(job.FileName);
  // A stop by the user is no failure: what was converted up to then is still written.
  bool stopped = false;
  const bool written = WritePagesToWord(job.WrittenFile, pages, options, stopped);
  if (job.Status)
    job.Status(stopped ? " 使用者中斷，資料存檔中 ..."_b5 : " 轉換 WORD 完成，資料存檔中 ..."_b5);
  if (!written) ShowMessageBox("儲存 "_b5 + job.WrittenFile + " Word 檔案失敗。"_b5, mtError, mbOK, 0);
  return written;
}

}  // namespace

// A kind outside 2 to 7 gives false with nothing written.
bool ExportOfficeJob(OfficeExportJob& job) {
  return job.Kind >= 6 && job.Kind <= 7 ? ExportExcel(job)
                                        : job.Kind >= 2 && job.Kind <= 5 && ExportWord(job);
}

void InstallOfficeExports() { InstallHook(&PrintingHooks::ExportPagesToOffice, ExportOfficeJob); }

}  // namespace vyr
