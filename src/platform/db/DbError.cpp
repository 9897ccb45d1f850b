/*
 * Turns a kind of database failure into an engine code and an English message and throws both as a
 * DbError, and passes trouble with a shared database to the report the program installed.
 * DefaultCodeOf supplies the code that ThrowDbError puts in the exception. The installed report
 * and the count of troubles belong to the whole process: installing swaps the first, and a
 * reported trouble raises the second even when no report is there to show it.
 */
#include "platform/db/DbError.h"

#include <atomic>
#include <utility>

namespace vyr {

int DefaultCodeOf(DbErrorKind kind) {
  switch (kind) {
    case DbErrorKind::KeyViolation: return DbErrorCode::KeyViolation;
    case DbErrorKind::RequiredMissing: return DbErrorCode::RequiredMissing;
    case DbErrorKind::MasterMissing: return DbErrorCode::MasterMissing;
    case DbErrorKind::RecordLocked: return DbErrorCode::RecordLocked;
    case DbErrorKind::RecordChanged: return DbErrorCode::RecordChanged;
    case DbErrorKind::TableBusy: return DbErrorCode::TableBusy;
    case DbErrorKind::TableMissing: return DbErrorCode::TableMissing;
    case DbErrorKind::ReadOnly: return DbErrorCode::ReadOnly;
    // A code of 0 makes DbError::IsEngineError answer false, which tells these two kinds from
    // failures of an engine.
    case DbErrorKind::NotEditing:
    case DbErrorKind::InvalidName: return 0;
    case DbErrorKind::General:
    case DbErrorKind::AccessDenied:
    case DbErrorKind::NoConnection: return DbErrorCode::General;
  }
  return DbErrorCode::General;
}

void ThrowDbError(DbErrorKind kind, const std::string& subject, std::string detail) {
  std::string text;
  switch (kind) {
    case DbErrorKind::KeyViolation: text = "Key violation."; break;
    case DbErrorKind::RequiredMissing: text = "Field value required."; break;
    case DbErrorKind::MasterMissing: text = "Master record missing."; break;
    case DbErrorKind::RecordLocked: text = "Record locked by another user."; break;
    case DbErrorKind::RecordChanged:
      text = "Couldn't perform the edit because another user changed the record.";
      break;
    case DbErrorKind::TableBusy: text = "Table is busy."; break;
    case DbErrorKind::TableMissing: text = "Table does not exist."; break;
    case DbErrorKind::ReadOnly: text = "Table is read only."; break;
    case DbErrorKind::NotEditing: text = "Dataset not in edit or insert mode."; break;
    case DbErrorKind::InvalidName: text = "Invalid name."; break;
    case DbErrorKind::NoConnection: text = "Cannot connect to database."; break;
    case DbErrorKind::AccessDenied: text = "Access denied."; break;
    case DbErrorKind::General: text = "General SQL error."; break;
  }
  // The subject gets a line of its own below the message; detail is kept out of the text and read
  // through Detail().
  if (!subject.empty()) text += "\r\n" + subject;
  throw DbError(kind, DefaultCodeOf(kind), text, std::move(detail));
}

namespace {

// Being local, the static is built on first use, so a report can be installed even while other
// globals are still being constructed.
SharedDatabaseReportFn& SharedDatabaseReport() {
  static SharedDatabaseReportFn report;
  return report;
}

std::atomic<std::uint64_t> troubleReports{0};

}  // namespace

// An empty function switches reporting off; QuietSharedDatabaseReport relies on this and on
// getting the old report back.
SharedDatabaseReportFn InstallSharedDatabaseReport(SharedDatabaseReportFn report) {
  return std::exchange(SharedDatabaseReport(), std::move(report));
}

std::uint64_t SharedDatabaseTroubleReports() { return troubleReports.load(); }

bool ReportSharedDatabaseTrouble(SharedDatabaseTrouble trouble, const std::string& database,
                                 const std::string& detail) {
  ++troubleReports;
  const auto& report = SharedDatabaseReport();
  if (!report) return false;
  report(trouble, database, detail);
  return true;
}

}  // namespace vyr
