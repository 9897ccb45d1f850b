// The batch export of data files: one output per data file and FileSpec row
// (composed forms as text, Word, Excel, PDF or pictures, or the whole file as
// VYRXML or VYRText), named by the row's pattern inside its folder.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vyr {

// One row of the table FileSpec.
struct FileSpecRow {
  std::string Code, Pattern, FilePath, FileType, FormName, Mode, IncludeImage, ExcelName, TeamStr;
};

// The export kinds in the order of the kind box: caption, FileSpec name and
// the extension of the output.
struct BatchExportKind {
  const char* Caption;
  const char* Name;
  const char* Extension;
};
const std::vector<BatchExportKind>& BatchExportKinds();
inline constexpr int kBatchExportPdf = 7;
inline constexpr int kBatchExportExcelDB = 10;
inline constexpr int kBatchExportVYRXML = 11;
inline constexpr int kBatchExportVYRText = 12;

// The index of a kind name (compared in upper case), -1 when unknown.
int FileTypeIndex(const std::string& name);

// Creates FileSpec in the main database when missing; true when it exists.
bool EnsureFileSpecTable();
// Every row in key order; none when the table cannot be read.
std::vector<FileSpecRow> ReadFileSpecRows();
// Stores the row under its Code (added when new); false when it fails.
bool SaveFileSpecRow(const FileSpecRow& row);

// Removes the row of the code; false when it fails.
bool DeleteFileSpecRow(const std::string& code);

// The printable forms of the loaded master form (CB20 of the work folder
// Main, PrintForm on) by form name: the name padded to 10, then its
// description.
std::vector<std::string> PrintableFormLines();

// What the window chose for a run.
struct BatchExportChoices {
  std::string FormName;  // empty for the kinds without a form
  int KindIndex = kBatchExportPdf;
  int FolderMode = 1;  // 0 the fixed folder, 1 the data file's, 2 Backup/ under it
  std::string FixedFolder;
  bool Background = true;
};

// The outcome of one data file and row: the file written (empty when
// nothing was) and whether it is a PDF file.
struct BatchExportOutput {
  std::string File;
  bool Pdf = false;
};

// The name a pattern expanded to, made fit for a file inside its folder:
// the characters / \ * ? < > | and every ".." removed.
std::string SafeExportFileName(const std::string& name);

// Exports the data file (a full path) as the row says, the choices filling
// in what the row leaves empty. A missing data file, a pattern holding "..",
// a file that cannot be read and an output that cannot be written are said
// (warnings) and give no output. The open data file, its slot and the work
// folder are as before afterwards.
// namesWritten, when given, holds the outputs of the run so far: a name the
// pattern gives again (two files without a declaration number) gets "-2",
// "-3" … before its extension instead of overwriting the earlier output.
BatchExportOutput ExportOneDataFile(const std::string& dataFile, const FileSpecRow& row,
                                    const BatchExportChoices& choices,
                                    std::set<std::string>* namesWritten = nullptr);

// The output name not yet in taken: itself, else with "-2", "-3" … before
// its extension.
std::string OutputNameNotTaken(const std::string& output, const std::set<std::string>& taken);

// The rows a run exports for each data file: those of the code's group in
// key order, or the code's own row (none when the code is unknown).
std::vector<FileSpecRow> RowsToExport(const std::vector<FileSpecRow>& rows, const std::string& code);

}  // namespace vyr
