/*
 * Builds the texts and finds the logo file for the product forms. The program file's time stamp
 * goes through AboutVersionDate into AboutCaption, while the logo and database functions read the
 * disk and Global on their own. Nothing is kept between calls, so a repeated call sees the current
 * state.
 */
#include "shell/about/AboutInfo.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/db/SharedDatabaseReports.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

std::string ProgramFileStamp(const std::string& programFile) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(ToFsPath(programFile), error);
  if (error) return {};
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t.
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
  return text;
}

std::string AboutVersionDate(const std::string& fileStamp, const std::string& builtInDate) {
  // With the built-in day 2024/03/05, the stamp "2024/03/05 14:20" is returned whole, and
  // "2024/03/06 09:00" gives just 2024/03/05.
  if (fileStamp.substr(0, 10) == builtInDate.substr(0, 10)) return fileStamp;
  return builtInDate.substr(0, 10);
}

std::string AboutCaption(const std::string& productTitle, bool sharedMode, const std::string& versionDate) {
  std::string caption = productTitle;
  if (sharedMode) caption += "(MySQL版)"_b5;
  caption += " (版本日期 : "_b5 + versionDate + ")";
  return LocalizeWording(caption);
}

std::string AboutLogoFile(const std::string& programFolder, const std::string& logoName) {
  // programFolder must already end in a path delimiter, as none is put before Image.
  const std::string folder = programFolder + "Image" + kPathDelim;
  const std::string logo = folder + logoName + ".BMP";
  if (LocalFileExists(logo)) return logo;
  const std::string fallback = folder + "QWXLogo.BMP";
  if (LocalFileExists(fallback)) return fallback;
  return logo;
}

std::string AboutDatabaseLine() {
  DatabaseParams params;
  // A shared-mode alias that is not found falls through to the local folder line.
  if (Global.DatabaseMode == 1 && FindDatabaseAlias(Global.AliasName, params))
    return "資料庫: "_b5 + params.DatabaseName + " (MariaDB, " + SharedDatabaseAddress(params) + ")";
  return "資料庫: "_b5 + Global.DatabasePath;
}

}  // namespace vyr
