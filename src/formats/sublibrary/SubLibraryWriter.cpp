#include "formats/sublibrary/SubLibraryWriter.h"

#include <cstdint>
#include <vector>

#include "common/Big5Text.h"
#include "common/DateFormats.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/ReadWriteLog.h"
#include "common/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/sublibrary/SubLibraryLayout.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Writes the signature, the date and the three sections, each in its
// table's key order. False with the reason when a table cannot be read or a
// write failed.
bool WriteSections(const std::string& folder, DbtFileWriter& file, const std::string& date,
                   std::string& reason) {
  if (!file.WriteStr(kLibrarySignature) || !file.WriteStr(date)) return false;
  std::vector<DbtRecord> records;
  for (const DbtTableLayout& layout : SubLibraryLayouts()) {
    records.clear();
    try {
      Table table(layout.Table, folder);
      table.SetOpenMode(OpenMode::ReadOnly);
      table.Open();
      for (table.First(); !table.Eof(); table.Next()) records.push_back(RecordOfRow(table));
    } catch (const DbError& error) {
      reason = error.what();
      return false;
    }
    if (!file.WriteInt(static_cast<std::int32_t>(records.size()))) return false;
    for (const DbtRecord& record : records)
      if (!WriteDbtRecord(layout, file, date, record)) return false;
  }
  return true;
}

bool SaveFailed(const std::string& path, const std::string& reason) {
  const std::string message = "副表單檔 "_b5 + path + "\r\n" + "存檔沒有成功 !"_b5;
  if (!reason.empty()) LogReadWriteError(message + "\r\n" + reason, false);
  ShowMessageBox(message, mtError, mbOK);
  return false;
}

}  // namespace

std::string SubLibraryBackupName(const std::string& file, double now, bool dos83) {
  if (!dos83) return TimeStampedBackupName(file, now);
  // The first character of the name and the hour stamp without the decade.
  const std::string name = FormFileName(file);
  const std::string stamp = FormatDateTimeGeneral("yymmddhh", now);
  return FormFileFolder(file) + Big5LeftChars(name, 1) + stamp.substr(1, 7) + ".DBL";
}

bool SaveDBLFile(const std::string& folder, const std::string& file) {
  ChooseFormFileDate(Global.LibraryFormatDate, Global.LibraryFileDate, true, "副表單檔"_b5,
                     kOldestWrittenLibraryDate);
  const std::string date = Global.LibraryFormatDate;

  std::string path = file;
  while (!FormFileFolderExists(path)) {
    path = AskSaveAsOnMissingFolder("副主表單檔"_b5, "副主表單檔 [*.DBL]|*.DBL"_b5, path);
    if (path.empty()) return false;
  }

  std::string reason;
  const auto write = [&](DbtFileWriter& out, std::string& why) {
    return WriteSections(folder, out, date, why);
  };
  if (!SaveFormFile(path, SubLibraryBackupName(path, Now(), Global.DOS83FileName), write, reason))
    return SaveFailed(path, reason);
  return true;
}

}  // namespace vyr
