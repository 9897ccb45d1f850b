/*
 * Sends EDI files to the VANs and looks up the accounts for it. Each send first chooses between a
 * link of the program itself, reached through the VanLinkHooks set, and an external client run as
 * a process, which answers with flag files and a daily log. InstallVanTransfers puts the senders
 * into ETradeTransportHooks, where callers reach them. The links must be installed as hooks before
 * a send that needs them; without one such a send ends with kTransferFailed. The senders share one
 * scale of integer result codes, and files sent through the scratch folder end in Backup/ after a
 * failure too.
 */
#include "edi/etrade/transport/VanTransfer.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/system/VanAccounts.h"
#include "edi/etrade/AccountPasswords.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<VanLinkHooks>& HooksOf<VanLinkHooks>() {
  // A static inside the function is built on first use, so hooks may be installed during start-up
  // in whatever order; every caller gets this same set.
  static HookSet<VanLinkHooks> hooks;
  return hooks;
}

namespace {

constexpr std::chrono::milliseconds kPollStep{1000};
// The JUVC client has three minutes to leave its flag.
constexpr double kJuvcWaitDays = 3.0 / (24 * 60);

bool FileIsThere(const std::string& path) {
  // The error_code form does not throw: a path that cannot be read counts as absent, and a wait on
  // it simply goes on.
  std::error_code error;
  return std::filesystem::exists(ToFsPath(path), error);
}

void RemoveFlag(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(ToFsPath(path), error);
}

// The day's log of the client: Log/yyyymmdd.log in its folder.
std::string JuvcLogFile(const std::string& folder) {
  // The date is taken at each call, so a wait that runs past midnight looks for the new day's log
  // from then on.
  return AddPathBackslash(folder) + "Log/" + FormatDateTimeGeneral("yyyymmdd", Today()) + ".log";
}

// A JUVC folder that exists; else 3 (unset) or 2 with the reason.
int UsableJuvcFolder(std::string& folder, std::string& error) {
  folder = ReadJUVCFolder();
  // The error text stays empty here, which keeps SendFileByUVC from showing a message box when no
  // client is set up.
  if (folder.empty()) return kQuietFailure;
  if (!FolderExists(folder)) {
    error = "JUVC 資料夾 ["_b5 + folder + "] 不存在 !"_b5;
    return kClientFailed;
  }
  return kDelivered;
}

// Runs the client with the arguments in its folder; then waits, on the
// program's clock and at most three minutes from the start, until one of the
// flags is there, with the wait window showing the text. 0 when one came, 2
// when the client did not start, 5 when the time ran out or the wait was
// ended.
int RunJuvc(const std::string& folder, const std::vector<std::string>& arguments,
            const std::vector<std::string>& flags, bool needsLog, const std::string& waitText,
            std::string& error) {
  const TDateTime start = Now();
  const ProcessResult run = RunProgram(JUVCProgram(folder), arguments, true, false, folder);
  if (!run.Started) {
    error = "執行 JUVC 失敗 !"_b5 + (run.Error.empty() ? std::string() : "\r\n" + run.Error);
    return kClientFailed;
  }
  const VanLinkHooks& hooks = HooksOf<VanLinkHooks>().Installed();
  // Each window hook is optional; without them the wait is ended by the flags and the clock alone.
  if (hooks.OpenWaitWindow) hooks.OpenWaitWindow(waitText);
  // The loop sits in a lambda so that each way out of it still passes the line that closes the
  // wait window.
  const auto outcome = [&] {
    for (;;) {
      // With needsLog a flag counts only once the day's log exists, since the caller reads that
      // log next. The flags are tested before the clock, so one that is already there wins over a
      // wait that ends in the same pass.
      if (!needsLog || FileIsThere(JuvcLogFile(folder)))
        for (const std::string& flag : flags)
          if (FileIsThere(AddPathBackslash(folder) + flag)) return kDelivered;
      // TDateTime differences are in days, the hook takes seconds: 0.001 day becomes 86.4. The
      // limit on the next line stays in days, 3 / 1440 or about 0.0021.
      if (hooks.WaitClosed && hooks.WaitClosed((Now() - start) * 24 * 60 * 60)) return kTimedOut;
      if (Now() > start + kJuvcWaitDays) return kTimedOut;
      CurrentClock().Wait(kPollStep);
    }
  }();
  if (hooks.CloseWaitWindow) hooks.CloseWaitWindow();
  return outcome;
}

}  // namespace

std::vector<VanAccountLine> ReadVANAccountTable(const std::string& van, const std::string& direction,
                                                const ETradeSettings& settings) {
  std::vector<VanAccountLine> lines;
  // An empty code means the VAN of the settings. Codes other than "1", "2" and "4", or one whose
  // switch is off, give an empty list without touching the database.
  const std::string code = van.empty() ? settings.VANID : van;
  const bool used = (code == "1" && settings.TVByVYR) || (code == "2" && settings.UVCByVYR) ||
                    (code == "4" && settings.SeaCargoByVYR);
  if (!used) return lines;
  try {
    if (!FindDatabase("")->TableExists("XFTPID")) return lines;
    Query rows;
    rows.SetSQL("Select * From `XFTPID` Where `VAN` = :VAN");
    rows.ParamByName("VAN").SetAsString(code);
    rows.SetRequestLive(true);
    rows.Open();
    // "R" filters on column RX and "T" on TX; another direction, the empty one included, takes all
    // rows of the VAN.
    const char* flag = direction == "R" ? "RX" : direction == "T" ? "TX" : nullptr;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (flag) {
        Field* enabled = rows.FindField(flag);
        // A table without the flag column keeps its rows; where the column exists, only a trimmed
        // "T" lets the row through.
        if (enabled && Trim(enabled->AsString()) != "T") continue;
      }
      const auto text = [&](const char* column) { return Trim(rows.FieldByName(column).AsString()); };
      VanAccountLine account;
      account.LoginID = text("LoginID");
      account.Password = ReadAccountPassword(rows);
      account.SendID = text("SendID");
      account.RecvID = text("RecvID");
      account.Host = text("Host");
      account.Port = text("Port");
      account.Name = text("CName");
      // The account is added only when all its columns were read, so a database error in the
      // middle of a row drops that row and keeps the ones before it.
      lines.push_back(account);
    }
  } catch (const DbError&) {
    // The rows read so far serve.
  }
  return lines;
}

// ParseVanAccountText reads the six fields back by position, so the order here and there must
// change together and no field may hold a comma. Name is not carried over.
std::string VanAccountText(const VanAccountLine& account) {
  return account.LoginID + "," + account.Password + "," + account.SendID + "," + account.RecvID + "," +
         account.Host + "," + account.Port;
}

int DefaultVanPort(const std::string& van) { return van == "1" ? 6600 : van == "4" ? 21 : 443; }

VanAccountLine ParseVanAccountText(const std::string& van, const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  // The text after the last comma is a field too: "a," gives "a" and an empty one, and an empty
  // line gives one empty field.
  for (;;) {
    const std::size_t comma = line.find(',', at);
    fields.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Short lines are padded and surplus fields dropped, so the six indexes below are valid for
  // whatever came in: "a,b,c" leaves RecvID, Host and Port empty.
  fields.resize(6);
  VanAccountLine account{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], {}};
  const std::string port = Trim(account.Port);
  // Only digits count as a port. For VAN "1", " 6601 " becomes "6601", while "66x" or nothing
  // becomes "6600".
  const bool number = !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
  account.Port = number ? port : std::to_string(DefaultVanPort(van));
  return account;
}

bool GetCurrentVANAccount(const std::string& van, VanAccountLine& account, const ETradeSettings& settings) {
  // An account that has a login, password or host is the caller's own choice: it is not replaced,
  // only its port may be filled in.
  const bool empty = account.LoginID.empty() && account.Password.empty() && account.Host.empty();
  if (empty && van == "2") {
    try {
      Query rows;
      rows.SetSQL("Select * From `XFTPID` Where `VAN` = :VAN");
      rows.ParamByName("VAN").SetAsString("2");
      rows.SetRequestLive(true);
      rows.Open();
      // With no UVC row yet, one is made from the client's own settings, saved, and handed back as
      // the account.
      if (rows.IsEmpty()) {
        rows.Append();
        ImportUvcIni(rows, settings.JUVCPath);
        // The account is named after the own company; without one it needs a
        // name all the same.
        if (Trim(rows.FieldByName("CName").AsString()).empty()) rows.FieldByName("CName").SetAsString("UVC");
        rows.Post();
        const auto text = [&](const char* column) { return Trim(rows.FieldByName(column).AsString()); };
        account = {text("LoginID"), ReadVanPassword("2", text("LoginID")),
                   text("SendID"),  text("RecvID"),
                   text("Host"),    text("Port"),
                   text("CName")};
      }
    } catch (const DbError&) {
      // The account is assigned in one step after all reads, so on a database error the caller
      // still has what it passed in.
      return false;
    }
  }
  if (Trim(account.Port).empty()) account.Port = std::to_string(DefaultVanPort(van));
  return !account.Host.empty() && !account.LoginID.empty() && !account.Password.empty();
}

int CheckJUVCLog(const std::string& logFile, const std::string& fileName) {
  std::string text;
  // The client may hold the log for a moment: one more try.
  if (!ReadWholeFile(logFile, text) && !ReadWholeFile(logFile, text)) return kFileNotFound;
  const std::vector<std::string> lines = SplitTextLines(text);
  // The latest run of the file decides: a day's log keeps every run.
  std::size_t found = lines.size();
  // The index keeps being overwritten, so the last line naming the file wins; lines.size() stands
  // for "not found", which is also the result for an empty name.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!fileName.empty() && lines[i].find(fileName) != std::string::npos) found = i;
  if (found == lines.size()) return kFileNotFound;
  for (std::size_t i = found + 1; i < lines.size() && i <= found + 6; ++i)
    if (lines[i].rfind("Result", 0) == 0)
      return lines[i].find("Success") != std::string::npos ? 0 : kOtherError;
  return kFileNotFound;
}

std::string ReadJUVCFolder() { return Trim(ReadSystemINI("System", "eTradeJUVCPath")); }

std::string JUVCProgram(const std::string& folder) {
  const std::string name = Trim(ReadSystemINI("System", "JUVCProgram"));
  return AddPathBackslash(folder) + (name.empty() ? std::string("JUVC.BAT") : name);
}

int SendByJUVC(const std::string& kindCode, const std::string& message, const std::string& file,
               bool alsoReceive, const VanAccountLine& account, std::string& error) {
  error.clear();
  std::string folder;
  if (const int code = UsableJuvcFolder(folder, error); code != kDelivered) return code;
  const std::string name = NameOfPath(file);
  // A file the day's log already shows as a success is not sent again; 1 tells the caller so, with
  // no error text.
  if (CheckJUVCLog(JuvcLogFile(folder), name) == 0) return 1;
  // A flag left by an earlier run would end the wait at its first look, before this run has done
  // anything.
  RemoveFlag(AddPathBackslash(folder) + "SENT_S.FLG");
  std::vector<std::string> arguments;
  // The account goes to the client as a whole or not at all: if one of the four values is empty,
  // none is passed.
  if (!account.LoginID.empty() && !account.Password.empty() && !account.SendID.empty() &&
      !account.RecvID.empty())
    arguments = {"-USERID:" + account.LoginID, "-PASSWORD:" + account.Password, "-SEND_ID:" + account.SendID,
                 "-RECV_ID:" + account.RecvID};
  arguments.push_back("-SEND:" + file);
  arguments.push_back("-SERVICE:" + kindCode);
  arguments.push_back("-MSG_TYPE:" + message);
  if (alsoReceive) arguments.push_back("-RECEIVE");
  const int code = RunJuvc(folder, arguments, {"SENT_S.FLG"}, true, "傳送 JUVC 中！"_b5, error);
  if (code != kDelivered) return code;
  // The flag says the client ended; the day's log says how the file went.
  if (CheckJUVCLog(JuvcLogFile(folder), name) != 0) {
    // A log without a result for this file also ends here, not only one that reports a failure.
    error = name + " : " + "JUVC 的傳送結果不是 Success !"_b5;
    return kOtherError;
  }
  return kDelivered;
}

int ReceiveByJUVC(std::string& error) {
  error.clear();
  std::string folder;
  if (const int code = UsableJuvcFolder(folder, error); code != kDelivered) return code;
  // Both flags are cleared for the same reason as when sending: either of them ends the wait, and
  // both count as kDelivered.
  for (const char* flag : {"RECV_S.FLG", "RECV_ND.FLG"}) RemoveFlag(AddPathBackslash(folder) + flag);
  return RunJuvc(folder, {"-RECEIVE"}, {"RECV_S.FLG", "RECV_ND.FLG"}, false, "接收 JUVC 中！"_b5, error);
}

void MoveToBackupFolder(const std::string& file) {
  const std::filesystem::path source = ToFsPath(file);
  std::error_code error;
  // A file that is gone, or a path that is a folder, is passed over silently, so callers need not
  // check first.
  if (!std::filesystem::is_regular_file(source, error)) return;
  const std::filesystem::path backup = source.parent_path() / "Backup";
  std::filesystem::create_directories(backup, error);
  MoveFileAtomically(file, FromFsPath(backup / source.filename()));
}

std::string TymCommFolder() { return AddPathBackslash(UserDataFolder()) + "TymCommDir/"; }

namespace {

// Deletes the XML files of the scratch folder (any case of the extension;
// hidden names are left) and the folder itself once empty.
void ClearTymCommFolder(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path path = ToFsPath(folder);
  // If the folder cannot be opened the iterator starts at its end, so the loop does nothing.
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    const std::string name = entry.path().filename().string();
    std::string extension = entry.path().extension().string();
    // toupper is undefined for negative values, which bytes above 127 are where char is signed;
    // hence the cast.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.front() != '.' && extension == ".XML")
      ForceDeleteFile(folder + FromFsPath(entry.path().filename()));
  }
  if (std::filesystem::is_empty(path, error)) std::filesystem::remove(path, error);
}

}  // namespace

int SendFileByTymComm(const std::string& message, const std::string& file, const VanAccountLine& account) {
  const std::string folder = TymCommFolder();
  const std::string copy = folder + NameOfPath(file);
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(folder), error);
  // This code stands when the copy below fails, whatever the cause; the link is then not called.
  int code = kFileNotFound;
  if (std::filesystem::copy_file(ToFsPath(file), ToFsPath(copy),
                                 std::filesystem::copy_options::overwrite_existing, error)) {
    const auto& link = HooksOf<VanLinkHooks>().Installed().TradeVanLink;
    code = link ? link("S", message, copy, account) : kTransferFailed;
  }
  // The copy is deleted by name because the clearing that follows takes only XML files, and
  // another extension would keep the folder from becoming empty.
  ForceDeleteFile(copy);
  ClearTymCommFolder(folder);
  MoveToBackupFolder(file);
  return code;
}

namespace {

// Without the program's own transport: offers its download, unless the
// user asked not to be asked again. True when the update window was opened.
bool OfferTransportDownload(const char* askKey) {
  if (!IsNoKeyOn(ReadSystemINI("System", askKey))) return false;
  const int answer =
      ShowMessageBox("有新的傳輸程式可以下載。\r\n\r\n您要下載嗎 ?\r\n不要再詢問，按 [忽略]。"_b5,
                     mtInformation, mbYes | mbNo | mbIgnore);
  // Only Ignore is remembered; after a plain No the question comes again at the next send.
  if (answer == mrIgnore) WriteSystemINI("System", askKey, "No");
  if (answer != mrYes) return false;
  const auto& download = HooksOf<VanLinkHooks>().Installed().DownloadTransportTools;
  if (download) download(TransportToolsFolder());
  return download != nullptr;
}

}  // namespace

int SendFileByTradeVan(const std::string& kindCode, const std::string& message, const std::string& file,
                       const VanAccountLine& account, ETradeSettings settings) {
  bool own = settings.TVByVYR || VanClientFilesPresent();
  // An opened update window does not prove that the files arrived, so their presence is tested
  // again.
  if (!own && OfferTransportDownload("eTradeTVByVYRASK")) own = VanClientFilesPresent();
  // Otherwise the file stays in its folder for the TradeVan client program.
  if (!own) return kDelivered;
  const int code = SendFileByTymComm(message, file, account);
  // The setting is switched on only after a delivery, so a failed first try does not commit later
  // sends to this way.
  if (code == kDelivered && !settings.TVByVYR) WriteSystemINI("System", "eTradeTVByVYR", "Yes");
  (void)kindCode;
  return code;
}

int SendFileByUVC(const std::string& kindCode, const std::string& message, const std::string& file,
                  const VanAccountLine& account, ETradeSettings settings) {
  // Present libraries leave a "No" of the setting standing; fetched ones
  // take the file through the program's own exchange.
  bool own = settings.UVCByVYR;
  if (!own && !OpenSslLibrariesPresent() && OfferTransportDownload("eTradeUVCByVYRASK"))
    own = OpenSslLibrariesPresent();
  if (!own) {
    std::string error;
    const int code = SendByJUVC(kindCode, message, file, false, account, error);
    // A missing client folder setting, a file already sent and a wait that ran out leave the text
    // empty and show no box; the caller has just the code.
    if (!error.empty() && code != kDelivered) ShowMessageBox(error, mtWarning, mbOK);
    return code;
  }
  const auto& https = HooksOf<VanLinkHooks>().Installed().UvcHttps;
  const int code = https ? https(true, kindCode, message, file, account) : kTransferFailed;
  if (code == kDelivered && !settings.UVCByVYR) WriteSystemINI("System", "eTradeUVCByVYR", "Yes");
  return code;
}

void InstallVanTransfers() {
  InstallHook(&ETradeTransportHooks::ReadVANAccounts,
              [](const std::string& van, const std::string& direction) {
                // The settings are loaded at each call, not at installation, so the senders do not
                // work with a copy from start-up.
                return ReadVANAccountTable(van, direction, LoadETradeSettings());
              });
  InstallHook(&ETradeTransportHooks::SendByTradeVan,
              [](const std::string& kindCode, const std::string& message, const std::string& file,
                 const VanAccountLine& account) {
                return SendFileByTradeVan(kindCode, message, file, account, LoadETradeSettings());
              });
  InstallHook(&ETradeTransportHooks::SendByUVC, [](const std::string& kindCode, const std::string& message,
                                                   const std::string& file, const VanAccountLine& account) {
    return SendFileByUVC(kindCode, message, file, account, LoadETradeSettings());
  });
  InstallHook(&ETradeTransportHooks::UploadPartnerFile,
              [](const std::string& partner, const std::string& kindCode, const std::string& file,
                 const VanAccountLine& account) {
                // Partners not named here get mode 10. The FTP link is looked up when a file goes
                // out, so it may be installed after this function ran.
                const int mode = partner == "XSEA" ? 1 : partner == "XSVT" ? 6 : partner == "KOVA" ? 8 : 10;
                const auto& ftp = HooksOf<VanLinkHooks>().Installed().PartnerFtp;
                return ftp ? ftp(mode, kindCode, partner, file, account) : static_cast<int>(kTransferFailed);
              });
}

}  // namespace vyr
