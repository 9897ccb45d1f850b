// The data export as a service: the catalogue of text and interface-file
// formats (ExpMsg), the format list with its proposed output names, and the
// runs the export form and other subsystems start: one format by its code,
// the Export command with its template, group, filtered and many-files
// exports. The form shows this state; every decision is taken here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "exchange/export/ExportOptions.h"

namespace vyr {

// One catalogue row.
struct ExportFormatRow {
  std::string Code;
  std::string CName;
  std::string Kind;  // the group: formats of one group run together
  std::string FilePath;
  std::string FileSpec;
  std::string DTXName;
};

// The windows and writers of other subsystems the export reaches. Each is
// installed on its own; until then the defaults below stand.
struct ExportFormHooks {
  // The export-to-database window ("資料庫"). Not installed: the form keeps
  // that kind disabled.
  std::function<void()> OpenDatabaseExport;
  // The form output through the older preview: the data file, the form list
  // ("form" or "form.subform") and the target; true when written. Not
  // installed: that route is refused.
  std::function<bool(const std::string& dataFile, const std::string& formList, const std::string& target)>
      ExportByOlderPreview;
  // The flat writer of interface files: the lines of the format's layout over
  // the work folder, the body rows taken from bodyTable. Not installed: none.
  std::function<std::vector<std::string>(const std::string& folder, const std::string& code,
                                         const std::string& bodyTable)>
      WriteFlatFile;
  // The layout editor of interface-file formats: action 0 edits (the code
  // the editor ends on comes back), 1 prints, 2 writes the layout as text,
  // 3 reads it from text. The default does nothing and gives the code back.
  std::function<std::string(int action, const std::string& code, const std::string& name)> FlatLayoutTool;
  // The mail and FTP window offered the files to send. Not installed:
  // nothing is sent.
  std::function<void(const std::vector<std::string>& files)> MailFiles;
  // The file manager in pick mode: the chosen data files (folder + name +
  // ".DBD"). The default picks none.
  std::function<std::vector<std::string>()> PickDataFiles;
};
template <>
HookSet<ExportFormHooks>& HooksOf<ExportFormHooks>();

// The list entry of a format: the code padded with blanks to 7 characters
// (never cut), then the description.
std::string ExportFormatItem(const ExportFormatRow& row);
// The code of a list entry: its first 6 characters, trimmed.
std::string ExportItemCode(const std::string& item);

// The catalogue rows of a kind (0 text formats, 1 interface-file formats,
// any other every row), in the table's order.
std::vector<ExportFormatRow> ReadExportFormats(int kind);

// What the option text of a text format names.
enum class TemplateKind { None, Missing, Other, Xml, XmlX501 };
struct FormatOptionsClass {
  ExportOptions Options;
  std::string TemplateFile;  // the conversion table named, trimmed
  TemplateKind Template = TemplateKind::None;
};
// Classifies DTXName: run options, or a conversion table and its kind (the
// table is read to tell an XML-writing one from others).
FormatOptionsClass ReadFormatOptions(const std::string& dtxName);

// Catalogue upkeep, each in one transaction with the codes bound. Saving a
// row whose code changed moves the format's field rows to the new code.
enum class FormatSaveResult { Saved, Skipped, DuplicateCode };
FormatSaveResult SaveExportFormatRow(const ExportFormatRow& row, const std::string& oldCode);
// Deletes the catalogue row and the field rows of the code.
void DeleteExportFormat(const std::string& code);

// The kind chosen by the radio buttons of the form; None on a form that was
// never shown (the callers that run a format by code).
enum class ExportKindChoice { None, Text, Flat, FormOutput };

class ExportService {
 public:
  ExportService();

  // The catalogue kind (0 or 1) and its formats, list entries and selection.
  int CatalogueKind() const { return kind_; }
  const std::vector<ExportFormatRow>& Formats() const { return formats_; }
  std::vector<std::string> Items() const;
  int Selected() const { return selected_; }
  const ExportFormatRow* Current() const;
  // The chosen row; without one the user is told to choose a format first.
  const ExportFormatRow* ChosenOrWarn() const;

  // Reopens the catalogue of a kind, selects the remembered format (the last
  // when none) and proposes its output name.
  void OpenExpMsg(int kind);
  void CloseExpMsg();
  // Choosing a format in the list: selects it and proposes the output name.
  void ChooseFormat(int index);
  // The selection by a code (first 6 characters of the entry, any case); -1
  // when no entry has it.
  int FindFormat(const std::string& code) const;

  // Runs the text format code into fileName with exactly these options.
  // An unknown code runs nothing and gives false with an empty output name;
  // an old output file is deleted first, so only this run's file is handed
  // back. workFolder empty: the open data file's work folder.
  bool ExportByCode(bool tab, bool csv, bool trim, bool separator, bool utf8, const std::string& workFolder,
                    const std::string& fileName, const std::string& separatorText, const std::string& code);
  // Runs the format code as the Export command does (its own options, its
  // group and the filtered export); fileName empty: the proposed name.
  bool RunExportCommandByCode(const std::string& fileName, const std::string& code);
  // The output of the last run by code (empty when none was written).
  const std::string& LastOutputFile() const { return lastOutput_; }

  // The Export command; interactive when the user pressed the button. True
  // when the chosen format wrote its file in this run (a declined overwrite
  // writes nothing); the other formats of its group do not count.
  bool ExportCommand(bool interactive);
  // The export of the current format by its kind; false when nothing was written.
  bool RunSelectedExport(const ExportOptions& options, bool showDone);

  // The form's state the runs read.
  std::string FileName;  // the file-name box
  ExportKindChoice Kind = ExportKindChoice::None;
  bool ManyFilesMode = false;
  std::vector<std::string> ManyFiles;
  // The form output of the shown form (composed pages); false when nothing
  // was written.
  std::function<bool()> FormOutput;
  // Called as each data file of the many-files mode is taken (its index).
  std::function<void(int index)> ManyFileTaken;
  int FilesExported() const { return filesExported_; }
  bool Interactive() const { return interactive_; }

 private:
  bool RunExportFormat(const ExportOptions& options, const std::string& workFolder,
                       const std::string& dataName, bool append);
  bool RunTemplateXml(const FormatOptionsClass& format);
  bool RunManyFiles(const ExportOptions& options, bool showDone);
  bool RunExportOfKind(const ExportOptions& options, bool showDone);
  bool ExportFlatFile(const std::string& folder);
  void RememberFormatCode();
  void RememberExportFolder(bool show);
  void ExportGroup(const std::string& code, const std::string& group);
  void DeleteOldOutput();

  int kind_ = 0;
  std::vector<ExportFormatRow> formats_;
  int selected_ = -1;
  bool interactive_ = false;
  int filesExported_ = 0;
  std::string lastOutput_;
};

// The plain fixed-width export of a format after a form printed (the "SO"
// forms' "SOTXT"): the stored options of the format do not apply; an
// unknown code writes nothing. True when the file was written.
bool ExportFormatByCode(const std::string& code, const std::string& fileName);

}  // namespace vyr
