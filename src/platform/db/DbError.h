// Errors of the database layer, typed by what went wrong and carrying the
// engine code the original database engine gave for it, which messages and
// retry prompts test.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vyr {

enum class DbErrorKind {
  General,          // any other failure of the engine or of a statement
  KeyViolation,     // a second row with the same primary or unique key
  RequiredMissing,  // a required field left empty
  MasterMissing,    // a detail row without its master row
  RecordLocked,     // another user (or cursor) is editing the row
  RecordChanged,    // the row changed since this cursor read it
  TableBusy,        // the table is open elsewhere and cannot be opened exclusively
  TableMissing,     // no table of that name
  ReadOnly,         // a change on a cursor opened read-only
  NotEditing,       // a field written while not in edit or insert mode
  InvalidName,      // a table or column name not in the table or catalogue
  NoConnection,     // the database cannot be reached
  AccessDenied,     // the server refused the account, or its rights on a table
};

// The engine codes. A key violation reports 9729 on the local engine and
// 13059 (the general SQL error) on the shared server, as the original did.
namespace DbErrorCode {
inline constexpr int KeyViolation = 9729;
inline constexpr int RequiredMissing = 9732;
inline constexpr int MasterMissing = 9733;
inline constexpr int RecordLocked = 10241;
inline constexpr int TableBusy = 10243;
inline constexpr int RecordChanged = 10259;
inline constexpr int TableMissing = 10024;
inline constexpr int ReadOnly = 10756;
inline constexpr int SqlGeneral = 13059;
inline constexpr int General = 13059;
}  // namespace DbErrorCode

class DbError : public std::runtime_error {
 public:
  // message: Big5 text of the engine (English where the engine gave one).
  DbError(DbErrorKind kind, int code, const std::string& message, std::string detail = {})
      : std::runtime_error(message), kind_(kind), code_(code), detail_(std::move(detail)) {}

  DbErrorKind Kind() const { return kind_; }
  // 0 for errors that are not the engine's (writing a field outside edit mode).
  int Code() const { return code_; }
  // The native engine's own text, when there is one.
  const std::string& Detail() const { return detail_; }
  bool IsEngineError() const { return code_ != 0; }

 private:
  DbErrorKind kind_;
  int code_;
  std::string detail_;
};

// The standard text and code for a kind (the local engine's codes).
[[noreturn]] void ThrowDbError(DbErrorKind kind, const std::string& subject = {}, std::string detail = {});
int DefaultCodeOf(DbErrorKind kind);

// How the program hears of trouble with the server of a shared database
// while it works, even where the caller passes over the error: the server
// went away (told once for each connection; the next use of the database
// connects anew), the server does not answer (told once for each outage;
// uses fail at once until it answers again), the account lacks a right on a
// table (told once for each refusal), or the server answers but takes no
// writes (told once for each busy spell; writes fail at once until it takes
// them again). Without a report installed nothing is shown. Installing
// returns the report installed before, so that a run which must not be
// interrupted can put it back afterwards.
enum class SharedDatabaseTrouble { ConnectionLost, ServerDown, AccessDenied, ServerBusy };
using SharedDatabaseReportFn = std::function<void(SharedDatabaseTrouble trouble, const std::string& database,
                                                  const std::string& detail)>;
SharedDatabaseReportFn InstallSharedDatabaseReport(SharedDatabaseReportFn report);
// True when a report was installed to show it.
bool ReportSharedDatabaseTrouble(SharedDatabaseTrouble trouble, const std::string& database,
                                 const std::string& detail);
// How many reports were made so far: a caller that passes over an error
// tells from it whether the user has just heard of the trouble.
std::uint64_t SharedDatabaseTroubleReports();

// While it lives no report is shown (they are still counted): inside a save
// the message would hold the save until answered, so the save tells of the
// trouble itself once its file is safe.
class QuietSharedDatabaseReport {
 public:
  QuietSharedDatabaseReport() : shown_(InstallSharedDatabaseReport({})) {}
  ~QuietSharedDatabaseReport() { InstallSharedDatabaseReport(std::move(shown_)); }
  QuietSharedDatabaseReport(const QuietSharedDatabaseReport&) = delete;
  QuietSharedDatabaseReport& operator=(const QuietSharedDatabaseReport&) = delete;

 private:
  SharedDatabaseReportFn shown_;
};

}  // namespace vyr
