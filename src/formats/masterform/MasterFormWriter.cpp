/*
 * Saves the work tables of a folder as one master form file: it settles the format date, asks for
 * another path while the target folder is missing, then hands SaveFormFile a section writer and a
 * backup name.
 */
#include "formats/masterform/MasterFormWriter.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/text/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// In the 8.3 form the name is the last byte of the base name plus the stamp without its first
// digit: ORDER.DBT saved on 2024-03-05 at 14h gives R4030514.DBT, so saves within the same hour
// share one name.
std::string MasterFormBackupName(const std::string& file, double now, bool dos83) {
  if (!dos83) return TimeStampedBackupName(file, now);
  std::string name = FormFileName(file);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const std::string stamp = FormatDateTimeGeneral("yymmddhh", now);
  return FormFileFolder(file) + (name.empty() ? std::string() : name.substr(name.size() - 1)) +
         stamp.substr(1, 7) + ".DBT";
}

bool SaveDBTFile(const std::string& folder, const std::string& file, bool ask) {
  ChooseFormFileDate(Global.MasterFormFormatDate, Global.MasterFormFileDate, ask, "表單檔"_b5,
                     kOldestWrittenMasterFormDate);
  const std::string date = Global.MasterFormFormatDate;

  std::string path = file;
  while (!FormFileFolderExists(path)) {
    path = AskSaveAsOnMissingFolder("主表單檔"_b5, "主表單檔 [*.DBT]|*.DBT"_b5, path);
    if (path.empty()) return false;
  }

  std::string reason;
  const auto write = [&](DbtFileWriter& out, std::string& why) {
    return WriteFormFileSections(folder, kMasterFormSignature, MasterFormLayouts(), out, date, why);
  };
  bool saved = false;
  {
    // The block ends the busy cursor before a failure is reported.
    BusyCursor busy;
    saved = SaveFormFile(path, MasterFormBackupName(path, Now(), Global.DOS83FileName), write, reason);
  }
  if (!saved) return ReportFormFileSaveFailure("主表單檔"_b5, path, reason);
  return true;
}

}  // namespace vyr
