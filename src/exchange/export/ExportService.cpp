/*
 * Keeps the list of export formats and runs the chosen one. ExportService loads the rows with
 * OpenExpMsg, which must come before any choice or run, and holds the selection and the output
 * name that the later steps read. A run goes from ExportCommand through RunSelectedExport, which
 * picks the XML template writer, a batch over many data files, or a single text, flat or form
 * export. ExportByCode goes straight to the text run with options from its caller. A successful
 * run started by ExportCommand stores its folder for next time.
 */
#include "exchange/export/ExportService.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Big5Text.h"
#include "exchange/export/ExportListFilter.h"
#include "exchange/export/ExportRun.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<ExportFormHooks>& HooksOf<ExportFormHooks>() {
  // Until others are installed, these hooks supply empty lists and give a code back unchanged. The
  // set is built on first use, so it does not depend on the order in which the program's static
  // objects start.
  static HookSet<ExportFormHooks> hooks(ExportFormHooks{
      nullptr,
      nullptr,
      [](const std::string&, const std::string&, const std::string&) { return std::vector<std::string>(); },
      [](int, const std::string& code, const std::string&) { return code; },
      nullptr,
      [] { return std::vector<std::string>(); },
  });
  return hooks;
}

namespace {

constexpr int kTemplateSearchLines = 51;

ExportFormatRow FormatRowOf(DataSet& data) {
  ExportFormatRow row;
  row.Code = data.FieldByName("Code").AsString();
  row.CName = data.FieldByName("CName").AsString();
  row.Kind = data.FieldByName("Kind").AsString();
  row.FilePath = data.FieldByName("FilePath").AsString();
  row.FileSpec = data.FieldByName("FileSpec").AsString();
  row.DTXName = data.FieldByName("DTXName").AsString();
  return row;
}

std::string OverwriteQuestion(const std::string& name) {
  return "檔案 ["_b5 + name + "] 已經存在 !"_b5 + "\r\n" + "是否要覆寫到此檔案。"_b5;
}

// True without a question when no such file exists; otherwise only a Yes allows the writing.
bool AskOverwrite(const std::string& name) {
  return !LocalFileExists(name) ||
         ShowMessageBox(OverwriteQuestion(name), mtConfirmation, mbYes | mbNo) == mrYes;
}

// The body table of an interface-file format, by the marker in its name.
std::string FlatBodyTable(const std::string& name) {
  // The markers are tried in this order, so a name with both [S] and [P] gives Statis.
  for (const auto& [marker, table] : {std::pair{"[S]", "Statis"}, std::pair{"[T]", "Body"},
                                      std::pair{"[X]", "eTrade"}, std::pair{"[P]", "Packing"}})
    if (Big5Find(name, marker) != std::string::npos) return table;
  return "Item";
}

std::string ExportFolderSetting() { return AddPathBackslash(Global.Settings.Text("ExportPath")); }

}  // namespace

// The code is padded to seven places and ExportItemCode reads back the first six. The two must
// change together, because the code is recovered from the list text by position.
std::string ExportFormatItem(const ExportFormatRow& row) { return PadRightSpaces(row.Code, 7) + row.CName; }

std::string ExportItemCode(const std::string& item) { return Trim(CopyBytes(item, 1, 6)); }

// Kind 0 reads the formats that are not flat files, kind 1 the flat ones, and any other kind all
// of them.
std::vector<ExportFormatRow> ReadExportFormats(int kind) {
  Query query;
  std::string sql = "SELECT * FROM `ExpMsg`";
  // The NULL test is needed because in SQL a NULL compared with <> is not true, so rows without a
  // DTXName would be missing.
  if (kind == 0) sql += " WHERE (`DTXName` <> 'FlatFile') OR (`DTXName` IS NULL)";
  if (kind == 1) sql += " WHERE `DTXName` = 'FlatFile'";
  query.SetSQL(sql + " ORDER BY `Code`");
  query.Open();
  std::vector<ExportFormatRow> rows;
  for (query.First(); !query.Eof(); query.Next()) rows.push_back(FormatRowOf(query));
  query.Close();
  return rows;
}

// Decides whether a DTXName holds options or names a template file. Partner, separated and blank
// names return with their options alone. Anything else is taken as a file, and its opening lines
// decide what kind of template it is.
FormatOptionsClass ReadFormatOptions(const std::string& dtxName) {
  FormatOptionsClass format;
  format.Options = ParseExportOptions(dtxName);
  const std::string name = Trim(dtxName);
  if (name.empty() || format.Options.Partner || format.Options.Separated()) return format;
  format.TemplateFile = name;
  if (!LocalFileExists(name)) {
    format.Template = TemplateKind::Missing;
    return format;
  }
  format.Template = TemplateKind::Other;
  std::vector<std::string> lines;
  LoadTextLines(name, lines);
  std::size_t i = 0;
  // The type line and the section line must both lie within the first 51 lines, as the second
  // search goes on from where the first one stopped.
  for (; i < lines.size() && i < kTemplateSearchLines; ++i)
    if (Big5UpperCase(CopyBytes(lines[i], 1, 8)) == "::TYPE::") break;
  if (i >= lines.size() || i >= kTemplateSearchLines) return format;
  // A type other than VE leaves the template at Other, which RunSelectedExport turns away.
  if (Big5UpperCase(CopyBytes(lines[i], 9, 2)) != "VE") return format;
  format.Template = TemplateKind::Xml;
  for (++i; i < lines.size() && i < kTemplateSearchLines; ++i) {
    const std::string line = Big5UpperCase(Trim(lines[i]));
    if (line == "<X501_IDHEADERSECTION>") {
      format.Template = TemplateKind::XmlX501;
      break;
    }
    // These sections settle that it is a plain Xml template, so the search can stop. A template
    // with none of the sections looked for stays Xml too.
    if (line == "<X801HEADERSECTION>" || line.rfind("<INSURANCEPOLICY", 0) == 0) break;
  }
  return format;
}

// Saves a format by deleting its old row and inserting the new one. An empty oldCode means a new
// format. Renaming A1 to A2 checks that A2 is free, removes A1, inserts A2 and then moves the
// field list. A row with neither code nor name is skipped.
FormatSaveResult SaveExportFormatRow(const ExportFormatRow& row, const std::string& oldCode) {
  if (Trim(row.Code).empty() && Trim(row.CName).empty()) return FormatSaveResult::Skipped;
  FormatSaveResult result = FormatSaveResult::Saved;
  // One transaction covers all the steps, so that a failure between delete and insert does not
  // cost the format its row.
  FindDatabase("")->RunInTransaction([&] {
    // The check is made only when the code changes, since a row saved under its own code would
    // find itself.
    if (row.Code != oldCode) {
      Query taken;
      taken.SetSQL("SELECT `Code` FROM `ExpMsg` WHERE `Code` = :code");
      taken.ParamByName("code").SetAsString(row.Code);
      taken.Open();
      const bool exists = !taken.Eof();
      taken.Close();
      if (exists) {
        result = FormatSaveResult::DuplicateCode;
        // Leaves before the first write, so the existing rows stay as they are.
        return;
      }
    }
    Query remove;
    remove.SetSQL("DELETE FROM `ExpMsg` WHERE `Code` = :code");
    remove.ParamByName("code").SetAsString(oldCode.empty() ? row.Code : oldCode);
    remove.ExecSQL();
    Query insert;
    insert.SetSQL(
        "INSERT INTO `ExpMsg` (`Code`, `CName`, `Kind`, `FilePath`, `FileSpec`, `DTXName`) "
        "VALUES (:code, :name, :kind, :path, :spec, :dtx)");
    insert.ParamByName("code").SetAsString(row.Code);
    insert.ParamByName("name").SetAsString(row.CName);
    insert.ParamByName("kind").SetAsString(row.Kind);
    insert.ParamByName("path").SetAsString(row.FilePath);
    insert.ParamByName("spec").SetAsString(row.FileSpec);
    insert.ParamByName("dtx").SetAsString(row.DTXName);
    insert.ExecSQL();
    if (!oldCode.empty() && row.Code != oldCode) {
      // The field list follows a format whose code changed.
      Query move;
      move.SetSQL("UPDATE `ExpApp` SET `Code` = :code WHERE `Code` = :old");
      move.ParamByName("code").SetAsString(row.Code);
      move.ParamByName("old").SetAsString(oldCode);
      move.ExecSQL();
    }
  });
  return result;
}

// The field list goes together with its format, or a later format with the same code would pick up
// the old fields.
void DeleteExportFormat(const std::string& code) {
  FindDatabase("")->RunInTransaction([&] {
    for (const char* table : {"ExpApp", "ExpMsg"}) {
      Query remove;
      remove.SetSQL(std::string("DELETE FROM `") + table + "` WHERE `Code` = :code");
      remove.ParamByName("code").SetAsString(code);
      remove.ExecSQL();
    }
  });
}

ExportService::ExportService() = default;

std::vector<std::string> ExportService::Items() const {
  std::vector<std::string> items;
  for (const ExportFormatRow& row : formats_) items.push_back(ExportFormatItem(row));
  return items;
}

// Null when nothing valid is selected. The pointer leads into formats_, so it must not be kept
// across OpenExpMsg or CloseExpMsg.
const ExportFormatRow* ExportService::Current() const {
  return selected_ >= 0 && selected_ < static_cast<int>(formats_.size()) ? &formats_[selected_] : nullptr;
}

const ExportFormatRow* ExportService::ChosenOrWarn() const {
  const ExportFormatRow* row = Current();
  if (row == nullptr) ShowMessageBox("請先在 [匯出格式] 選擇一個格式 !"_b5, mtWarning, mbOK);
  return row;
}

// Loads the formats of one kind and selects the one used last. If that code is blank or no longer
// there, the last row is taken; an empty list leaves the selection at -1.
void ExportService::OpenExpMsg(int kind) {
  kind_ = kind;
  formats_ = ReadExportFormats(kind);
  const std::string remembered = Global.Settings.Text(kind == 1 ? "ExpAppFlatStr" : "ExpAppStr");
  int index = FindFormat(remembered);
  if (index < 0 || Trim(remembered).empty()) index = static_cast<int>(formats_.size()) - 1;
  selected_ = index;
  if (index >= 0) ChooseFormat(index);
}

void ExportService::CloseExpMsg() {
  formats_.clear();
  selected_ = -1;
}

// Compares without regard to case and by the code as cut in the list text, the same form in which
// RememberFormatCode stores it.
int ExportService::FindFormat(const std::string& code) const {
  const std::string wanted = Big5UpperCase(Trim(code));
  for (std::size_t i = 0; i < formats_.size(); ++i)
    if (Big5UpperCase(ExportItemCode(ExportFormatItem(formats_[i]))) == wanted) return static_cast<int>(i);
  return -1;
}

// Selects a format and may propose an output name. An index out of range selects the first row.
void ExportService::ChooseFormat(int index) {
  if (formats_.empty()) return;
  if (index < 0 || index >= static_cast<int>(formats_.size())) index = 0;
  selected_ = index;
  const ExportFormatRow& row = formats_[static_cast<std::size_t>(index)];
  const std::string folder =
      Trim(row.FilePath).empty() ? ExportFolderSetting() : AddPathBackslash(row.FilePath);
  // With a file pattern, the name is built in the format's folder, or in the export folder if it
  // has none. Without a pattern, it is the data file's name with .TXT in the export folder.
  const std::string proposed = !Trim(row.FileSpec).empty()
                                   ? BuildExportFileName(1, folder, Trim(row.FileSpec), "", "", false, 0)
                                   : ExportFolderSetting() + RemoveDBDExt(Global.OpenDataBareName) + ".TXT";
  // A name already entered is kept, unless the format sets both its own folder and its own
  // pattern.
  if (Trim(FileName).empty() || (!Trim(row.FilePath).empty() && !Trim(row.FileSpec).empty()))
    FileName = proposed;
}

void ExportService::DeleteOldOutput() {
  // The run's own file is the only one handed back: an output left by an
  // earlier run goes first, so a run that writes nothing cannot pass it off.
  const std::string old = Trim(FileName);
  if (!old.empty() && LocalFileExists(old)) ForceDeleteFile(old);
}

// Runs a text format with the options given here, not those in its DTXName. Success is judged by
// the file: the run must report true and the output must exist. lastOutput_ is emptied first, so a
// failure leaves no earlier name in it.
bool ExportService::ExportByCode(bool tab, bool csv, bool trim, bool separator, bool utf8,
                                 const std::string& workFolder, const std::string& fileName,
                                 const std::string& separatorText, const std::string& code) {
  lastOutput_.clear();
  const int index = FindFormat(code);
  if (index < 0) return false;
  // Set directly, because ChooseFormat could replace the output name; it is called only when no
  // name is there.
  selected_ = index;
  if (!fileName.empty()) FileName = fileName;
  if (Trim(FileName).empty()) ChooseFormat(index);
  DeleteOldOutput();
  ExportOptions options;
  options.Tab = tab;
  options.Csv = csv;
  options.Trim = trim;
  options.Separator = separator;
  options.Utf8 = utf8;
  options.SeparatorText = separatorText;
  const bool ran = RunExportFormat(options, workFolder, RemoveDBDExt(Global.OpenDataBareName), false);
  const std::string output = Trim(FileName);
  if (ran && LocalFileExists(output)) lastOutput_ = output;
  return !lastOutput_.empty();
}

// Runs a format as the export command would, with its own options and its group, but without the
// closing message.
bool ExportService::RunExportCommandByCode(const std::string& fileName, const std::string& code) {
  lastOutput_.clear();
  const int index = FindFormat(code);
  if (index < 0) return false;
  ChooseFormat(index);
  // Must follow ChooseFormat, which could otherwise overwrite the caller's name.
  if (!fileName.empty()) FileName = fileName;
  DeleteOldOutput();
  const std::string output = Trim(FileName);
  ExportCommand(false);
  // The old output was deleted above, so a file found here comes from this run.
  if (LocalFileExists(output)) lastOutput_ = output;
  return !lastOutput_.empty();
}

// Runs the selected format and then the others of its group. The result speaks for the selected
// format alone; the group is run whether or not that one succeeded.
bool ExportService::ExportCommand(bool interactive) {
  interactive_ = interactive;
  filesExported_ = 0;
  // Form output needs no catalogue row: with an empty catalogue it still
  // runs, while text and flat exports stop at their missing format.
  const ExportFormatRow* row = Kind == ExportKindChoice::FormOutput ? Current() : ChosenOrWarn();
  if (row == nullptr && Kind != ExportKindChoice::FormOutput) return false;
  const std::string code = row != nullptr ? row->Code : std::string();
  const std::string group = row != nullptr ? Trim(row->Kind) : std::string();
  const ExportOptions options = ParseExportOptions(row != nullptr ? row->DTXName : std::string());

  std::string list;
  const std::string filtered = Trim(Global.Settings.Text("TaxRefundExportName"));
  // The format named in this setting is filtered by a list the user picks first. Cancelling the
  // dialog ends the command before anything is written.
  if (!filtered.empty() && filtered == Trim(code)) {
    OpenDialogRequest request;
    request.Title = "選擇 Excel 資料檔"_b5;
    request.Filter = "Excel 檔[*.xls,*.xlsx]|*.xls;*.xlsx|所有檔案[*.*]|*.*"_b5;
    const std::string folder = Global.Settings.Text("TaxRefundExportPath");
    request.InitialFolder = Trim(folder).empty() ? UserFilesFolder() : folder;
    list = ShowOpenDialog(request).Path;
    if (list.empty()) return false;
  }
  const bool listChosen = !list.empty() && LocalFileExists(list);
  // The closing message is held back for a group, which reports its total at the end, and for a
  // filtered export, whose file is not finished yet.
  const bool written = RunSelectedExport(options, group.empty() && interactive && !listChosen);
  // A declined overwrite or a failed run leaves an old file under the name:
  // the filter must not rewrite it and call it this run's export.
  if (listChosen) {
    if (written)
      FilterExportByList(Trim(FileName), list);
    else
      ShowMessageBox(Trim(FileName) + "\r\n" + "沒有產生要匯出的文字檔 !"_b5, mtWarning, mbOK);
  }
  if (!group.empty()) ExportGroup(code, group);
  return written;
}

// Runs the other formats that share the Kind, each after ChooseFormat has had the chance to set
// its file name, and then restores the selection and name. The total includes the first format, as
// ExportCommand set the counter to zero before it: three successful formats report 3.
void ExportService::ExportGroup(const std::string& code, const std::string& group) {
  const int first = selected_;
  const std::string firstName = FileName;
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    if (formats_[i].Code == code || Trim(formats_[i].Kind) != group) continue;
    ChooseFormat(static_cast<int>(i));
    RunSelectedExport(ParseExportOptions(formats_[i].DTXName), false);
  }
  selected_ = first;
  FileName = firstName;
  ShowMessageBox("共匯出 "_b5 + std::to_string(filesExported_) + " 個檔案。"_b5, mtInformation, mbOK);
}

// Chooses the route for the selected format. For kind 0 the options are read again from the row
// and replace those passed in.
bool ExportService::RunSelectedExport(const ExportOptions& runOptions, bool showDone) {
  ExportOptions options = runOptions;
  FormatOptionsClass format;
  if (kind_ == 0 && Current() != nullptr) {
    format = ReadFormatOptions(Current()->DTXName);
    options = format.Options;
    if (format.Template == TemplateKind::Missing)
      ShowMessageBox(" 找不到檔案 ["_b5 + format.TemplateFile + "] !", mtWarning, mbOK);
  }
  switch (format.Template) {
    case TemplateKind::Xml:
    case TemplateKind::XmlX501: return RunTemplateXml(format);
    case TemplateKind::Missing:
    // A missing template gets its own message above and then this one too.
    case TemplateKind::Other:
      ShowMessageBox("沒有適當的匯出格式可以使用 !"_b5, mtWarning, mbOK);
      return false;
    case TemplateKind::None: break;
  }
  // The file list is used for text exports only; other kinds ignore it.
  if (ManyFilesMode && Kind == ExportKindChoice::Text) return RunManyFiles(options, showDone);
  return RunExportOfKind(options, showDone);
}

// Writes the output through the XML template writer, after asking about an existing file. The
// format and folder are remembered only when the file was written.
bool ExportService::RunTemplateXml(const FormatOptionsClass& format) {
  const std::string output = Trim(FileName);
  if (output.empty()) {
    ShowMessageBox("[存檔名稱] 欄沒有輸入 !"_b5, mtWarning, mbOK);
    return false;
  }
  if (!AskOverwrite(output)) return false;
  bool written = false;
  try {
    if (BeginDTXXMLWrite(format.Template == TemplateKind::XmlX501 ? "X501" : "")) {
      written = WriteDTXXMLFile(format.TemplateFile, output, "All", 8, interactive_);
      if (written) {
        RememberFormatCode();
        RememberExportFolder(false);
      }
    }
  } catch (const std::exception& error) {
    ShowMessageBox(Utf8ToBig5(error.what()), mtWarning, mbOK);
  }
  // Placed after the catch, so the writer is closed even when the writing failed with an error.
  EndDTXXMLWrite();
  return written;
}

// Exports several data files into one output, loading each in turn into the Source work folder.
// For A, *B and C, A starts the output, *B is passed over and C is appended. The list serves one
// run and is emptied afterwards.
bool ExportService::RunManyFiles(const ExportOptions& options, bool showDone) {
  const std::string folder = AddPathBackslash(Global.WorkRootPath) + "Source/";
  bool ran = false;
  bool first = true;
  for (std::size_t i = 0; i < ManyFiles.size(); ++i) {
    if (ManyFileTaken) ManyFileTaken(static_cast<int>(i));
    const std::string& path = ManyFiles[i];
    if (path.empty() || path[0] == '*') continue;
    // Cleared before each file so that no rows of the previous one remain in the tables.
    ClearWorkFolder(folder);
    // A file that cannot be loaded is skipped, while a failed export ends the batch. As first is
    // still unchanged here, the next file can start the output.
    if (!MakeWorkTables(folder, false, false) || !ReadDBDToFolder(path, folder, false, true)) continue;
    ran = RunExportFormat(options, folder, RemoveDBDExt(NameOfPath(path)), !first);
    first = false;
    if (!ran) break;
  }
  ClearWorkFolder(folder);
  if (ran) {
    RememberFormatCode();
    RememberExportFolder(showDone);
  }
  ManyFilesMode = false;
  ManyFiles.clear();
  return ran;
}

// Runs one export of the chosen kind. Text and flat exports remember the format's code, form
// output does not, and each success remembers the folder.
bool ExportService::RunExportOfKind(const ExportOptions& options, bool showDone) {
  bool done = false;
  // Run by code on a form that was never shown, a format runs by its own
  // kind, not by a radio button nobody chose.
  const ExportKindChoice kind = Kind != ExportKindChoice::None ? Kind
                                : kind_ == 1                   ? ExportKindChoice::Flat
                                                               : ExportKindChoice::Text;
  switch (kind) {
    // Counts as failed when no form has supplied its output function.
    case ExportKindChoice::FormOutput: done = FormOutput && FormOutput(); break;
    case ExportKindChoice::Text:
      done = RunExportFormat(options, "", RemoveDBDExt(Global.OpenDataBareName), false);
      if (done) RememberFormatCode();
      break;
    case ExportKindChoice::Flat:
      done = ExportFlatFile(Global.WorkDataPath);
      if (done) RememberFormatCode();
      break;
    case ExportKindChoice::None: break;
  }
  if (done) RememberExportFolder(showDone);
  return done;
}

// Hands the selected format and options to a new ExportRun, so no state passes from one run to the
// next. An empty work folder means the folder of the open data.
bool ExportService::RunExportFormat(const ExportOptions& options, const std::string& workFolder,
                                    const std::string& dataName, bool append) {
  const ExportFormatRow* row = Current();
  const std::string target = Trim(FileName);
  if (row == nullptr || target.empty()) return false;
  ExportRunRequest request;
  request.FormatCode = Trim(row->Code);
  request.TargetFile = target;
  request.Tab = options.Tab;
  request.Csv = options.Csv;
  request.Trim = options.Trim;
  request.Separator = options.Separator;
  request.Utf8 = options.Utf8;
  request.SeparatorText = options.SeparatorText;
  request.Partner = options.Partner;
  request.Append = append;
  request.WorkFolder = workFolder.empty() ? Global.WorkDataPath : workFolder;
  request.DataFileName = dataName;
  ExportRun run(request);
  return run.Run();
}

// The overwrite question comes first, so a refusal saves the work of building the lines.
bool ExportService::ExportFlatFile(const std::string& folder) {
  const ExportFormatRow* row = Current();
  const std::string target = Trim(FileName);
  if (row == nullptr || target.empty() || !AskOverwrite(target)) return false;
  const std::vector<std::string> lines = HooksOf<ExportFormHooks>().Installed().WriteFlatFile(
      folder, Trim(row->Code), FlatBodyTable(row->CName));
  return SaveStringsWithPrompt(lines, target);
}

// Stored both in the settings in memory and in the INI file, under a key of its own for flat
// formats, so each kind recalls its own choice.
void ExportService::RememberFormatCode() {
  const ExportFormatRow* row = Current();
  if (row == nullptr) return;
  const char* key = kind_ == 1 ? "ExpAppFlatStr" : "ExpAppStr";
  const std::string code = ExportItemCode(ExportFormatItem(*row));
  Global.Settings.Texts[key] = code;
  WriteSystemINI("System", key, code, true);
}

// Exports with a service of its own, so the selection on an open form is not disturbed. Flat
// formats are not found here, and all output options are off.
bool ExportFormatByCode(const std::string& code, const std::string& fileName) {
  ExportService service;
  service.OpenExpMsg(0);
  const bool written = service.ExportByCode(false, false, false, false, false, "", fileName, "", code);
  service.CloseExpMsg();
  return written;
}

// Called once for each successful export, which is what makes filesExported_ the group's total. A
// name without a folder leaves the stored one unchanged.
void ExportService::RememberExportFolder(bool show) {
  ++filesExported_;
  const std::string folder = FolderOfPath(Trim(FileName));
  if (!folder.empty()) {
    Global.Settings.Texts["ExportPath"] = folder;
    WriteSystemINI("System", "ExportPath", folder);
  }
  if (show && interactive_) ShowMessageBox("執行完畢 !"_b5, mtInformation, mbOK);
}

}  // namespace vyr
