/*
 * Picks the export target for a request and prepares what must exist before it can be opened. File
 * kinds get their folder made first, while database kinds pass on their alias, table and format
 * names. Failure is reported as nullptr with a message in error.
 */
#include "exchange/dbexport/ExportTargetFactory.h"

#include <filesystem>
#include <system_error>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

bool MakeTargetFolder(const ExportTargetRequest& request, std::string& error) {
  // The target must hold a folder and a file name: /out/a.csv passes, while a.csv and /out/ are
  // refused.
  const std::size_t slash = request.Target.rfind('/');
  if (slash == std::string::npos || slash + 1 == request.Target.size()) {
    error = "匯出資料至資料庫時，\r\n沒有設定資料表名稱 !"_b5;
    return false;
  }
  const std::string folder = request.Target.substr(0, slash + 1);
  std::error_code failure;
  std::filesystem::create_directories(ToFsPath(folder), failure);
  // The error code form of create_directories does not throw, and its result is not needed: what
  // counts is whether the folder exists now.
  if (FolderExists(folder)) return true;
  error = "匯出至資料庫時，發生錯誤 !\r\n資料夾名稱：["_b5 + folder + "]\r\n" + "匯出格式的代碼："_b5 +
          request.FormatCode + "\r\n" + "此資料庫的資料夾不存在並且不可建立 !"_b5;
  return false;
}

}  // namespace

std::unique_ptr<ExportTarget> MakeExportTarget(const ExportTargetRequest& request, std::string& error) {
  if (IsFileTargetKind(request.Kind) && !MakeTargetFolder(request, error)) return nullptr;
  switch (request.Kind) {
    case ExportTargetKind::Paradox: return MakeParadoxExportTarget(request.Target, request.Fields);
    case ExportTargetKind::Dbase: return MakeDbaseExportTarget(request.Target, request.Fields, request.Today);
    case ExportTargetKind::Csv: return MakeCsvExportTarget(request.Target);
    case ExportTargetKind::MariaDb:
      return MakeSqlExportTarget(request.Alias, request.Kind, request.Target, request.Fields,
                                 request.FormatCode, request.Items ? "JRWBody" : "JRWForm");
    case ExportTargetKind::MSSQL:
      if (request.SqlServerOn)
        return MakeSqlExportTarget(request.Alias, request.Kind, request.Target, request.Fields,
                                   request.FormatCode, request.Items ? "JRWBody" : "JRWForm");
      break;
  }
  // Reached when the switch for SQL Server is off, before any target object is made.
  error = "匯出資料至 MSSQL 資料庫的功能沒有開啟 (ToMSSQLOn) !"_b5;
  return nullptr;
}

}  // namespace vyr
