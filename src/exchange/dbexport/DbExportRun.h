// What the header and item engines of the database export share: the run's
// request (the registry rows of the data files, the load folder, the
// clock), its report, and the session that opens the target, loads each
// data file into the load folder, writes records and counts the exports.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/ExportDBaseFormats.h"
#include "exchange/dbexport/ExportSourceFile.h"
#include "exchange/dbexport/ExportTarget.h"
#include "exchange/dbexport/ExportValues.h"
#include "platform/system/Clock.h"

namespace vyr {

// The registry columns of one data file that the engines use.
struct DbExportFileRow {
  std::string FilePath;  // with its delimiter
  std::string FileName;  // without ".DBD"
  std::string OPName;
  std::string Customer;
  std::string IEType;
  std::string AppNo;
  std::string AppType;
  // The registry the row was read from, where its export is counted: the
  // database (empty: the main one; a moved-files folder keeps its own) and
  // the table (the query file is a table of the main database).
  std::string RegistryDatabase;
  std::string RegistryTable = "FileMgr";
};

// Reads the data file at dbdPath into the work tables of folder.
using DbExportFileLoader = std::function<bool(const std::string& dbdPath, const std::string& folder)>;

struct DbExportRunRequest {
  // The target: a file path for Paradox, dBase and CSV, else a table name.
  std::string Target;
  std::vector<DbExportFileRow> Files;
  // The load folder (DataX), never the editors' folder; emptied per file.
  std::string LoadFolder;
  Clock* RunClock = nullptr;  // CurrentClock() when null
  // Empty: the data-file reader (fresh work tables, then the file read).
  DbExportFileLoader LoadDataFile;
  // Told the path of each data file before it is loaded (the progress text).
  std::function<void(const std::string& dbdPath)> FileStarted;
  // The system's switch ToMSSQLOn: an SQL Server target is written only
  // while it is on; off, the target is refused before anything is touched.
  bool SqlServerOn = false;
};

// What a run did. Nothing that failed ends the run: each is counted here.
struct DbExportReport {
  bool TargetOpened = false;
  bool ConnectFailed = false;         // the target's database could not be reached
  int Written = 0;                    // records posted
  int Refused = 0;                    // records the target refused, or that could not be built
  int Unreadable = 0;                 // data files that could not be loaded
  int Skipped = 0;                    // data files passed over by the format's filters
  int NotPlaced = 0;                  // values whose field type places nothing
  std::vector<std::string> Problems;  // one text per failure, in order
};

// Releases the user lock of the data file open in the editors for the run
// and sets it again however the run ends.
class PausedDataFileLock {
 public:
  PausedDataFileLock();
  ~PausedDataFileLock();
  PausedDataFileLock(const PausedDataFileLock&) = delete;
  PausedDataFileLock& operator=(const PausedDataFileLock&) = delete;
};

// True when the file row passes a format's ByAppType: AppType occurs in it
// (an empty AppType never does); with needAppNo, AppNo must be set too.
bool PassesAppTypeFilter(const std::string& byAppType, const DbExportFileRow& row, bool needAppNo);

// True when some Item row's tariff number (F9) without blanks, dots and
// dashes is 70060000000 or 70052990205.
bool MatchesTariffFilter(const ExportSourceTable& items);

class DbExportSession {
 public:
  DbExportSession(const TExportDBaseEntry& format, const DbExportRunRequest& request, bool items,
                  DbExportReport& report);
  ~DbExportSession();

  // Reads the format rows and opens the target; false (reported) when it
  // cannot be opened.
  bool Open();
  const std::vector<ExportSourceRow>& Rows() const { return rows_; }
  bool Csv() const { return kind_ == ExportTargetKind::Csv; }
  ExportTargetKind Kind() const { return kind_; }
  TDateTime Now() const;
  // The size of the target field of that name (0 for CSV or when unknown).
  int FieldSize(const std::string& fieldName) const;

  // Loads the file into the load folder; false (counted) when it cannot be.
  bool LoadFile(const DbExportFileRow& row, ExportSourceFile& source);
  // Writes the record; the delete-key rows go once per run, before the
  // first record. A refusal is counted and the run goes on.
  void Post(const ExportRecord& record);
  // Counts the exported file in the registry (Times + 100).
  void CountExported(const DbExportFileRow& row);
  void Refuse(const std::string& why);
  void NotPlaced() { ++report_.NotPlaced; }
  // Closes (writes) the target and empties the load folder.
  void Close();

 private:
  const TExportDBaseEntry& format_;
  const DbExportRunRequest& request_;
  bool items_;
  DbExportReport& report_;
  ExportTargetKind kind_;
  std::vector<ExportSourceRow> rows_;
  std::vector<ExportFormatField> fields_;
  std::unique_ptr<ExportTarget> target_;
  int keyCount_ = 0;
  int delKeyCount_ = 0;
  bool earlierRowsDeleted_ = false;
  bool closed_ = false;
};

}  // namespace vyr
