#include "formats/datasave/DataFileSave.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "common/files/ReadWriteLog.h"
#include "common/files/RetryLineReaders.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/SessionPassword.h"
#include "common/system/SettingsFiles.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datasave/DataFilePeek.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/ReadOnlyMarks.h"
#include "formats/datasave/SaveCopies.h"
#include "formats/datasave/SaveExports.h"
#include "formats/datasave/SharedSaveGuard.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ServerAnswerLimit.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedFolders.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::datasave {
namespace fs = std::filesystem;
using namespace literals;

namespace {

constexpr int kReleaseDateEntry = 16135;
constexpr int kCustomerRole = 93;
constexpr int kBadFileNames = 10;
// Another workstation's save of the same file holds its lock for the write
// alone (a fraction of a second, even for thousands of items).
constexpr int kSaveLockWaitSeconds = 3;
// The registry writes of a save wait longer than the server's own waits for
// a row another workstation holds and for a server that takes no writes (5
// seconds each), so that neither is taken for a server that stopped.
constexpr int kSaveServerAnswerSeconds = 8;

// The failure codes of a save, shown in the failure message.
enum SaveFailure : int {
  kNoFailure = 0,
  kHeaderOnlyCreateFailed = 1001,
  kWriteFailed = 1002,
  kCreateFailed = 1003,
  kCopyFailed = 1005,
};

std::string FailureText(int code) {
  switch (code) {
    case kHeaderOnlyCreateFailed: return "在建立暫用檔案時失敗(1001) !"_b5;
    case kWriteFailed: return "在寫入暫用檔案時失敗(1002) !"_b5;
    case kCreateFailed: return "在建立暫用檔案時失敗(1003) !"_b5;
    case kCopyFailed: return "用 CopyFileEx 拷貝至目標位置時失敗(1005) !"_b5;
    default: return {};
  }
}

bool IsUncPath(const std::string& path) { return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0; }

bool ShowsFailures(bool showFailures) { return showFailures || Global.VYRDebugMode; }

void AddToReport(std::string& report, const std::string& text) {
  if (!report.empty()) report += kCrLf;
  report += text;
}

std::string NotSavedText(const std::string& target) {
  return "檔案 ["_b5 + target + "] 沒有存檔成功 !"_b5 + kCrLf + kCrLf +
         "請回主選單畫面，利用 [檔案] 的 [存檔] 再存一次。"_b5 + kCrLf +
         "如果再沒有成功，請用 [另存新檔] 改個資料夾或檔名再存一次。"_b5;
}

bool IsCustomerFtpPath(const std::string& target) {
  if (Global.CustomerFTP.empty()) return false;
  return Big5UpperCase(target).rfind(Big5UpperCase(Global.CustomerFTP), 0) == 0;
}

// Appends one CR LF line to a log file; a log that cannot be written loses it.
void AppendLogLine(const std::string& file, const std::string& line) {
  const int fd = open(ToFsPath(file).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  // Every account that saves into the folder logs there.
  ShareFileWithFolder(ToFsPath(file));
  const std::string bytes = line + kCrLf;
  WriteAllBytes(fd, bytes.data(), bytes.size());
  close(fd);
}

// The DataName.SYS guard: a folder read from one data file is never saved
// into a file of another name. True when the save may go on.
bool DataNameAllowsTarget(const std::string& folder, const std::string& target) {
  const std::string nameFile = AddPathBackslash(folder) + datafile::kDataNameFile;
  if (!LocalFileExists(nameFile)) return true;
  std::string bytes;
  if (!ReadWholeFile(nameFile, bytes)) {
    LogReadWriteError(
        nameFile + kCrLf + "讀取 DataName.SYS 時發生錯誤(SaveData) !"_b5 + kCrLf + LastWinErrorText(), false);
    return false;
  }
  const std::vector<std::string> lines = TextToLines(bytes);
  const std::string readFrom = lines.empty() ? std::string() : Trim(lines[0]);
  if (Big5UpperCase(NameOfPath(readFrom)) == Big5UpperCase(NameOfPath(target))) return true;

  const std::string text = FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss.zzz", Now()) + " " + "DBD 檔 ["_b5 +
                           target + "] 的資料要存入原為 ["_b5 + readFrom +
                           "] 的檔案內，但系統檢出後未存("_b5 + Global.SaveOriginTag + ")。"_b5;
  const std::string logFolder = BackupFolderOf(target);
  std::error_code error;
  CreateSharedFolders(ToFsPath(logFolder), error);
  AppendLogLine(logFolder + "SaveErrorFile.log", text);
  LogReadWriteError(text, false);
  return false;
}

// Checks the target until one is accepted; false ends the save.
bool AcceptTarget(const std::string& folder, std::string& target, const std::string& declNo) {
  for (;;) {
    std::error_code error;
    const std::string targetFolder = FolderOfPath(target);
    if (targetFolder.empty() || !fs::is_directory(ToFsPath(targetFolder), error)) {
      const std::string chosen = AskSaveAsOnMissingFolder("資料檔"_b5, "資料檔 [*.DBD]|*.DBD"_b5, target);
      if (chosen.empty()) return false;
      if (chosen == target) return false;
      target = chosen;
      continue;
    }
    if ((Global.CheckSaveDeclNo || Global.ReplyWriteBackMode) && LocalFileExists(target) &&
        PeekDBDDeclNo(target) && Global.PeekedDeclNo != declNo) {
      if (Global.ReplyWriteBackMode) return false;
      if (!Global.PeekedDeclNo.empty()) {
        const std::string question = "報單號碼 ["_b5 + (declNo.empty() ? "空白"_b5 : declNo) +
                                     "] 的資料將存入"_b5 + kCrLf + "報單號碼原為 ["_b5 + Global.PeekedDeclNo +
                                     "] 的檔案內。"_b5;
        if (ShowMessageBox(question, mtInformation, mbYes | mbNo) != mrYes) return false;
      }
    }
    return DataNameAllowsTarget(folder, target);
  }
}

// Asked once for a new data file whose declaration was released.
void AskReleasedQuestion(const std::string& folder) {
  TDateTime released = 0;
  const std::string text = Trim(ReadEntryFieldIn(folder, kReleaseDateEntry));
  if (!text.empty() && ParseDateText(text, released) && released != 0) {
    const int answer =
        ShowMessageBox("此筆資料已放行，是否需要再轉入資料庫 ?"_b5, mtConfirmation, mbYes | mbNo);
    Global.ReleasedExportAnswer = answer == mrYes ? "Y" : "N";
  } else {
    Global.ReleasedExportAnswer = "X";
  }
}

// Writes the content into the temporary file. It is not flushed to disk:
// it is read back at once and deleted, and the target and the backup copy
// made from it are each written atomically and flushed on their own.
int WriteTemporaryFile(const std::string& folder, const std::string& temporary, bool headerOnly,
                       const std::string& baseName) {
  ForceDeleteFile(temporary);
  const int fd = open(ToFsPath(temporary).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return headerOnly ? kHeaderOnlyCreateFailed : kCreateFailed;
  // The content writer closes its handle; a second one tells of a write
  // error the close reports.
  const int closeHandle = dup(fd);
  Global.SavedF10Values.clear();
  const auto& writer = InstalledDataSaveServices().WriteDBDContent;
  bool written = writer && writer(folder, fd, headerOnly, baseName);
  if (!writer) close(fd);
  if (closeHandle < 0 || close(closeHandle) != 0) written = false;
  return written ? kNoFailure : kWriteFailed;
}

void StoreF10Values(const std::string& target) {
  if (!Global.FileMgrHasF10Value) return;
  try {
    Query update("");
    update.SetSQL("Update `FileMgr` Set `F10Value` = :F10Value");
    AddFileKeyCondition(update, FolderOfPath(target), RemoveFileExt(NameOfPath(target)));
    update.ParamByName("F10Value").SetAsString(Global.SavedF10Values);
    update.ExecSQL();
  } catch (const DbError& error) {
    // The save stands without the registry column; the server's own words
    // go to the log, the user hears of it once for the save.
    if (error.Kind() == DbErrorKind::NoConnection && !error.Detail().empty())
      LogReadWriteError(
          "資料檔 ["_b5 + target + "] 的檔案登錄沒有寫入資料庫："_b5 + "\r\n" + Utf8ToBig5(error.Detail()),
          false);
  }
}

// A registry out of reach is told on every save: the database layer tells
// of a lost connection only once, and a save after that would pass in
// silence although its registry row stays behind.
void TellRegistryNotWritten(const std::string& target, const ServerAnswerLimit& serverWait,
                            std::uint64_t reportsBefore, bool show) {
  if (!serverWait.ServerFailed() || SharedDatabaseTroubleReports() != reportsBefore) return;
  // A server that still greets a new connection is busy, not stopped: a
  // backup may hold every table for a while.
  if (serverWait.ServerBusy()) {
    LogReadWriteError("資料檔 ["_b5 + target + "] 已存檔，但資料庫伺服器正在忙(可能正在備份資料庫)，"_b5 +
                          "檔案登錄沒有寫入資料庫。"_b5 + "\r\n" + "請稍後再存檔一次。"_b5,
                      show);
    return;
  }
  LogReadWriteError("資料檔 ["_b5 + target + "] 已存檔，但資料庫伺服器沒有回應，檔案登錄沒有寫入資料庫。"_b5 +
                        "\r\n" + "連線恢復後請再存檔一次。"_b5,
                    show);
}

// A declaration started while the server was stopped or busy is on disk
// without its registry row: a later save of it (a declaration open in the
// program, its file on disk before this save) writes the row its start
// could not, as the start would have, so that the file list never lacks a
// saved data file. A start's own first save leaves the row to the start.
void RegisterSavedFileIfMissing(const std::string& folder, const std::string& target) {
  const int slot = SlotOfFile(folder, target);
  if (slot < 0) return;
  const std::string undecided = LocalizeWording("未定"_b5);
  std::string customer = Trim(Global.WorkFileSlots[static_cast<std::size_t>(slot)].Customer);
  if (customer.empty() || customer == undecided) {
    const std::string header = ReadEntryFieldIn(folder, Global.Roles.EY[kCustomerRole]);
    customer = Trim(header.substr(0, header.find_first_of("\r\n")));
  }
  RegisterDataFileIfMissing(target, customer.empty() ? undecided : customer);
}

// The temporary file goes to the customer's FTP host, under the name of the
// data file saved.
bool UploadToCustomerFtp(const std::string& temporary, const std::string& target, std::string& report) {
  CustomerFtpUpload upload;
  upload.File = temporary;
  upload.RemoteName = NameOfPath(target);
  upload.Host = Global.CustomerFTPSite;
  if (const std::size_t open = upload.Host.find('['); open != std::string::npos) {
    const std::size_t close = upload.Host.find(']', open);
    upload.Port =
        Trim(upload.Host.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    upload.Host = Trim(upload.Host.substr(0, open));
  }
  // Without an account of its own the customer's host takes the login's.
  upload.User = Global.CustomerFTPID.empty() ? Global.LoginID : Global.CustomerFTPID;
  upload.Password = Global.CustomerFTPPSW.empty() ? SessionPassword() : Global.CustomerFTPPSW;
  const auto& send = InstalledDataSaveServices().SendToCustomerFtp;
  const int result = send ? send(upload) : -1;
  report = FtpResultText(result, upload.Host);
  return result == ftpSent;
}

// At most two passes of copying and the backup copy.
bool CopyPasses(const std::string& temporary, const std::string& target, bool showFailures,
                std::string& report) {
  bool anyFailed = false;
  for (int pass = 1;; ++pass) {
    const CopyOutcome copy = CopyOntoTarget(temporary, target);
    if (copy.Tries > 1 || !copy.Ok) anyFailed = true;
    if (anyFailed) {
      if (copy.Ok)
        AddToReport(report, "最後的訊息："_b5 + copy.LastError + kCrLf + "試了 "_b5 +
                                std::to_string(copy.Tries) + " 次後，存檔成功。"_b5);
      else
        AddToReport(report, copy.LastError);
    }
    if (Global.SaveDBDBackup) {
      const std::string backup = BackupCopyPath(target, Now());
      std::string error;
      if (!MakeBackupCopy(temporary, backup, error)) {
        LogReadWriteError("這個檔案的備份檔沒有存檔成功 !\r\n"_b5 + backup, ShowsFailures(showFailures));
        AddToReport(report, error);
      }
    }
    if (copy.Ok) return true;
    if (pass == 2 || !IsReadOnlyFile(target)) return false;
    ClearReadOnlyMark(target);
  }
}

// The failure logged, and shown in a box when asked: what to do, where a
// network folder may refuse, the failure's text and the save's report.
void ReportFailure(const std::string& target, int failure, const std::string& report, bool show) {
  std::string details;
  if (IsUncPath(target)) details = kCrLf + "(請檢查使用者對此資料夾的共用權限或防火牆設定)"_b5;
  details += std::string(kCrLf) + kCrLf + FailureText(failure);
  if (!report.empty() && report != LocalizeWording("操作順利完成。"_b5)) details += kCrLf + report;
  LogReadWriteError(NotSavedText(target) + details, show);
}

// The saved file must carry a data-file signature.
bool HasDataFileSignature(const std::string& target) {
  static const std::array<std::string_view, 5> kAccepted = {
      datafile::kDataSignature, datafile::kUtf8DataSignature, "MKUTF8Data", datafile::kMultiBodyUtf8Signature,
      datafile::kMultiBodySignature};
  const std::string signature = ReadDataFileSignature(target);
  for (std::string_view accepted : kAccepted)
    if (signature == accepted) return true;
  return false;
}

std::string FreeBadFileName(const std::string& target) {
  const std::string stem = FolderOfPath(target) + RemoveFileExt(NameOfPath(target));
  for (int n = 1; n <= kBadFileNames; ++n) {
    const std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    const std::string candidate = stem + "-$BAD" + number + "$.DBD";
    if (!LocalFileExists(candidate)) return candidate;
  }
  return {};
}

// A data file made here is locked once its first save has put it on disk,
// as a file opened for editing is: until then another workstation would
// open it read-write without a word.
void LockNewlySavedOpenFile(const std::string& folder, const std::string& target) {
  if (!Global.SetDBDToReadOnly || Global.DataFileReadOnly || folder != Global.WorkDataPath) return;
  if (target != Global.OpenDataFolder + Global.OpenDataName || SlotHoldsUserLock(Global.CurrentSlot, target))
    return;
  CreateDataFileUserLock();
}

// A file held read-only (no right to change it, data sent by EDI and not
// agreed to, another user's lock, the slot set read-only, a read-only file)
// is never written from its own work folder, whichever command forgot to
// ask; its edits can still go to a file of another name.
bool RefusedAsHeldFile(const std::string& folder, const std::string& target, bool interactive) {
  if (HeldSlotOfFile(folder, target) < 0) return false;
  LogReadWriteError("資料檔 ["_b5 + target + "]\r\n" +
                        "以唯讀開啟，修改的資料不能存入這個檔案，所以沒有存檔。"_b5 + "\r\n" +
                        "要保留您的修改，請用 [另存新檔] 存成別的檔名。"_b5,
                    interactive);
  return true;
}

}  // namespace

std::string SaveTemporaryPath(const std::string& target) {
  std::string root = AddPathBackslash(Global.WorkRootPath);
  // Without a work root the temporary file stays beside the target.
  if (root.empty()) root = FolderOfPath(target);
  return root + "tmp_" + NameOfPath(target);
}

bool WriteDBDFile(const std::string& folder, const std::string& targetPath, bool runHooks, bool showFailures,
                  bool exportsBySwitch, bool noAutoExports, bool headerOnly, bool askReleased) {
  if (RefusedAsHeldFile(folder, targetPath, !headerOnly && ShowsFailures(showFailures))) return false;
  std::string target = targetPath;
  const std::string baseName = headerOnly ? RemoveFileExt(NameOfPath(target)) : std::string();
  const bool ftp = IsCustomerFtpPath(target);
  const std::string declNoText = ReadEntryFieldIn(folder, Global.Roles.EY[39]);
  // Compared with the peeked number in the same form (mask line and blanks dropped).
  const std::string declNo = PeekedNumberOf(declNoText);
  const std::string appType = ReadEntryFieldIn(folder, Global.Roles.EY[27]);

  if (!ftp && !AcceptTarget(folder, target, declNo)) return false;
  const bool interactive = !headerOnly && ShowsFailures(showFailures);
  // A file that is not there yet is noted as such: another workstation
  // making it meanwhile is then a change like a save of theirs.
  const bool targetThere = !ftp && LocalFileExists(target);
  if (!ftp && !targetThere) RememberDataFileMissingToo(folder, target);
  if (targetThere && !SaveMayOverwrite(folder, target, interactive)) return false;
  if (askReleased && Global.CreatingDataFile && Global.ReleasedExportAnswer.empty())
    AskReleasedQuestion(folder);
  SetReadWriteLogPrefix(target);

  const std::string temporary = SaveTemporaryPath(target);
  std::string report;
  // The busy cursor from writing to copying; messages are shown without it.
  std::optional<BusyCursor> busy(std::in_place);
  int failure = WriteTemporaryFile(folder, temporary, headerOnly, baseName);
  // Everything the save asks of the server from here waits the user's
  // time: the server gets seconds, not the connector's minute, and once it
  // failed to answer it is not asked again in this save.
  ServerAnswerLimit serverWait(kSaveServerAnswerSeconds);
  bool saved = false;
  bool wasReadOnly = false;
  if (failure == kNoFailure && ftp) {
    // The sending form shows its own progress.
    busy.reset();
    saved = UploadToCustomerFtp(temporary, target, report);
  }
  if (failure == kNoFailure && !ftp) {
    // The check and the write are one step across workstations: of two
    // saves at the same moment the second finds the first one's file.
    std::unique_ptr<SaveLock> lock;
    {
      ServerAnswerLimit lockWait(kSaveLockWaitSeconds + 1);
      // A server gone is told once the file is safe, not before.
      const QuietSharedDatabaseReport quiet;
      lock = TakeSaveLock(target, kSaveLockWaitSeconds);
    }
    const OverwriteCheck check =
        LocalFileExists(target) ? CheckOverwrite(folder, target) : OverwriteCheck::Free;
    if (lock->Busy() || check != OverwriteCheck::Free) {
      busy.reset();
      lock.reset();
      ForceDeleteFile(temporary);
      SetReadWriteLogPrefix({});
      if (check == OverwriteCheck::Free) {
        LogReadWriteError("資料檔 ["_b5 + target + "]\r\n" + "另一台工作站正在存這個檔案，所以沒有存檔。"_b5 +
                              "\r\n" + "請稍後再存一次。"_b5,
                          interactive);
        return false;
      }
      // Told and asked as any later save is.
      if (!SaveMayOverwrite(folder, target, interactive)) return false;
      return WriteDBDFile(folder, target, runHooks, showFailures, exportsBySwitch, noAutoExports, headerOnly,
                          askReleased);
    }
    // Never a save that another workstation's save at the same moment
    // could overwrite unseen.
    if (lock->Failed()) {
      busy.reset();
      lock->TellFailed(target, interactive);
      lock.reset();
      ForceDeleteFile(temporary);
      SetReadWriteLogPrefix({});
      return false;
    }
    if (LocalFileExists(target)) {
      wasReadOnly = IsReadOnlyFile(target);
      if (wasReadOnly) ClearReadOnlyMark(target);
    }
    saved = CopyPasses(temporary, target, showFailures, report);
    if (!saved) failure = kCopyFailed;
    if (saved) RememberDataFileStamp(folder, target);
    if (saved) LockNewlySavedOpenFile(folder, target);
    // A lock of this workstation survives the write, which made a new file;
    // a target left writable for a copy that failed gets its mark back.
    if (wasReadOnly && (!saved || Global.SetDBDToReadOnly)) SetReadOnlyMark(target);
  }
  ForceDeleteFile(temporary);
  busy.reset();

  SetReadWriteLogPrefix({});
  if (saved) {
    if (!report.empty() && !ftp) LogReadWriteError(report, false);
  } else if (headerOnly) {
    // A header-only save is a background write-back: only its report of
    // the tries is logged, never shown.
    if (!report.empty()) LogReadWriteError(report, false);
  } else {
    ReportFailure(target, failure, report, interactive);
  }

  // The registry follows the file: with the server gone the declaration is
  // on disk all the same.
  const std::uint64_t reportsBefore = SharedDatabaseTroubleReports();
  if (saved && !headerOnly && !ftp && targetThere) RegisterSavedFileIfMissing(folder, target);
  if (saved && !headerOnly) StoreF10Values(target);
  if (saved && runHooks)
    RunAfterSaveExports(folder, target, appType, exportsBySwitch, noAutoExports, headerOnly);
  if (saved && !headerOnly && !ftp) {
    if (Global.FileMgrHas.FileSize) UpdateFileMgrFileSize(target);
    if (Global.FileMgrHas.ItemNo) UpdateFileMgrItemNo(folder, target);
    if (Global.FileMgrHas.PAKGNo) UpdateFileMgrPAKGNo(folder, target);
  }
  if (saved && !headerOnly) TellRegistryNotWritten(target, serverWait, reportsBefore, interactive);
  if (!saved) return false;

  if (Global.AccessDBDLog) WriteDBDAccessLog(dbdSave, target, declNoText);
  if (ftp || HasDataFileSignature(target)) return true;

  // A file that does not read as a data file is moved aside and saved again.
  const std::string badName = FreeBadFileName(target);
  if (badName.empty()) {
    LogReadWriteError(NotSavedText(target), ShowsFailures(showFailures));
    return false;
  }
  ForceRenameFile(target, badName);
  return WriteDBDFile(folder, target, runHooks, showFailures, exportsBySwitch, noAutoExports, headerOnly,
                      askReleased);
}

}  // namespace vyr::datasave
