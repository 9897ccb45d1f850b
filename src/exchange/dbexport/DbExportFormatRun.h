// One format of a database export run over chosen data files (the export
// window's run, a format at a time), and the automatic export of a saved
// data file: no dialog at all, a time budget, and every failure in the
// program's error log while the save itself stands.
#pragma once

#include <string>
#include <vector>

#include "exchange/dbexport/DbExportLogin.h"
#include "exchange/dbexport/DbExportRun.h"

namespace vyr {

struct DbExportFormatResult {
  std::string Code;
  std::string Target;  // the target written (file targets with their ending)
  ExportTargetKind Kind = ExportTargetKind::Csv;
  DbExportReport Report;
  // The format never reached its target (no login, no name, no engine).
  bool Skipped = false;
  std::string SkipReason;
};

// The load folder of the export runs: DataX under the work data folder.
std::string DbExportLoadFolder();

// Runs the header (items false) or item format at index into target over the
// files of base, logging into an SQL Server target first (never asking in
// automatic mode). An item format whose DBData is neither 0 nor 1 runs no engine.
DbExportFormatResult RunDbExportFormat(bool items, int index, const std::string& target,
                                       const DbExportRunRequest& base, bool automatic, DbExportLogin& login);

struct AutoDbExportOptions {
  std::string LoadFolder;  // empty: DbExportLoadFolder()
  DbExportFileLoader LoadDataFile;
  // The time after which no further format starts; a slow outside database
  // must not hold the save that called.
  double LimitSeconds = 30;
};

struct AutoDbExportResult {
  std::vector<DbExportFormatResult> Formats;
  std::vector<std::string> Problems;  // also written to the error log
};

// The export of a saved data file (dbdPath) through every automatic format
// that selects its registry row; workFolder holds the saved work tables.
// headerOnly passes over the item formats.
AutoDbExportResult AutoExportDataFile(const std::string& workFolder, const std::string& dbdPath,
                                      bool headerOnly, const AutoDbExportOptions& options = {});

}  // namespace vyr
