// The choices of exporting one table to workbooks: kept in section
// DBaseToExcel of the settings, checked before anything is written, and
// turned into a request of the workbook exporter.
#pragma once

#include <string>

#include "filemgr/reports/DBToExcelExport.h"

namespace vyr {

struct TableToExcelChoices {
  // A table of a folder (a database folder, or a Paradox or dBase file in
  // it); false: a table of the main database.
  bool FolderTable = true;
  std::string DatabaseFolder;
  std::string TableName;
  std::string TablePattern;
  std::string TemplateFile;
  std::string SheetName;
  std::string OutputPattern;
  std::string OutputFile;  // the workbook, or the folder in by-field mode
  std::string DataField;
  bool ByField = false;
  bool UseTemplate = true;
  bool WriteFieldNames = false;
  bool OldMethod = false;
};

// Reads VYR.INI, then VYRNet.INI of the database folder when it exists: a
// text value the later file has replaces the earlier one; the four switches
// come from the last file read alone. "2" (the main database) is taken only
// in the shared mode.
void LoadTableToExcelSettings(TableToExcelChoices& choices, bool sharedMode);
// Writes the thirteen keys to VYR.INI (never to VYRNet.INI).
void SaveTableToExcelSettings(const TableToExcelChoices& choices);

// A file-name pattern split into folder and name, the name's tokens replaced;
// false when the pattern names no file.
bool ApplyExcelNamePattern(const std::string& pattern, std::string& folder, std::string& name);

// What is wrong with the choices: the warning and the control to focus;
// an empty message when the export may run.
struct TableToExcelProblem {
  std::string Message;
  std::string Control;
};
TableToExcelProblem CheckTableToExcel(const TableToExcelChoices& choices);

// Fills the exporter's request. A Paradox or dBase file is first copied into
// a scratch database under stagingFolder, so that the exporter reads it as
// any table. False with the reason when the table cannot be read.
bool PrepareTableToExcelExport(const TableToExcelChoices& choices, const std::string& stagingFolder,
                               DBToExcelExport& request, std::string& error);

// The Paradox or dBase file that holds table in folder ("" when none): the
// name as given, else with ".DB" or ".DBF", letter case ignored.
std::string FindLegacyTableFile(const std::string& folder, const std::string& table);

}  // namespace vyr
