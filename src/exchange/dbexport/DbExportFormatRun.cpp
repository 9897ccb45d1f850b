/*
 * Runs one database export format against its target and, on top of that, the unattended export of
 * a data file that was just saved. One attempt checks the format, settles the login of an SQL
 * Server target, calls the header or item engine and turns an exception into a problem text;
 * RunDbExportFormat repeats the attempt while the user agrees to retry a failed connection.
 * AutoExportDataFile sends header formats and then item formats through the same path with one
 * shared login and one start time. Formats are read from the Global arrays, so an index must be
 * valid in the array that items selects.
 */
#include "exchange/dbexport/DbExportFormatRun.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/dbexport/ExportTargetKinds.h"
#include "exchange/dbexport/HeaderDbExport.h"
#include "exchange/dbexport/ItemDbExport.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerOutage.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

std::string DbExportLoadFolder() { return AddPathBackslash(Global.WorkDataPath) + "DataX/"; }

namespace {

// Makes a single attempt without asking about a retry. Code, Kind and Target are filled before the
// first check, so a skipped format can still be named to the user.
DbExportFormatResult RunDbExportFormatOnce(bool items, int index, const std::string& target,
                                           const DbExportRunRequest& base, bool automatic,
                                           DbExportLogin& login) {
  const TExportDBaseEntry& format = items ? Global.ExportDBaseBodies[static_cast<std::size_t>(index)]
                                          : Global.ExportDBaseEntries[static_cast<std::size_t>(index)];
  DbExportFormatResult result;
  result.Code = format.Code;
  result.Kind = static_cast<ExportTargetKind>(format.DBType);
  // Only the result carries the name with its file ending here. The request below keeps the plain
  // name, because DbExportSession::Open adds the ending itself.
  result.Target = IsFileTargetKind(result.Kind) ? WithTargetFileEnding(target, result.Kind) : target;
  // Marks the result through the reference and returns a copy of it, so each check can leave in
  // one statement.
  const auto skip = [&result](std::string reason) {
    result.Skipped = true;
    result.SkipReason = std::move(reason);
    return result;
  };
  if (target.empty()) return skip("匯出格式 ["_b5 + format.Code + "] 沒有資料庫名稱 !"_b5);
  if (items) {
    // DBData is taken from the item array because format is bound to the type both families share.
    const int layout = Global.ExportDBaseBodies[static_cast<std::size_t>(index)].DBData;
    if (layout != 0 && layout != 1) return skip("匯出格式 ["_b5 + format.Code + "] 的轉出方式不明 !"_b5);
  }
  std::string reason;
  // This must come before the engine runs, since PrepareDbExportLogin registers the account on the
  // alias that the target then opens.
  if (result.Kind == ExportTargetKind::MSSQL &&
      !PrepareDbExportLogin(format.DBAlias, items, automatic, login, reason))
    return skip(reason);
  // The request is a copy, so the target and folder set for this format do not leak into the next
  // one run from the same base.
  DbExportRunRequest request = base;
  request.Target = target;
  request.SqlServerOn = Global.Settings.On("ToMSSQLOn");
  if (request.LoadFolder.empty()) request.LoadFolder = DbExportLoadFolder();
  // With an error code the call does not throw when the system refuses the folder, which matters
  // because it stands outside the try block.
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(request.LoadFolder), error);
  // Report is assigned only when the engine returns normally. After an exception it holds nothing
  // but the message, so neither the retry loop nor the login memory acts on a half-finished run.
  try {
    result.Report = items
                        ? ExportItemFormat(Global.ExportDBaseBodies[static_cast<std::size_t>(index)], request)
                        : ExportHeaderFormat(format, request);
  } catch (const std::exception& failure) {
    result.Report.Problems.push_back(failure.what());
  }
  // An account is remembered only once it has opened a target, so a mistyped password never
  // replaces a working one.
  if (result.Kind == ExportTargetKind::MSSQL && result.Report.TargetOpened) AcceptDbExportLogin(login);
  return result;
}

}  // namespace

// Each new attempt replaces the whole result, so the caller sees the problems of the last attempt
// only. An automatic run makes exactly one attempt and shows no message box.
DbExportFormatResult RunDbExportFormat(bool items, int index, const std::string& target,
                                       const DbExportRunRequest& base, bool automatic, DbExportLogin& login) {
  DbExportFormatResult result = RunDbExportFormatOnce(items, index, target, base, automatic, login);
  // A database that cannot be reached is offered again, with the login asked
  // anew; No leaves the format unexported without a further message.
  while (!automatic && result.Report.ConnectFailed && !login.Cancelled) {
    const std::string& alias = (items ? Global.ExportDBaseBodies[static_cast<std::size_t>(index)]
                                      : Global.ExportDBaseEntries[static_cast<std::size_t>(index)])
                                   .DBAlias;
    if (ShowMessageBox("匯出資料至資料庫時，\r\n連接至資料庫 ["_b5 + alias + "] 失敗 !"_b5 + "\r\n\r\n" +
                           "是否要重試 ?"_b5,
                       mtInformation, mbYes | mbNo) != mrYes) {
      // The user has already seen the failure in the message box, so its text is removed.
      // ConnectFailed stays set for a caller that wants to know.
      result.Report.Problems.clear();
      break;
    }
    login.Password.clear();
    // The user asked to try again: look at the server anew, whatever its
    // earlier failure left known of it.
    if (DatabaseParams params; FindDatabaseAlias(alias, params)) ForgetServerOutage(params);
    result = RunDbExportFormatOnce(items, index, target, base, automatic, login);
  }
  return result;
}

namespace {

// TDateTime counts in days, so a difference of 0.001 is 86.4 seconds.
double SecondsSince(TDateTime start) { return (CurrentClock().Now() - start) * 86400.0; }

// Logs each problem of an automatic run under the saved file's name.
void LogAutoExportProblem(AutoDbExportResult& result, const std::string& dbdPath, const std::string& code,
                          const std::string& problem) {
  result.Problems.push_back(problem);
  WriteErrorLog("AutoExportDataFile", problem, code, dbdPath);
}

// The target name of an automatic run: the saved file's header, still in
// the work folder, fills the name's data-file tokens (declaration number,
// customer, box) as the form's run does with the file it reads.
TargetNameResult AutoExportTarget(const TExportDBaseEntry& format, const std::string& dataFileName,
                                  const std::string& workFolder) {
  // Swaps the global folder for the length of this one call. The destructor puts the old value
  // back on every way out, an exception included, so an interactive run later does not read its
  // names from the save's work folder.
  struct NameFolder {
    explicit NameFolder(const std::string& folder) : kept(Global.ExportNameDataFolder) {
      Global.ExportNameDataFolder = folder;
    }
    ~NameFolder() { Global.ExportNameDataFolder = kept; }
    std::string kept;
  } const nameFolder(workFolder);
  return ResolveDbExportTarget(format, dataFileName, CurrentClock().Now(), 0, true);
}

}  // namespace

// A format that fails is logged and the next one still gets its turn; only a failed read of the
// registry rows ends the run early.
AutoDbExportResult AutoExportDataFile(const std::string& workFolder, const std::string& dbdPath,
                                      bool headerOnly, const AutoDbExportOptions& options) {
  AutoDbExportResult result;
  const QuietSharedDatabaseReport quiet;
  // Splits the path into the registry key: "D:/DATA/A1.DBD" gives the folder "D:/DATA/" and the
  // name "A1". Without a slash the folder stays empty, and only the last ending is cut, so
  // "A.1.DBD" becomes "A.1".
  const std::size_t slash = dbdPath.find_last_of('/');
  FileMgrRowKey key;
  key.Folder = dbdPath.substr(0, slash == std::string::npos ? 0 : slash + 1);
  key.Name = dbdPath.substr(key.Folder.size());
  if (const std::size_t dot = key.Name.find_last_of('.'); dot != std::string::npos) key.Name.resize(dot);
  std::vector<DbExportFileRow> rows;
  try {
    rows = ReadDbExportFileRows({key});
  } catch (const DbError& failure) {
    LogAutoExportProblem(result, dbdPath, {}, failure.what());
    return result;
  }
  DbExportRunRequest base;
  base.LoadFolder = options.LoadFolder;
  base.LoadDataFile = options.LoadDataFile;
  // One login serves all formats of the run, loaded once from the remembered account.
  DbExportLogin login;
  login.Reload();
  const TDateTime start = CurrentClock().Now();
  for (const DbExportFileRow& row : rows) {
    // Rows are exported one at a time, because both the selection of a format and its target name
    // depend on the single row.
    base.Files = {row};
    const auto runFamily = [&](bool items, int count) {
      for (int i = 0; i < count; ++i) {
        const TExportDBaseEntry& format = items ? Global.ExportDBaseBodies[static_cast<std::size_t>(i)]
                                                : Global.ExportDBaseEntries[static_cast<std::size_t>(i)];
        if (!AutoExportSelects(format, row, workFolder)) continue;
        // The limit is tested only before a format starts; one already running is not interrupted.
        // The loop goes on instead of stopping, so each selected format left out gets its own
        // entry in the log.
        if (SecondsSince(start) > options.LimitSeconds) {
          LogAutoExportProblem(result, dbdPath, format.Code,
                               "自動匯出超過時間限制，格式 ["_b5 + format.Code + "] 沒有匯出 !"_b5);
          continue;
        }
        const TargetNameResult target = AutoExportTarget(format, row.FileName + ".DBD", workFolder);
        if (!target.Ok()) {
          LogAutoExportProblem(result, dbdPath, format.Code, target.Error);
          continue;
        }
        DbExportFormatResult run = RunDbExportFormat(items, i, target.Name, base, true, login);
        if (run.Skipped) LogAutoExportProblem(result, dbdPath, format.Code, run.SkipReason);
        for (const std::string& problem : run.Report.Problems)
          LogAutoExportProblem(result, dbdPath, format.Code, problem);
        // Skipped runs are kept here too, while formats stopped by the time limit or by an
        // unresolved name appear in Problems only. The move comes last because the loop above
        // still reads the report.
        result.Formats.push_back(std::move(run));
      }
    };
    runFamily(false, Global.ExportDBaseEntryCount);
    if (!headerOnly) runFamily(true, Global.ExportDBaseBodyCount);
  }
  return result;
}

}  // namespace vyr
