/*
 * Exchanges files with partners over FTP: documents go up, replies come down. A mode number
 * selects the partner code, the login and the direction; RunPartnerFtp then runs UploadPartnerFile
 * or DownloadPartnerReplies in the wait window. The receive hook turns a source name into a mode
 * and goes through the installed PartnerFtp hook, so both hooks end in the same routine. For a
 * download, the file argument carries the reply folder.
 */
#include "edi/etrade/transport/PartnerFtpExchange.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "platform/net/FtpSession.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Code must match what PartnerCodeOfMode returns, letter for letter; the same code also begins the
// names of the partner's settings.
struct PartnerDefaults {
  const char* Code;
  const char* User;
  const char* Password;
};

// The logins each partner gave for its exchange; a setting overrides them.
constexpr PartnerDefaults kPartnerDefaults[] = {
    {"DV", "XSeaUser", "KWob357284"},
    {"SVT", "SVTPolicy", "MUP@2583942"},
    {"KOVA", "KOVAPolicy", "TRAZ2493537"},
    {"HVMR", "HVMRPolicy", "KQ@3825493"},
};

// The cast matters because toupper is undefined for negative char values. It works byte by byte
// and can change the second byte of a Big5 character, so the result serves for comparisons and not
// for display.
std::string PartnerUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Takes the last dot and keeps it: "a.b.xml" gives ".XML", a name without a dot gives an empty
// text.
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : PartnerUpper(name.substr(dot));
}

// Connects in the login's mode and, when that fails, once in the other.
std::unique_ptr<FtpSession> ConnectPartner(const PartnerFtpLogin& login, int port, std::string& error) {
  FtpSite site;
  site.Host = login.Host;
  site.Port = port;
  site.User = login.User;
  site.Password = login.Password;
  site.Passive = login.Passive;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Each attempt gets a new session, since the mode is part of the site it is built from.
    auto session = std::make_unique<FtpSession>(site);
    if (session->Connect()) return session;
    // The second failure replaces the first one's text. After a success on the second attempt the
    // first text is still here, so callers must test the pointer and not the error.
    error = session->Error();
    // A refused login is no matter of the mode: trying the other changes
    // nothing.
    const std::string reason = PartnerUpper(error);
    if (reason.find("530") != std::string::npos || reason.find("DENIED") != std::string::npos) break;
    site.Passive = !site.Passive;
  }
  return nullptr;
}

// The window's caption names the partner and the direction.
std::string PartnerWindowCaption(int mode) {
  // The numbers must agree with PartnerCodeOfMode and with the upload test in RunPartnerFtp; a new
  // mode has to be added in all three.
  switch (mode) {
    case 1: return "上載Dorvel電子要保書"_b5;
    case 2: return "下載Dorvel電子要保書回訊"_b5;
    case 6: return "上載Sovett裝貨單"_b5;
    case 7: return "下載Sovett裝貨單回訊"_b5;
    case 8: return "上載Mirtan電子要保書"_b5;
    case 9: return "下載Mirtan電子要保書回訊"_b5;
    case 10: return "上載電子要保書"_b5;
    case 11: return "下載電子要保書回訊"_b5;
    default: return "傳送電子要保書"_b5;
  }
}

// HVMR has no line of its own and gets the general wording, like an unknown code.
std::string PartnerReplyTask(const std::string& partnerCode) {
  if (partnerCode == "DV") return "下載Dorvel電子要保書回覆訊息"_b5;
  if (partnerCode == "KOVA") return "下載Mirtan電子要保書回覆訊息"_b5;
  if (partnerCode == "SVT") return "下載Sovett裝貨單回覆訊息"_b5;
  return "下載電子要保書回覆訊息"_b5;
}

// Without a detail, Message and Doing are equal; RunPartnerFtp compares them to decide whether a
// warning box is shown as well.
PartnerFtpOutcome PartnerFailure(int code, const std::string& message, const std::string& detail = {}) {
  PartnerFtpOutcome outcome;
  outcome.Code = code;
  outcome.Doing = LocalizeWording(message);
  outcome.Message = outcome.Doing;
  if (!detail.empty()) outcome.Message += "\r\n\r\n" + detail;
  return outcome;
}

}  // namespace

// An unknown mode gives an empty code. That matches no row of kPartnerDefaults, so
// ReadPartnerFtpLogin then sets neither user nor password.
std::string PartnerCodeOfMode(int mode) {
  switch (mode) {
    case 1:
    case 2: return "DV";
    case 6:
    case 7: return "SVT";
    case 8:
    case 9: return "KOVA";
    case 10:
    case 11: return "HVMR";
    default: return {};
  }
}

// The name is joined to the local reply folder and to the remote path. A slash would lead into
// another folder, and a line break would end an FTP command early.
bool PartnerReplyNameAllowed(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\r\n") == std::string::npos;
}

// Source names differ from partner codes: "XSEA" gives mode 2, whose code is "DV". Zero means the
// source is no partner, and the receive hook then tries its other links.
int PartnerDownloadMode(const std::string& source) {
  return source == "XSEA" ? 2 : source == "XSVT" ? 7 : source == "KOVA" ? 9 : source == "HVMR" ? 11 : 0;
}

PartnerFtpLogin ReadPartnerFtpLogin(const std::string& partnerCode) {
  PartnerFtpLogin login;
  login.Host = Trim(ReadSystemINI("System", "MorvekFTPIP"));
  // "host:2121" gives the host "host" and port 2121. "host:" gives port 0, which the transfers
  // treat as no port given. The number is read before resize cuts it off.
  if (const std::size_t colon = login.Host.rfind(':'); colon != std::string::npos) {
    login.Port = std::atoi(login.Host.c_str() + colon + 1);
    login.Host.resize(colon);
  }
  for (const PartnerDefaults& partner : kPartnerDefaults) {
    if (partnerCode != partner.Code) continue;
    // User and password fall back to the partner's default separately, each when its own setting
    // is empty.
    login.User = Trim(ReadSystemINI("System", partnerCode + "FTPUser"));
    if (login.User.empty()) login.User = partner.User;
    login.Password = ReadSecretSetting(partnerCode + "FTPPassword");
    if (login.Password.empty()) login.Password = partner.Password;
  }
  login.Passive = IsYesKeyOn(ReadSystemINI("System", "MorvekFTPPassive"));
  const bool active = IsYesKeyOn(ReadSystemINI("System", "XSeaFTPActiveMode"));
  const bool passive = IsYesKeyOn(ReadSystemINI("System", "XSeaFTPPassiveMode"));
  // The two XSea keys override MorvekFTPPassive, which stands when neither is on. With both on the
  // user is asked: Yes means active, every other answer passive. Because this can open a message
  // box, the login is read before the wait window starts.
  if (active && passive)
    login.Passive = ShowMessageBox(
                        "XSeaFTPPassiveMode 及 XSeaFTPActiveMode 同時為 Yes\r\n"
                        "使用主動式選 [是]，使用被動式選 [否]。"_b5,
                        mtConfirmation, mbYes | mbNo) != mrYes;
  else if (active)
    login.Passive = false;
  else if (passive)
    login.Passive = true;
  return login;
}

PartnerFtpOutcome UploadPartnerFile(const PartnerFtpLogin& login, const std::string& file,
                                    TransferStop* stop) {
  if (!LocalFileExists(file)) return PartnerFailure(kFileNotFound, "找不到要上載的 XML 檔 !"_b5);
  std::string error;
  const auto session = ConnectPartner(login, login.Port > 0 ? login.Port : 21, error);
  if (!session) return PartnerFailure(kLoginFailed, "登入 FTP 時發生錯誤 !"_b5, error);
  // Declared after session and so destroyed first, because the callback reaches through the
  // session pointer.
  const ScopedTransferAbort abort(stop, [&session] { session->Abort(); });
  if (stop) stop->ShowDoing("... 已連線 ..."_b5);
  // The file goes to the login's own root: a login that lands in another
  // folder sends nothing (and keeps the file where it is).
  std::string home = session->Home();
  // With the separators removed, "/" leaves nothing and passes, while "/in" leaves "in" and is
  // refused.
  home.erase(std::remove_if(home.begin(), home.end(), [](char c) { return c == '/' || c == '\\'; }),
             home.end());
  if (!home.empty()) return PartnerFailure(kLoginFailed, "無法登入 [/] 資料夾 !"_b5);
  FollowFtpSession(*session, stop, true);
  const std::string name = NameOfPath(file);
  // The part after the last dot gives way to the time: "order.xml" goes up as, for example,
  // "order.140509123". A name without a dot is kept whole and gets the time added.
  const std::size_t dot = name.rfind('.');
  // A partner picks up files by their own name: the name appears only once
  // the whole file is there.
  const std::string temporary = name.substr(0, dot) + "." + FormatDateTimeGeneral("hhnnsszzz", Now());
  PartnerFtpOutcome outcome;
  if (stop) stop->ShowDoing("... 上載中 ..."_b5);
  if (stop && stop->Requested()) {
    outcome = PartnerFailure(kStoppedByUser, "由使用者中止 !"_b5);
  } else if (!session->Upload(file, temporary)) {
    outcome = PartnerFailure(kTransferFailed, "上載檔案時發生錯誤(Put) !"_b5, session->Error());
  } else if (!session->Rename(temporary, name)) {
    // The error text is taken before the cleanup below uses the same session again.
    outcome = PartnerFailure(kTransferFailed, "上載檔案時發生錯誤(Rename) !"_b5, session->Error());
    // The temporary is removed also when a stop ended the rename.
    session->ClearAbort();
    session->Delete(temporary);
  } else {
    outcome.Code = kDelivered;
    if (stop) stop->ShowDoing("上載完成"_b5);
  }
  MoveToBackupFolder(file);
  return outcome;
}

// Keeps an account that already has a login ID; otherwise the first row of the account table
// replaces it. With an empty table the account stays as it was and the result is false.
bool CurrentPartnerAccount(VanAccountLine& account) {
  if (Trim(account.LoginID).empty()) {
    const std::vector<VanAccountLine> accounts = ReadVANAccountTable("4", "R", LoadETradeSettings());
    if (!accounts.empty()) account = accounts.front();
  }
  return !Trim(account.LoginID).empty();
}

PartnerFtpOutcome DownloadPartnerReplies(const PartnerFtpLogin& login, const VanAccountLine& account,
                                         const std::string& replyFolder, TransferStop* stop) {
  // The partner's replies wait under the customer's own account name.
  if (Trim(account.LoginID).empty())
    return PartnerFailure(kClientFailed, "沒有設定合作夥伴的帳號，無法下載回覆訊息 !"_b5);
  const int accountPort = std::atoi(Trim(account.Port).c_str());
  // The login's port comes first, then the account's, then 21. A blank or non-numeric account port
  // reads as 0: no login port with "2121" in the account gives 2121.
  const int port = login.Port > 0 ? login.Port : accountPort > 0 ? accountPort : 21;
  std::string error;
  const auto session = ConnectPartner(login, port, error);
  if (!session) return PartnerFailure(kLoginFailed, "登入 FTP 時發生錯誤 !"_b5, error);
  const ScopedTransferAbort abort(stop, [&session] { session->Abort(); });
  if (stop) stop->ShowDoing("... 已連線 ..."_b5);
  FollowFtpSession(*session, stop, false);
  const std::string folder = Trim(account.LoginID);
  std::vector<FtpListEntry> entries;
  PartnerFtpOutcome outcome;
  outcome.Code = kDelivered;
  // A folder that cannot be listed ends the fetch as delivered with nothing received.
  if (!session->List(folder, Today(), entries)) return outcome;
  if (stop) stop->ShowDoing("... 下載檔案資訊 ..."_b5);
  const std::string target = AddPathBackslash(replyFolder);
  // Two passes over one listing fetch the XML replies before the PDF ones: "a.pdf", "b.xml" arrive
  // as "b.xml", "a.pdf". Files with other extensions stay on the server.
  for (const char* extension : {".XML", ".PDF"}) {
    for (const FtpListEntry& entry : entries) {
      if (entry.Kind != FtpEntryKind::File || ExtensionOf(entry.Name) != extension) continue;
      // A stop leaves the replies not yet fetched on the server.
      if (stop && stop->Requested()) return PartnerFailure(kStoppedByUser, "由使用者中止 !"_b5);
      if (!PartnerReplyNameAllowed(entry.Name)) {
        outcome = PartnerFailure(kLoginFailed, "下載檔案時發生錯誤(2) !"_b5, entry.Name);
        // One failed reply does not end the loop; the others are still tried.
        continue;
      }
      if (stop) stop->ShowDoing("... 下載檔案 ..."_b5, entry.Name);
      const std::string remote = folder + "/" + entry.Name;
      const std::string local = target + entry.Name;
      // On an error file_size returns a value that becomes -1 after the cast, so the size
      // comparison alone could pass for an entry listed with -1. The third test, read after the
      // call has set sizeError, rules that out.
      std::error_code sizeError;
      if (!session->Download(remote, local, true) ||
          static_cast<std::int64_t>(std::filesystem::file_size(ToFsPath(local), sizeError)) != entry.Size ||
          sizeError) {
        outcome = PartnerFailure(kLoginFailed, "下載檔案時發生錯誤(2) !"_b5, session->Error());
        continue;
      }
      // The server's copy goes only after the local size matched the listing, so a reply cut short
      // can be fetched again.
      if (!session->Delete(remote)) {
        outcome = PartnerFailure(kLoginFailed, "刪除檔案時發生錯誤 !"_b5, session->Error());
        continue;
      }
      // Reached only when the reply was fetched in full and removed from the server.
      outcome.Received.push_back(entry.Name);
    }
  }
  if (stop && outcome.Code == kDelivered) stop->ShowDoing("下載完成"_b5);
  return outcome;
}

namespace {

// Runs the mode's transfer in the wait window; what needs the user (the
// mode question) or the databases (the account) is had first.
int RunPartnerFtp(int mode, const std::string& file, VanAccountLine account) {
  // The account is taken by value because CurrentPartnerAccount may fill it in. Its result needs
  // no check here: DownloadPartnerReplies refuses a blank login ID itself.
  const std::string code = PartnerCodeOfMode(mode);
  const PartnerFtpLogin login = ReadPartnerFtpLogin(code);
  // The mode table decides the direction: the uploads 6, 8 and 10 are even
  // numbers, so parity alone would fetch where a send was meant.
  const bool upload = mode == 1 || mode == 6 || mode == 8 || mode == 10;
  if (!upload) CurrentPartnerAccount(account);
  PartnerFtpOutcome outcome;
  const std::string caption = PartnerWindowCaption(mode);
  const int result = RunTransferWhileWaiting(
      {"TSendSeaCargoFrm", caption, upload ? NameOfPath(file) : PartnerReplyTask(code), "... 連線中 ..."_b5},
      [&](TransferStop& stop) {
        outcome = upload ? UploadPartnerFile(login, file, &stop)
                         : DownloadPartnerReplies(login, account, file, &stop);
        // A failure stays in the window; an error's own text comes in a
        // warning box as well.
        if (outcome.Code != kDelivered)
          stop.Finish(outcome.Doing, {}, outcome.Message != outcome.Doing ? outcome.Message : std::string());
        return outcome.Code;
      });
  // A stop reported by the window takes precedence over the code the transfer left in outcome.
  return result == kStoppedByUser ? static_cast<int>(kStoppedByUser) : outcome.Code;
}

}  // namespace

void InstallPartnerFtpLink() {
  // The two unnamed texts are not used; the mode alone selects the partner.
  InstallHook(&VanLinkHooks::PartnerFtp,
              [](int mode, const std::string&, const std::string&, const std::string& file,
                 const VanAccountLine& account) { return RunPartnerFtp(mode, file, account); });
  InstallHook(&ReplyReceiveHooks::Receive,
              [](const std::string& source, const VanAccountLine& account, const std::string& replyFolder) {
                // The hooks are looked up at each call, so links installed after this routine are
                // found too.
                const VanLinkHooks& links = HooksOf<VanLinkHooks>().Installed();
                // "XSVT", for example, gives mode 7 and reaches RunPartnerFtp with the code "SVT"
                // and the reply folder as its file.
                if (const int mode = PartnerDownloadMode(source); mode != 0)
                  return links.PartnerFtp ? links.PartnerFtp(mode, {}, source, replyFolder, account)
                                          : static_cast<int>(kTransferFailed);
                if (source == "1" && links.TradeVanLink)
                  return links.TradeVanLink("R", {}, replyFolder, account);
                if (source == "2" && links.UvcHttps)
                  return links.UvcHttps(false, {}, {}, replyFolder, account);
                // An unknown source, or one whose link is not installed, ends as a failed
                // transfer.
                return static_cast<int>(kTransferFailed);
              });
}

}  // namespace vyr
