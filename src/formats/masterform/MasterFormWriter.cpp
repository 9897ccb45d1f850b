#include "formats/masterform/MasterFormWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/ContainerFileWriter.h"
#include "common/DateFormats.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/ReadWriteLog.h"
#include "common/Wording.h"
#include "formats/masterform/MasterFormLayout.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kPathDelim);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// The target with its extension, dot included, replaced: IMPORT.DBT gives IMPORT$x$.
std::string TemporaryName(const std::string& path) {
  const std::string name = NameOf(path);
  const std::size_t dot = name.rfind('.');
  return FolderOf(path) + (dot == std::string::npos ? name : name.substr(0, dot)) + "$x$";
}

bool FolderExists(const std::string& path) {
  const std::string folder = FolderOf(path);
  std::error_code error;
  return fs::is_directory(ToFsPath(folder.empty() ? std::string(".") : folder), error);
}

void ChooseFormatDate(bool ask) {
  std::string& format = Global.MasterFormFormatDate;
  std::string& file = Global.MasterFormFileDate;
  if (format > file) {
    if (ask) {
      const std::string question =
          "原來表單檔格式的日期是："_b5 + file + "\r\n" + "改後表單檔格式的日期是："_b5 + format +
          "\r\n\r\n" + "要存成 "_b5 + format + " 的格式，請按 [Yes] 鈕，"_b5 + "\r\n" + "要存成 "_b5 + file +
          " 的格式，請按 [No]  鈕。"_b5 + "\r\n\r\n" + "如果您選擇 [No] 則本次更改的資料，"_b5 + "\r\n" +
          "可能會發生部份資料沒有儲存的問題。"_b5;
      if (ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes) {
        file = format;
      } else {
        format = file;
      }
    } else {
      file = format;
    }
  }
  if (format < kOldestWrittenMasterFormDate) format = std::string(kOldestWrittenMasterFormDate);
}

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

// Writes the whole file to the open handle, flushes it to the disk and
// closes it. False with the reason on any failure (the handle is closed).
bool WriteWholeFile(const std::string& folder, int handle, const std::string& date, std::string& reason) {
  ContainerFileWriter writer;
  writer.BufWriteInit();
  DbtFileWriter file(writer, handle);
  bool ok = WriteSections(folder, file, date, reason) && writer.BufWriteFlush(handle, -1) >= 0;
  if (ok && ::fsync(handle) != 0) ok = false;
  if (!ok && reason.empty()) reason = std::strerror(errno);
  writer.BufWriteClear();
  if (::close(handle) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  return ok;
}

bool SaveFailed(const std::string& path, const std::string& reason) {
  const std::string message = "主表單檔 "_b5 + path + "\r\n" + "存檔沒有成功 !"_b5;
  if (!reason.empty()) LogReadWriteError(message + "\r\n" + reason, false);
  ShowMessageBox(message, mtError, mbOK);
  return false;
}

// Keeps the previous file in the folder Backup. Failures are not reported:
// the new file replaces the target all the same.
void KeepBackup(const std::string& path) {
  const std::string backupName = MasterFormBackupName(path, Now(), Global.DOS83FileName);
  const std::string backupFolder = FolderOf(backupName) + "Backup" + kPathDelim;
  std::error_code error;
  fs::create_directory(ToFsPath(backupFolder), error);
  if (!fs::exists(ToFsPath(path), error)) return;
  const std::string backup = backupFolder + NameOf(backupName);
  ForceDeleteFile(backup);
  // A second name for the previous file, so that the target is never missing
  // while the new file takes its place.
  if (::link(ToFsPath(path).c_str(), ToFsPath(backup).c_str()) != 0)
    fs::copy_file(ToFsPath(path), ToFsPath(backup), fs::copy_options::overwrite_existing, error);
}

}  // namespace

std::string MasterFormBackupName(const std::string& file, double now, bool dos83) {
  if (!dos83)
    return file + " " + FormatDateTimeGeneral("yyyy-mm-dd hh-nn-ss", now) + LocalizeWording(".BAK備份"_b5);
  std::string name = NameOf(file);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const std::string stamp = FormatDateTimeGeneral("yymmddhh", now);
  return FolderOf(file) + (name.empty() ? std::string() : name.substr(name.size() - 1)) + stamp.substr(1, 7) +
         ".DBT";
}

bool SaveDBTFile(const std::string& folder, const std::string& file, bool ask) {
  ChooseFormatDate(ask);
  const std::string date = Global.MasterFormFormatDate;

  std::string path = file;
  while (!FolderExists(path)) {
    path = AskSaveAsOnMissingFolder("主表單檔"_b5, "主表單檔 [*.DBT]|*.DBT"_b5, path);
    if (path.empty()) return false;
  }

  const std::string temporary = TemporaryName(path);
  ForceDeleteFile(temporary);
  const int handle = ::open(ToFsPath(temporary).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (handle < 0) return SaveFailed(path, std::strerror(errno));
  std::string reason;
  if (!WriteWholeFile(folder, handle, date, reason)) {
    ForceDeleteFile(temporary);
    return SaveFailed(path, reason);
  }

  KeepBackup(path);
  if (::rename(ToFsPath(temporary).c_str(), ToFsPath(path).c_str()) != 0) {
    reason = std::strerror(errno);
    ForceDeleteFile(temporary);
    return SaveFailed(path, reason);
  }
  return true;
}

}  // namespace vyr
