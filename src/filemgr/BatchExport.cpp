/*
 * Exports one data file by a FileSpec row, and keeps those rows in the main database.
 * ExportOneDataFile settles the folder, then the name, then the kind, and hands over to one of
 * three exporters: exchange form, Excel database or composed pages. The naming step and the
 * exporters run while the global open-file state is held in a KeptOpenFileState and put back by
 * Restore, because they point Global at other data or call code that may. Work folders are cleared
 * before each read and again after use, so they hold one data file at a time.
 */
#include "filemgr/BatchExport.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/printing/PageCounts.h"
#include "common/text/Big5Text.h"
#include "filemgr/BatchExportExcel.h"
#include "filemgr/OpenFileStandIn.h"
#include "formats/exchange/ExchangeBundle.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/office/ExcelTemplateSheets.h"

namespace vyr {

using namespace literals;

namespace {

const char* const kFileSpecTable = "FileSpec";

// The folder the output goes to before the pattern is applied.
std::string BaseOutputName(const std::string& dataFile, const FileSpecRow& row,
                           const BatchExportChoices& choices) {
  const std::string name = NameOfPath(dataFile);
  // The row's own folder comes before the one in the choices; either counts in mode 0 only.
  const std::string fixed = Trim(row.FilePath).empty() ? choices.FixedFolder : row.FilePath;
  switch (choices.FolderMode) {
    case 0: return AddPathBackslash(Trim(fixed)) + name;
    case 2: {
      const std::string backup = FolderOfPath(dataFile) + "Backup/";
      // A folder that already exists is no error, and a failure to create it is not reported here.
      std::error_code ignored;
      std::filesystem::create_directories(ToFsPath(backup), ignored);
      return backup + name;
    }
    // Any other mode keeps the data file's own path; ExportOneDataFile later swaps its extension
    // for that of the export kind.
    default: return dataFile;
  }
}

// The empty folder name is turned away before ClearWorkFolder can be called with it. Tables are
// made after the clearing and before the read, and headerOnly goes to both steps so that the
// tables made match what is read.
bool ReadIntoFolder(const std::string& dataFile, const std::string& folder, bool headerOnly) {
  if (folder.empty()) return false;
  ClearWorkFolder(folder);
  return MakeWorkTables(folder, headerOnly, false) && ReadDBDToFolder(dataFile, folder, headerOnly, false);
}

// The output name by the row's pattern, from the data file read into the
// work folder Receiver; empty with a message when the pattern is refused.
std::string PatternOutputName(const std::string& dataFile, const std::string& base,
                              const std::string& pattern) {
  // Refused before anything is read, so the work folder and the global state are still untouched
  // here.
  if (Big5Find(pattern, "..") != std::string::npos) {
    ShowMessageBox(dataFile + "\r\n" + "檔名格式不可以包含 \"..\" : "_b5 + pattern, mtWarning, mbOK);
    return {};
  }
  const std::string receiver = Global.WorkReceiverPath;
  std::string name;
  {
    const KeptOpenFileState kept;
    // The header alone is read, as the name is built without the body.
    if (ReadIntoFolder(dataFile, receiver, true)) {
      Global.WorkDataPath = receiver;
      Global.ExportNameDataFolder = receiver;
      StandInForOpenFile(FolderOfPath(dataFile), RemoveFileExt(NameOfPath(dataFile)));
      // Built as a whole path, so that a running number counts among the
      // files already in the folder; only the name part is kept.
      const std::string folder = AddPathBackslash(FolderOfPath(base));
      // With the folder "C:/Out/" a result "C:/Out/Q-3" leaves "Q-3". A result that does not begin
      // with the folder is cut to its last path part instead.
      const std::string full = BuildExportFileName(1, folder, pattern, "1", dataFile, false, 0);
      name = full.starts_with(folder) ? full.substr(folder.size()) : NameOfPath(full);
      Global.ExportNameDataFolder.clear();
    }
    // Stands outside the if, so that a failed read also gives the open file's state back.
    kept.Restore();
  }
  ClearWorkFolder(receiver);
  // Separators inside the built name are dropped, so "A/B" becomes "AB" in the base folder and not
  // a file "B" in a subfolder "A".
  name = SafeExportFileName(name);
  // A failed read leaves the name empty as well; the caller takes an empty result as nothing to
  // export.
  return Trim(name).empty() ? std::string() : FolderOfPath(base) + name;
}

bool SaveBatchOutput(const std::string& dataFile, const std::string& output, const std::string& bytes) {
  const AtomicWriteResult written = WriteFileAtomically(output, bytes);
  if (!written.Ok) ShowMessageBox(dataFile + "\r\n" + "儲存 "_b5 + output + " 時失敗 !"_b5, mtWarning, mbOK);
  return written.Ok;
}

bool ExportExchangeForm(const std::string& dataFile, const std::string& output, bool asXml) {
  const std::vector<exchange::ExchangeFileRef> files{
      {FolderOfPath(dataFile), RemoveFileExt(NameOfPath(dataFile))}};
  exchange::ExchangeBundle bundle;
  {
    const KeptOpenFileState kept;
    bundle = asXml ? exchange::BuildVYRXMLBundle(files) : exchange::BuildVYRTextBundle(files);
    kept.Restore();
  }
  // The bundle was asked for one file, so a count of zero means that this file did not get in.
  if (bundle.Written == 0) {
    ShowMessageBox(dataFile + " 讀檔不成功 !"_b5, mtWarning, mbOK);
    return false;
  }
  return SaveBatchOutput(dataFile, output,
                         asXml ? exchange::VYRXMLFileBytes(bundle.Lines) : JoinTextLines(bundle.Lines));
}

bool ExportComposedForm(const std::string& dataFile, const std::string& output, int kind,
                        const BatchExportChoices& choices) {
  // The composed pages use the Source work folder, while the naming step and the Excel database
  // export use Receiver.
  const std::string source = Global.WorkSourcePath;
  bool written = false;
  bool read = false;
  {
    const KeptOpenFileState kept;
    Global.WorkDataPath = source;
    read = ReadIntoFolder(dataFile, source, false);
    StandInForOpenFile(FolderOfPath(dataFile), RemoveFileExt(NameOfPath(dataFile)));
    if (read) {
      PageComposerRequest request;
      request.FormTableFolder = Global.WorkMainPath;
      request.FormNames = {choices.FormName};
      request.DataFilePath = dataFile;
      request.DataFolder = source;
      request.BackgroundPicture = choices.Background;
      // The composer counts kinds from one and the kinds table from zero: PDF, at index 7, is
      // passed as 8. Success also needs the output file to be there afterwards.
      written = ExportComposedPages(request, output, kind + 1) && LocalFileExists(output);
    }
    kept.Restore();
  }
  // The messages below come after the state is restored and the folder cleared, so no box is open
  // while Global still points at the work data.
  ClearWorkFolder(source);
  if (!read)
    ShowMessageBox(dataFile + " 讀檔不成功 !"_b5, mtWarning, mbOK);
  else if (!written)
    ShowMessageBox(dataFile + "\r\n" + "儲存 "_b5 + output + " 時失敗 !"_b5, mtWarning, mbOK);
  return written;
}

// The data file filled into the row's template ("workbook/sheet"; without
// a "/" nothing is done). The template is looked for in the program folder,
// then in the database folder.
bool ExportExcelDB(const std::string& dataFile, const std::string& output, const std::string& templateText) {
  std::string workbook, sheet;
  if (!SplitExcelTemplateName(templateText, workbook, sheet)) return false;
  std::string templateFile = FindExcelTemplate(AddPathBackslash(Global.ProgramPath) + workbook);
  if (templateFile.empty())
    templateFile = FindExcelTemplate(AddPathBackslash(Global.DatabasePath) + workbook);
  if (templateFile.empty()) {
    ShowMessageBox("找不到 "_b5 + AddPathBackslash(Global.DatabasePath) + workbook, mtWarning, mbOK);
    return false;
  }
  const std::string receiver = Global.WorkReceiverPath;
  bool written = false;
  {
    const KeptOpenFileState kept;
    if (ReadIntoFolder(dataFile, receiver, false))
      written = FillExcelDBWorkbook(receiver, dataFile, output, sheet, templateFile);
    else
      ShowMessageBox(dataFile + " 讀檔不成功 !"_b5, mtWarning, mbOK);
    kept.Restore();
  }
  ClearWorkFolder(receiver);
  return written;
}

}  // namespace

// The position in this list is the kind's number. FileTypeIndex returns it, KindIndex and the
// kBatchExport constants are compared with it, and ExportComposedForm derives the composer's
// number from it, so a reordered or inserted entry means changing those too. The second text is
// the name stored in a row's FileType.
const std::vector<BatchExportKind>& BatchExportKinds() {
  static const std::vector<BatchExportKind> kinds = {
      {"文字檔 (*.TXT)", "Text", ".TXT"},
      {"Word 檔案(*.DOC) - 字串格式", "WordText", ".DOC"},
      {"Word 檔案(*.DOC) - 圖文框格式", "WordTextBox", ".DOC"},
      {"Word 檔案(*.DOC) - Word97字串格式", "Word97Text", ".DOC"},
      {"Word 檔案(*.DOC) - 150DPI字串格式", "WordDPI150", ".DOC"},
      {"Excel 檔案(*.XLS)", "Excel", ".XLS"},
      {"Excel 檔案(*.XLS) - 每項只轉出第一列", "ExcelLine", ".XLS"},
      {"PDF 檔案(*.PDF)", "PDF", ".PDF"},
      {"JPG 圖檔(*.JPG)", "JPG", ".JPG"},
      {"TIF 圖檔(*.TIF)", "TIF", ".TIF"},
      {"Excel 資料庫(*.XLS)", "ExcelDB", ".XLSX"},
      {"VYR 格式的 XML 檔(轉 DBD 檔內全部資料)", "VYRXML", ".XML"},
      {"VYR 格式的 TXT 檔(轉 DBD 檔內全部資料)", "VYRTXT", ".TXT"},
  };
  return kinds;
}

// Blanks around the name and its case do not matter: " pdf " gives 7. An empty or unknown name
// gives -1, on which ExportOneDataFile falls back to the chosen kind.
int FileTypeIndex(const std::string& name) {
  const std::string wanted = Big5UpperCase(Trim(name));
  const auto& kinds = BatchExportKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (Big5UpperCase(kinds[i].Name) == wanted) return static_cast<int>(i);
  return -1;
}

bool EnsureFileSpecTable() {
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (db->TableExists(kFileSpecTable)) return true;
    // Without a definition in the catalogue nothing is created, and the second TableExists then
    // answers false. Asking again makes the result the table's real state and not the assumed
    // success of CreateTable.
    if (const TableDef* def = TableCatalogue().Find(kFileSpecTable)) db->CreateTable(*def);
    return db->TableExists(kFileSpecTable);
  } catch (const DbError&) {
    return false;
  }
}

// All rows or none: an error halfway drops those already read, so a table that cannot be read
// looks like an empty one to the caller.
std::vector<FileSpecRow> ReadFileSpecRows() {
  std::vector<FileSpecRow> rows;
  try {
    Table table(kFileSpecTable, MainDatabaseName());
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      const auto text = [&table](const char* name) { return table.FieldByName(name).AsString(); };
      // The order must follow the members of FileSpecRow. They are all texts, so two swapped
      // columns would still compile. The FileSpec column is the member Pattern.
      rows.push_back({text("Code"), text("FileSpec"), text("FilePath"), text("FileType"), text("FormName"),
                      text("Mode"), text("IncludeImage"), text("ExcelName"), text("TeamStr")});
    }
  } catch (const DbError&) {
    rows.clear();
  }
  return rows;
}

bool SaveFileSpecRow(const FileSpecRow& row) {
  try {
    Table table(kFileSpecTable, MainDatabaseName());
    table.Open();
    // Code is the key: saving a known code changes its row, and a new code adds one.
    if (table.Locate("Code", {Variant(row.Code)}))
      table.Edit();
    else
      table.Append();
    const auto set = [&table](const char* name, const std::string& value) {
      table.FieldByName(name).SetAsString(value);
    };
    set("Code", row.Code);
    set("FileSpec", row.Pattern);
    set("FilePath", row.FilePath);
    set("FileType", row.FileType);
    set("FormName", row.FormName);
    set("Mode", row.Mode);
    set("IncludeImage", row.IncludeImage);
    set("ExcelName", row.ExcelName);
    set("TeamStr", row.TeamStr);
    // A refused Post is cancelled, so the table does not close with a half-made edit pending. An
    // error from Cancel itself still reaches the outer handler and also gives false.
    try {
      table.Post();
    } catch (const DbError&) {
      table.Cancel();
      return false;
    }
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool DeleteFileSpecRow(const std::string& code) {
  try {
    Table table(kFileSpecTable, MainDatabaseName());
    table.Open();
    // A code that is not in the table counts as deleted; false means a database error.
    if (table.Locate("Code", {Variant(code)})) table.Delete();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// Lists the forms marked PrintForm in the order of their names, each name padded to 10 characters
// before its description. An error gives an empty list, not a partial one.
std::vector<std::string> PrintableFormLines() {
  std::vector<std::string> lines;
  try {
    Table forms("CB20", Global.WorkMainPath);
    forms.SetOpenMode(OpenMode::ReadOnly);
    forms.SetIndexFieldNames("FormName");
    forms.Open();
    for (forms.First(); !forms.Eof(); forms.Next())
      if (forms.FieldByName("PrintForm").AsBoolean())
        lines.push_back(PadRightSpaces(forms.FieldByName("FormName").AsString(), 10) +
                        forms.FieldByName("FormDesc").AsString());
  } catch (const DbError&) {
    lines.clear();
  }
  return lines;
}

std::string SafeExportFileName(const std::string& name) {
  std::string safe;
  for (std::size_t at = 0; at < name.size();) {
    // Steps by whole Big5 characters, since the second byte of a two-byte character can equal "\"
    // or "|". Testing single bytes would cut such characters in half.
    const std::size_t size = Big5CharSize(name, at);
    if (size == 1 && std::string_view("/\\*?<>|").find(name[at]) != std::string_view::npos) {
      ++at;
      continue;
    }
    safe.append(name, at, size);
    at += size;
  }
  // Done after the loop because dropping a character can bring two dots together: "A./.B" first
  // becomes "A..B" and then "AB".
  return Big5ReplaceAll(safe, "..", "");
}

// An unknown code gives no rows, and a row with a blank TeamStr gives itself alone. Otherwise
// every row with the same trimmed TeamStr is returned, in table order, the asked one among them.
std::vector<FileSpecRow> RowsToExport(const std::vector<FileSpecRow>& rows, const std::string& code) {
  std::vector<FileSpecRow> chosen;
  const FileSpecRow* own = nullptr;
  for (const FileSpecRow& row : rows)
    if (row.Code == code) own = &row;
  if (own == nullptr) return chosen;
  const std::string group = Trim(own->TeamStr);
  if (group.empty()) return {*own};
  for (const FileSpecRow& row : rows)
    if (Trim(row.TeamStr) == group) chosen.push_back(row);
  return chosen;
}

// Looks only at the names in the set, not at the disk. If "Q.PDF" is taken the result is
// "Q-2.PDF", and if that is taken too, "Q-3.PDF". The set is finite, so the loop ends.
std::string OutputNameNotTaken(const std::string& output, const std::set<std::string>& taken) {
  if (!taken.contains(output)) return output;
  const std::string stem = RemoveFileExt(output);
  const std::string extension = output.substr(stem.size());
  for (int n = 2;; ++n) {
    std::string candidate = stem + "-" + std::to_string(n) + extension;
    if (!taken.contains(candidate)) return candidate;
  }
}

BatchExportOutput ExportOneDataFile(const std::string& dataFile, const FileSpecRow& row,
                                    const BatchExportChoices& choices, std::set<std::string>* namesWritten) {
  // File stays empty until the output is written, so each early return below reports that nothing
  // was exported.
  BatchExportOutput result;
  if (!LocalFileExists(dataFile)) {
    ShowMessageBox("找不到 DBD 資料檔 ["_b5 + dataFile + "]。"_b5, mtWarning, mbOK);
    return result;
  }
  BusyCursor busy;
  std::string base = BaseOutputName(dataFile, row, choices);
  // A blank pattern keeps the data file's own name.
  if (!Trim(row.Pattern).empty()) {
    base = PatternOutputName(dataFile, base, row.Pattern);
    if (base.empty()) return result;
  }
  int kind = Trim(row.FileType).empty() ? -1 : FileTypeIndex(row.FileType);
  if (kind < 0) kind = choices.KindIndex;
  // KindIndex comes from the caller and may be out of range, so it is checked before it indexes
  // the kinds table.
  if (kind < 0 || kind >= static_cast<int>(BatchExportKinds().size())) return result;
  std::string output = RemoveFileExt(base) + BatchExportKinds()[static_cast<std::size_t>(kind)].Extension;
  // A name already written in this run gets a number, so that no file of
  // the run replaces another; an Excel database output is the exception:
  // each export fills its sheet of the same workbook.
  if (namesWritten && kind != kBatchExportExcelDB) output = OutputNameNotTaken(output, *namesWritten);
  bool written = false;
  if (kind == kBatchExportVYRXML || kind == kBatchExportVYRText) {
    written = ExportExchangeForm(dataFile, output, kind == kBatchExportVYRXML);
  } else if (kind == kBatchExportExcelDB) {
    written = ExportExcelDB(dataFile, output, row.ExcelName);
  } else {
    // The background picture follows the window's box for every row.
    written = ExportComposedForm(dataFile, output, kind, choices);
  }
  if (!written) return result;
  // Recorded only after success, so the name of a failed export stays free for a later file.
  if (namesWritten) namesWritten->insert(output);
  result.File = output;
  result.Pdf = kind == kBatchExportPdf;
  return result;
}

}  // namespace vyr
