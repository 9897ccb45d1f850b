/*
 * Reads form files and saves them in such a way that a failed save leaves the previous file in
 * place. SaveFormFile writes a temporary file beside the target, flushes it, keeps the old file in
 * Backup and renames the new one over it; the content comes from a callback, for which
 * WriteFormFileSections writes the signature, the date and the tables. A lock held on the
 * temporary until the rename links the two sides: ReadFormFile clears away a temporary that nobody
 * holds before it opens the form file or its local copy.
 */
#include "formats/masterform/FormFileStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/files/ContainerFileWriter.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/system/StaleTemporaries.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace fs = std::filesystem;

std::string FormFileFolder(const std::string& path) {
  // A backslash may be the trail byte of a Chinese character in a file name:
  // only delimiters on character boundaries count.
  std::size_t end = 0;
  // end is the position after the last delimiter of either sort, so "A\B/C.DBT" gives "A\B/".
  // Without a delimiter it stays 0 and the folder is empty. Folder and name together always give
  // back the path.
  for (const std::string_view delimiter : {"/", "\\"}) {
    for (std::size_t at = Big5Find(path, delimiter); at != std::string::npos;
         at = Big5Find(path, delimiter, at + 1))
      end = std::max(end, at + 1);
  }
  return path.substr(0, end);
}

std::string FormFileName(const std::string& path) { return path.substr(FormFileFolder(path).size()); }

namespace {

bool IsNetworkPath(const std::string& path) {
  return path.compare(0, 2, "\\\\") == 0 || path.compare(0, 2, "//") == 0;
}

// Writes the whole file to the open handle, flushes it to the disk and
// closes it. False with the reason on any failure (the handle is closed).
bool WriteWholeFile(int handle, const std::function<bool(DbtFileWriter&, std::string&)>& write,
                    std::string& reason) {
  ContainerFileWriter writer;
  writer.BufWriteInit();
  DbtFileWriter file(writer, handle);
  // The order matters: the callback fills the buffer, Failed shows an error on the way, and the
  // flush brings out what is still buffered.
  bool ok = write(file, reason) && !file.Failed() && writer.BufWriteFlush(handle, -1) >= 0;
  // The data must be on the disk before the caller renames the file; after a power failure the
  // target's name could otherwise stand for incomplete content.
  if (ok && ::fsync(handle) != 0) ok = false;
  // errno is read at once, because the clean-up and the close below may change it. A reason given
  // by the callback is kept.
  if (!ok && reason.empty()) reason = std::strerror(errno);
  writer.BufWriteClear();
  // close can report a write error that came late, so it decides too, but only when no earlier
  // failure has set the reason.
  if (::close(handle) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  return ok;
}

// Keeps the previous file in the folder Backup. Failures are not reported:
// the new file replaces the target all the same.
void KeepBackup(const std::string& path, const std::string& backupName) {
  const std::string backupFolder = FormFileFolder(backupName) + "Backup" + kPathDelim;
  std::error_code error;
  fs::create_directory(ToFsPath(backupFolder), error);
  if (!fs::exists(ToFsPath(path), error)) return;
  const std::string backup = backupFolder + FormFileName(backupName);
  // link fails when the new name already exists, so the older backup has to go first. The copy
  // below serves where no hard link can be made, for instance across file systems.
  ForceDeleteFile(backup);
  // A second name for the previous file, so that the target is never missing
  // while the new file takes its place.
  if (::link(ToFsPath(path).c_str(), ToFsPath(backup).c_str()) != 0)
    fs::copy_file(ToFsPath(path), ToFsPath(backup), fs::copy_options::overwrite_existing, error);
}

}  // namespace

std::string LocalCopyOfFormFile(const std::string& path) {
  if (!Global.DatabaseIsShared && !IsNetworkPath(path)) return {};
  const std::string copy = Global.WorkRootPath + FormFileName(path);
  std::error_code error;
  fs::copy_file(ToFsPath(path), ToFsPath(copy), fs::copy_options::overwrite_existing, error);
  return error ? std::string() : copy;
}

bool ReadFormFile(const std::string& file,
                  const std::function<bool(ContainerFileReader& reader, FileHandle handle,
                                           const std::string& path)>& read) {
  // The temporary of a save of this form that was killed goes.
  RemoveUnheldTemporary(FormFileTemporaryName(file));
  const std::string copy = LocalCopyOfFormFile(file);
  const std::string path = copy.empty() ? file : copy;
  ContainerFileReader reader;
  reader.BufReadReset(false);
  bool result = false;
  const int handle = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (handle >= 0) {
    result = read(reader, handle, path);
    ::close(handle);
  }
  // Only the copy may be deleted: when it is empty, path was the form file itself.
  if (!copy.empty()) ForceDeleteFile(copy);
  reader.BufReadReset(false);
  return result;
}

std::string FormFileTemporaryName(const std::string& path) {
  const std::string name = FormFileName(path);
  // The dot is looked for in the name alone, so one in a folder name does not count: "V1.2/IMPORT"
  // gives "V1.2/IMPORT$x$". The same folder as the target keeps the later rename within one file
  // system.
  const std::size_t dot = name.rfind('.');
  return FormFileFolder(path) + (dot == std::string::npos ? name : name.substr(0, dot)) + "$x$";
}

bool FormFileFolderExists(const std::string& path) {
  const std::string folder = FormFileFolder(path);
  std::error_code error;
  return fs::is_directory(ToFsPath(folder.empty() ? std::string(".") : folder), error);
}

void ChooseFormFileDate(std::string& formatDate, std::string& fileDate, bool ask, const std::string& kindWord,
                        std::string_view oldestWritten) {
  // The dates are digits of equal length with a leading zero, so comparing them as text puts
  // 0990101 before 1000101.
  if (formatDate > fileDate) {
    if (ask) {
      const std::string question = "原來"_b5 + kindWord + "格式的日期是："_b5 + fileDate + "\r\n" +
                                   "改後"_b5 + kindWord + "格式的日期是："_b5 + formatDate + "\r\n\r\n" +
                                   "要存成 "_b5 + formatDate + " 的格式，請按 [是] 鈕，"_b5 + "\r\n" +
                                   "要存成 "_b5 + fileDate + " 的格式，請按 [否]  鈕。"_b5 + "\r\n\r\n" +
                                   "如果您選擇 [否] 則本次更改的資料，"_b5 + "\r\n" +
                                   "可能會發生部份資料沒有儲存的問題。"_b5;
      if (ShowMessageBox(question, mtInformation, mbYes | mbNo) == mrYes) {
        // Either answer leaves both dates equal: yes raises the file's date to the newer one, no
        // brings the format date down to the file's.
        fileDate = formatDate;
      } else {
        formatDate = fileDate;
      }
    } else {
      fileDate = formatDate;
    }
  }
  // This floor comes last and holds even after the user chose an older date. It moves formatDate
  // only, not fileDate.
  if (formatDate < oldestWritten) formatDate = std::string(oldestWritten);
}

std::string TimeStampedBackupName(const std::string& file, double now) {
  return file + " " + FormatDateTimeGeneral("yyyy-mm-dd hh-nn-ss", now) + LocalizeWording(".BAK備份"_b5);
}

bool WriteFormFileSections(const std::string& folder, std::string_view signature,
                           const std::vector<DbtTableLayout>& layouts, DbtFileWriter& file,
                           const std::string& date, std::string& reason) {
  if (!file.WriteStr(signature) || !file.WriteStr(date)) return false;
  // The rows are gathered first because their count stands before them in the file and must leave
  // out the rows that NotWritten drops.
  std::vector<DbtRecord> records;
  for (const DbtTableLayout& layout : layouts) {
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
      // Only a table error sets the reason here. After a failed write it stays empty, and
      // WriteWholeFile fills it in from errno.
      reason = error.what();
      return false;
    }
    if (!file.WriteInt(static_cast<std::int32_t>(records.size()))) return false;
    for (const DbtRecord& record : records)
      if (!WriteDbtRecord(layout, file, date, record)) return false;
  }
  return true;
}

bool ReportFormFileSaveFailure(const std::string& kindWord, const std::string& path,
                               const std::string& reason) {
  const std::string message = kindWord + " " + path + "\r\n" + "存檔沒有成功 !"_b5;
  // The reason goes to the log only; the box shows the short message.
  if (!reason.empty()) LogReadWriteError(message + "\r\n" + reason, false);
  ShowMessageBox(message, mtError, mbOK);
  return false;
}

bool SaveFormFile(const std::string& path, const std::string& backupName,
                  const std::function<bool(DbtFileWriter& file, std::string& reason)>& write,
                  std::string& reason) {
  const std::string temporary = FormFileTemporaryName(path);
  ForceDeleteFile(temporary);
  const int handle = ::open(ToFsPath(temporary).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (handle < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // Held locked until the rename: a reader that finds it unlocked knows the
  // save that wrote it was killed.
  const int held = ::dup(handle);
  if (held >= 0) ::flock(held, LOCK_EX);
  const auto release = [held] {
    if (held >= 0) ::close(held);
  };
  if (!WriteWholeFile(handle, write, reason)) {
    // The temporary is deleted while the lock is still held, so a reader does not meet it
    // unlocked.
    ForceDeleteFile(temporary);
    release();
    return false;
  }
  // Comes only after the new file is complete, so a failed write leaves the last backup alone too.
  KeepBackup(path, backupName);
  if (::rename(ToFsPath(temporary).c_str(), ToFsPath(path).c_str()) != 0) {
    reason = std::strerror(errno);
    ForceDeleteFile(temporary);
    release();
    return false;
  }
  release();
  return true;
}

}  // namespace vyr
