/*
 * Settles the format date, then a target path whose folder exists, and only then writes. The order
 * matters because the date goes to the section writer and the final path names both the target and
 * its backup.
 */
#include "formats/sublibrary/SubLibraryWriter.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/sublibrary/SubLibraryLayout.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string SubLibraryBackupName(const std::string& file, double now, bool dos83) {
  if (!dos83) return TimeStampedBackupName(file, now);
  // The first character of the name and the hour stamp without the decade.
  const std::string name = FormFileName(file);
  const std::string stamp = FormatDateTimeGeneral("yymmddhh", now);
  // Dropping the first stamp digit turns 24030514 into 4030514, so a file whose name begins with A
  // gets the backup name A4030514.DBL.
  return FormFileFolder(file) + Big5LeftChars(name, 1) + stamp.substr(1, 7) + ".DBL";
}

bool SaveDBLFile(const std::string& folder, const std::string& file) {
  ChooseFormFileDate(Global.LibraryFormatDate, Global.LibraryFileDate, true, "副表單檔"_b5,
                     kOldestWrittenLibraryDate);
  const std::string date = Global.LibraryFormatDate;

  std::string path = file;
  // A newly chosen path is tested again; an empty answer ends the save before anything is written.
  while (!FormFileFolderExists(path)) {
    path = AskSaveAsOnMissingFolder("副主表單檔"_b5, "副主表單檔 [*.DBL]|*.DBL"_b5, path);
    if (path.empty()) return false;
  }

  std::string reason;
  const auto write = [&](DbtFileWriter& out, std::string& why) {
    return WriteFormFileSections(folder, kLibrarySignature, SubLibraryLayouts(), out, date, why);
  };
  if (!SaveFormFile(path, SubLibraryBackupName(path, Now(), Global.DOS83FileName), write, reason))
    return ReportFormFileSaveFailure("副表單檔"_b5, path, reason);
  return true;
}

}  // namespace vyr
