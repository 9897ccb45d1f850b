#include "formats/masterform/MasterFormWriter.h"

#include <vector>

#include "common/DateFormats.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/ReadWriteLog.h"
#include "common/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Writes the signature, the date and the seven sections. False with the
// reason when a table cannot be read or a write failed.
bool WriteSections(const std::string& folder, DbtFileWriter& file, const std::string& date,
                   std::string& reason) {
  if (!file.WriteStr(kMasterFormSignature) || !file.WriteStr(date)) return false;
  std::vector<DbtRecord> records;
  for (const DbtTableLayout& layout : MasterFormLayouts()) {
    records.clear();
    try {
      Table table(layout.Table, folder);
      table.SetOpenMode(OpenMode::ReadOnly);
      table.Open();
      for (table.First(); !table.Eof(); table.Next()) {
        DbtRecord record = RecordOfRow(table);
        if (!layout.NotWritten || !layout.NotWritten(record)) records.push_back(std::move(record));
      }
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
  const std::string message = "主表單檔 "_b5 + path + "\r\n" + "存檔沒有成功 !"_b5;
  if (!reason.empty()) LogReadWriteError(message + "\r\n" + reason, false);
  ShowMessageBox(message, mtError, mbOK);
  return false;
}

}  // namespace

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
    return WriteSections(folder, out, date, why);
  };
  if (!SaveFormFile(path, MasterFormBackupName(path, Now(), Global.DOS83FileName), write, reason))
    return SaveFailed(path, reason);
  return true;
}

}  // namespace vyr
