/*
 * Sends messages to the single window and fetches replies by running an external plug-in and
 * reading its log. An account record and the folders become configuration lines; RunPlugIn writes
 * them to a private file, starts the handler and takes a new run log as the sign that it worked.
 * The log is reworded into Big5 segments, and codes in them such as ^E0 or ^I0010 become a verdict
 * and lines for the user. SendXMLByPlugIn and ReceiveXMLByPlugIn keep this order and gather the
 * evidence of a failure. Each run deletes the previous run log, so it must be read before the next
 * one starts.
 */
#include "edi/singlewindow/sender/PlugInExchange.h"

#include "edi/etrade/transport/XmlView.h"
#include "edi/singlewindow/sender/SenderOptions.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/StartupSwitches.h"

namespace vyr {

using namespace literals;
namespace fs = std::filesystem;

namespace {

// The keys of the configuration whose values are secrets.
constexpr const char* kSecretKeys[] = {"tv_UserPWD=", "uv_Login_Password=", "SignPwd="};

// A plain search for a part, so a short code stands for its whole family: "^E0" also finds
// "^E0005" and "^E0018".
bool LogHolds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The search goes on behind the inserted text, so a replacement may contain what it replaces;
// PlugInConfigText needs this to turn one backslash into two. The text to find must not be empty,
// or the loop would find it at every position and not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to, bool firstOnly) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    if (firstOnly) break;
  }
}

// A private folder of the user's for the run's configuration.
std::string PrivateRunFolder() {
  const std::string folder = UserDataFolder() + "plugin-run/";
  std::error_code error;
  fs::create_directories(ToFsPath(folder), error);
  // Replacing the rights takes them from group and others even when the folder was there before;
  // the configuration written into it holds passwords.
  fs::permissions(ToFsPath(folder), fs::perms::owner_all, fs::perm_options::replace, error);
  return folder;
}

// The segments of one piece with its marker, as the log's wording cuts it.
void WordPiece(const std::string& piece, const std::string& marker, bool translate,
               std::vector<std::string>& worded) {
  const std::size_t oneOf = piece.find("One of");
  // Only translated text is cut at "One of"; otherwise the piece stays one segment. Pieces that
  // are empty after trimming are left out, so there may be fewer segments than pieces.
  if (!translate || oneOf == std::string::npos) {
    if (std::string segment = TranslateSchemaError(piece, translate); !segment.empty())
      worded.push_back(segment);
    return;
  }
  if (std::string first = TranslateSchemaError(piece.substr(0, oneOf), translate); !first.empty())
    worded.push_back(first);
  std::string rest = piece.substr(oneOf);
  // Quoted name-space prefixes ("urn:…":) go.
  for (;;) {
    // Each pass cuts from a quote through the next quote and colon: {"urn:x":Code} becomes {Code}.
    // Every cut shortens the text, so the loop ends when no such pair is left.
    const std::size_t quote = rest.find('"');
    const std::size_t colon = rest.find("\":");
    if (quote == std::string::npos || colon == std::string::npos || quote >= colon) break;
    const std::size_t close = rest.find("\":", quote);
    rest.erase(quote, close + 2 - quote);
  }
  ReplaceAll(rest, "One of ", "預期的下一個正確元素應該是 "_b5, false);
  ReplaceAll(rest, " is expected.", "", false);
  rest = std::string(marker.size() + 1, ' ') + rest;
  if (std::string second = TranslateSchemaError(rest, translate); !second.empty()) worded.push_back(second);
}

// Each call reads the clock anew, so a name that several steps share has to be built once and
// kept.
std::string Stamp(const char* pattern) { return FormatDateTimeGeneral(pattern, Now()); }

// One argument of the manual-run script in single quotes, as the shell reads
// it back unchanged; the path in the file system's encoding.
std::string QuoteShellWord(const std::string& big5Path) {
  const std::string word = ToFsPath(big5Path).string();
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so the word is closed, the quote escaped and
  // the word opened again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The script for running the plug-in by hand after a failed start: into its
// folder, then the handler with the configuration.
void WriteManualRunScript(const std::string& folder, const std::string& handler, const std::string& config) {
  const std::string script = UserDataFolder() + "PlugInCMD.Bat";
  // A failed change of folder ends the script, so the handler is not started from a wrong working
  // folder.
  const std::string text = "#!/bin/sh\ncd " + QuoteShellWord(folder) + " || exit 1\nexec " +
                           QuoteShellWord(handler) + " " + QuoteShellWord(config) + "\n";
  // The script is only a help after a failure that is reported anyway, so failing to write it is
  // passed over.
  if (!WriteFileAtomically(script, text).Ok) return;
  std::error_code ignored;
  // The script needs the right to execute, and the owner alone gets it because it names the user's
  // configuration.
  fs::permissions(ToFsPath(script), fs::perms::owner_all, fs::perm_options::replace, ignored);
}

// The dated folder a failed run's evidence goes into, below the plug-in's
// error folder; without one below the user's data folder, never relative to
// the working folder.
std::string EvidenceFolder(const std::string& errorFolder, const char* fallback) {
  const std::string base = errorFolder.empty() ? UserDataFolder() + fallback : AddPathBackslash(errorFolder);
  // The day and, below it, the time to the second, so later failures of the same day do not mix
  // their files with these.
  return base + "VYR" + Stamp("yyyymmdd") + "/" + Stamp("hhnnss") + "/";
}

// Copies the file under its own name, replacing one already there, and counts it for the closing
// line about copied files. False covers a missing file as well as a failed copy; callers then
// leave out the line that would name it.
bool CopyInto(const std::string& file, const std::string& folder, int& copied) {
  std::error_code error;
  if (!fs::exists(ToFsPath(file), error)) return false;
  fs::create_directories(ToFsPath(folder), error);
  if (!fs::copy_file(ToFsPath(file), ToFsPath(folder) / ToFsPath(file).filename(),
                     fs::copy_options::overwrite_existing, error))
    return false;
  ++copied;
  return true;
}

}  // namespace

// "[PRID]ABC[HUB]X" gives the receiver "ABC" and the hub type "X": the markers are at 0 and 9, so
// 9 - 0 - 6 = 3 characters are taken from position 6. Both results stay empty unless both markers
// are there in this order.
void SplitPartnerNote(const std::string& note, std::string& receiverId, std::string& hubType) {
  receiverId.clear();
  hubType.clear();
  const std::string text = Trim(note);
  const std::size_t prid = text.find("[PRID]"), hub = text.find("[HUB]");
  if (prid == std::string::npos || hub == std::string::npos || hub < prid) return;
  receiverId = text.substr(prid + 6, hub - prid - 6);
  hubType = text.substr(hub + 5);
}

// Loads the account and checks that it may be used: "T" asks for the right to send, "R" for the
// right to receive, and other values ask for neither. A database error is turned into the error
// text, so callers handle one kind of failure.
bool ReadDXFTPIDAccount(const std::string& code, const std::string& use, DXAccount& account,
                        std::string& error) {
  error.clear();
  if (code.empty()) {
    error = "尚未選用通關帳號 !"_b5;
    return false;
  }
  AccountValues values;
  try {
    if (!ReadSingleWindowAccount(code, values)) {
      error = "帳號檔(DXFTPID)內找不到名為 ["_b5 + code + "] 的通關帳號 !"_b5;
      return false;
    }
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  // A column the record does not have reads as empty text.
  const auto value = [&](const char* column) {
    const auto found = values.find(column);
    return found == values.end() ? std::string() : found->second;
  };
  // The values are placed by position, so their order has to be that of the fields of DXAccount.
  // The two empty ones before the note have no column of their own.
  account = {value("Code"),
             value("Name"),
             value("BoxNo"),
             value("WhatMode"),
             value("VAN"),
             value("ServerIP1"),
             value("ServerIP2"),
             value("ServerIP3"),
             value("Port"),
             value("UserID"),
             value("UserPWD"),
             value("TVTXID"),
             value("TVRXID"),
             value("UVSendID"),
             value("UVSendQual"),
             value("UVCapID"),
             value("UVConverID"),
             value("PfxPWD"),
             value("PfxFileName"),
             value("Interactive"),
             value("SendMode"),
             value("ReadMode"),
             {},
             {},
             value("Note")};
  if (use == "T" && account.SendMode != "T") {
    error = "    帳號內的 [可送訊息] 沒有打勾，此訊息沒有傳輸 !"_b5;
    return false;
  }
  if (use == "R" && account.ReadMode != "T") {
    error = "    帳號內的 [可收回訊] 沒有打勾，打勾才可收回訊 !"_b5;
    return false;
  }
  SplitPartnerNote(account.Note, account.PartnerReceiverID, account.HubType);
  // Every format but "UDF", an empty one included, becomes "XML", so the configuration and the
  // choice of the character map meet only these two.
  if (account.WhatMode != "UDF") account.WhatMode = "XML";
  return true;
}

PlugInPaths CurrentPlugInPaths() {
  PlugInPaths paths;
  // An empty path is kept empty here, so that RunPlugIn recognises it as a missing plug-in folder.
  paths.PlugIn = Global.PlugInPath.empty() ? std::string() : AddPathBackslash(Global.PlugInPath);
  paths.SendSrc = Global.XMLEDISenderPath;
  paths.SendTarget = Global.PlugInSendTargetPath;
  paths.SendBak = Global.PlugInSendBakPath;
  paths.SendErr = Global.PlugInSendErrPath;
  paths.RecvSrc = Global.PlugInRecvSrcPath;
  paths.RecvTarget = Global.PlugInRecvTargetPath;
  paths.RecvBak = Global.PlugInRecvBakPath;
  paths.RecvErr = Global.PlugInRecvErrPath;
  paths.CharacterMap = Global.PlugInTurnBigFile;
  paths.RunLog = Global.PlugInLogFile;
  // The same path goes to the client as tv_LogFile, is deleted before a run that names it, and is
  // read back afterwards.
  paths.TradeVanLog = UserDataFolder() + "tvLogFile.log";
  return paths;
}

// Builds the configuration for a run that connects with the account: transport, signature, then
// the folders for one direction. A VAN other than "TV" or "UV" adds no transport lines. The lines
// hold passwords in plain text, so whatever is kept of them has to go through BlankConfigSecrets.
std::vector<std::string> PlugInConfigLines(const DXAccount& account, const std::string& type,
                                           const PlugInPaths& paths) {
  const bool send = type == "S";
  std::vector<std::string> lines = {"InteractiveType=C", "TransType=" + type};
  // The two ids change places with the direction. With TVTXID "A" and TVRXID "B" a sending run has
  // sender A and receiver B, a receiving run sender B and receiver A.
  if (account.VAN == "TV") {
    lines.insert(lines.end(), {"TransportClient=TYMCOMM+J", "tv_sFtpServer1=" + account.ServerIP1,
                               "tv_sFtpServer2=" + account.ServerIP2, "tv_sFtpServer3=" + account.ServerIP3,
                               "tv_sFtpPort=" + account.Port, "tv_UserID=" + account.UserID,
                               "tv_UserPWD=" + account.UserPWD, "tv_LogFile=" + paths.TradeVanLog,
                               "tv_SenderId=" + (send ? account.TVTXID : account.TVRXID),
                               "tv_ReceiverId=" + (send ? account.TVRXID : account.TVTXID)});
    // The partner's id and the hub type come from the account's note; without them the keys are
    // left out rather than written empty.
    if (!account.PartnerReceiverID.empty())
      lines.push_back("tv_Partner_ReceiverId=" + account.PartnerReceiverID);
    if (!account.HubType.empty()) lines.push_back("tv_HubType=" + account.HubType);
  }
  // Here the ids keep their places in both directions, unlike those for "TV" above.
  if (account.VAN == "UV")
    lines.insert(
        lines.end(),
        {"TransportClient=JUVC", "uv_Login_ID=" + account.UserID, "uv_Login_Password=" + account.UserPWD,
         "uv_Send_ID=" + account.TVTXID, "uv_Send_Qual=VL", "uv_Recv_ID=" + account.TVRXID, "uv_Recv_Qual=VL",
         "uv_CPAID=cpaid", "uv_Server_IP=" + account.ServerIP1, "uv_Server_Port=" + account.Port,
         "uv_JUvc_Base_Path=" + paths.PlugIn, "uv_Timeout=300", "uv_DeleteAfterSend=true"});
  lines.insert(lines.end(),
               {"SignType=PFX", "SignPwd=" + account.PfxPWD, "PfxFilePath=" + account.PfxFileName,
                "MappingTablePath=" + paths.CharacterMap, "TransXMLCharset=Y"});
  // Sending names the send folders and may overwrite a backup. Receiving keeps earlier backups and
  // asks for a time stamp in the file names.
  if (send)
    lines.insert(lines.end(),
                 {"SendSrcFormat=" + account.WhatMode, "SendTargetEncoding=UTF-8",
                  "SendSrcDir=" + paths.SendSrc, "SendTargetDir=" + paths.SendTarget,
                  "SendBakDir=" + paths.SendBak, "SendErrDir=" + paths.SendErr, "OverwriteBakFile=Y"});
  else
    lines.insert(lines.end(),
                 {"RecvTargetFormat=" + account.WhatMode, "RecvSrcDir=" + paths.RecvSrc,
                  "RecvTargetDir=" + paths.RecvTarget, "RecvBakDir=" + paths.RecvBak,
                  "RecvErrDir=" + paths.RecvErr, "OverwriteBakFile=N", "AddTimeStampToFileName=Y"});
  lines.push_back("LogPath=" + paths.RunLog);
  return lines;
}

// The receiving configuration for accounts whose Interactive is not "C". It has no transport,
// login or signature lines, so it carries no password, and its format is XML whatever the account
// says.
std::vector<std::string> PlugInReceiveConfigLines(const PlugInPaths& paths) {
  return {"TransType=R",
          "InteractiveType=D",
          "MappingTablePath=" + paths.CharacterMap,
          "RecvTargetFormat=XML",
          "TransXMLCharset=Y",
          "RecvSrcDir=" + paths.RecvSrc,
          "RecvTargetDir=" + paths.RecvTarget,
          "RecvBakDir=" + paths.RecvBak,
          "RecvErrDir=" + paths.RecvErr,
          "OverwriteBakFile=Y",
          "AddTimeStampToFileName=Y",
          "LogPath=" + paths.RunLog};
}

std::string PlugInConfigText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::string line : lines) {
    // Every backslash is doubled, in the values of all keys alike: a\b is written as a\\b.
    ReplaceAll(line, "\\", "\\\\", false);
    text += line + "\r\n";
  }
  return text;
}

// Cuts the value of each secret key and keeps the key: "SignPwd=abc" becomes "SignPwd=". A key is
// recognised only at the start of its line. A new configuration key with a secret value must be
// added to kSecretKeys, or its value would stay in the kept copies.
std::string BlankConfigSecrets(const std::string& text) {
  std::string blanked;
  for (const std::string& line : SplitTextLines(text)) {
    std::string kept = line;
    for (const char* key : kSecretKeys)
      if (line.rfind(key, 0) == 0) kept = key;
    blanked += kept + "\r\n";
  }
  return blanked;
}

std::string PlugInVanNumber(const DXAccount& account) {
  return account.VAN == "TV" ? "1" : account.VAN == "UV" ? "2" : "";
}

// Success means that the program started and a run log exists afterwards; it says nothing about
// what the log reports. The callers read the verdict from the log themselves.
bool RunPlugIn(const std::vector<std::string>& configLines, const PlugInPaths& paths, const std::string& mode,
               std::string& error) {
  error.clear();
  std::error_code ignored;
  // The log's presence is the sign of success below, so one left from an earlier run would make a
  // failed start look like a good one.
  fs::remove(ToFsPath(paths.RunLog), ignored);
  // A TradeVan run writes its client log afresh.
  for (const std::string& line : configLines)
    if (line.rfind("tv_LogFile=", 0) == 0) fs::remove(ToFsPath(paths.TradeVanLog), ignored);
  if (paths.PlugIn.empty() || !FolderExists(paths.PlugIn)) {
    error = "Plug-In 資料夾不存在 !\r\n"_b5 + paths.PlugIn;
    return false;
  }
  const std::string config = PrivateRunFolder() + "usercfg.picfg";
  const std::string configText = PlugInConfigText(configLines);
  if (!WriteOwnerOnlyFileAtomically(config, configText).Ok) {
    error = "無法寫入 "_b5 + config;
    return false;
  }
  std::string handler = Trim(ReadSystemINI("System", "PlugInHandler"));
  if (handler.empty()) handler = "PlugInHandler.bat";
  // In mode "L" the working folder is the plug-in's Tool folder, while the handler itself is still
  // taken from the plug-in folder.
  const std::string folder = mode == "L" ? paths.PlugIn + "Tool/" : paths.PlugIn;
  const ProcessResult run = RunProgram(paths.PlugIn + handler, {config}, true, false, folder);
  if (run.Started && LocalFileExists(paths.RunLog)) {
    // The configuration holds the passwords: it lives only for the run.
    fs::remove(ToFsPath(config), ignored);
    return true;
  }
  // The configuration stays for the run by hand, but without its passwords:
  // the user types them in before that run.
  if (!WriteOwnerOnlyFileAtomically(config, BlankConfigSecrets(configText)).Ok)
    fs::remove(ToFsPath(config), ignored);
  // Written after the configuration has lost its passwords, as the script only points to that file
  // and holds none of its values.
  WriteManualRunScript(folder, paths.PlugIn + handler, config);
  const char* what = mode == "L"   ? "檢查 XML 格式時呼叫 Plug-IN 沒有成功 !"
                     : mode == "R" ? "接收時呼叫 Plug-IN 沒有成功 !"
                     : mode == "S" ? "傳送時呼叫 Plug-IN 沒有成功 !"
                                   : "呼叫 Plug-IN 沒有成功 !";
  // The texts are UTF-8 literals chosen at run time, so they are recoded here and not by the
  // literal suffix.
  error = Utf8ToBig5(what);
  if (!run.Error.empty()) error += "\r\n" + run.Error;
  // Only adds a hint to the error text; a missing Java does not by itself decide that the run
  // failed.
  if (FindProgramOnPath("java").empty()) error += "\r\n\r\n" + "請檢查是否有安裝 Java !"_b5;
  return false;
}

// Trims one segment, puts Chinese wording for known phrases when asked, and strips the validator's
// codes. Empty text comes back empty, which callers take as a segment to leave out.
std::string TranslateSchemaError(std::string segment, bool translate) {
  segment = Trim(segment);
  if (segment.empty()) return {};
  if (translate) {
    // The order counts where one phrase contains another: "'' is not a valid value for" has to
    // come before "is not a valid value for", or the shorter one would match first and leave the
    // two quotes standing.
    static const std::pair<const char*, const char*> kWords[] = {
        {"Invalid content was found starting with element ", "發現一個錯誤的元素 "},
        {"The content of element ", "這個元素的內容 "},
        {" is not complete.", " 不完整。"},
        {"The value '' of element", "內容是空的"},
        {" is not valid.", " 不正確。"},
        {"'' is not a valid value for", "空白的內容不適用在以下的型態"},
        {"is not a valid value for", "的內容不適用在以下的型態"},
        {"validate fail", "檢查 XML 時發現錯誤"},
        {"file: ", "檔案："},
        {"msgType: ", "訊息類別："},
        {"reason: ", "原因："},
        {"with length =", "長度為"},
        {"is not facet-valid with respect to maxLength", "不是有效的長度，最大應為"},
        {"is not facet-valid with respect to length", "不是有效的長度，必須為"},
        {"must have no element [children], and the value must be valid", "的內容必須正確"},
        {"for type 'null'", ""},
        {"Value '", "內容 '"},
        {"Element '", "元素 '"},
        {"Invalid password", "密碼錯誤"},
        {"is not facet-valid with respect to pattern", "不符合下列字元格式的定義"}};
    // Only the first phrase of the table is replaced once; all the others are replaced wherever
    // they occur.
    bool first = true;
    for (const auto& [from, to] : kWords) {
      ReplaceAll(segment, from, Utf8ToBig5(to), first);
      first = false;
    }
  }
  // The validator's codes ("cvc-complex-type.2.4.a: ") go, translated or not.
  for (;;) {
    // A code is cut from "cvc" through the first ": " when it stands before it: "cvc-x: a cvc-y:
    // b" becomes "a cvc-y: b" and then "a b".
    const std::size_t cvc = segment.find("cvc"), colon = segment.find(": ");
    if (cvc == std::string::npos || colon == std::string::npos || cvc >= colon) break;
    segment.erase(cvc, colon + 2 - cvc);
  }
  return segment;
}

// Cuts each log line at its numbered markers: "fail(1.A(2.B" gives "fail", "(1.A" and "(2.B".
// Empty segments are dropped and a translated one may be cut further, so positions in the result
// are not line numbers of the log.
std::vector<std::string> WordPlugInLog(const std::vector<std::string>& utf8Lines, bool translate) {
  std::vector<std::string> worded;
  for (const std::string& utf8 : utf8Lines) {
    std::string rest = Utf8ToBig5(utf8);
    std::string marker;
    // The count starts at 1 for every line and stops at the first number not found, so a "(3."
    // without a "(2." before it is not cut.
    for (int n = 1;; ++n) {
      const std::string next = "(" + std::to_string(n) + ".";
      const std::size_t at = rest.find(next);
      if (at == std::string::npos) break;
      WordPiece(rest.substr(0, at), marker, translate, worded);
      rest = rest.substr(at);
      marker = next;
    }
    WordPiece(rest, marker, translate, worded);
  }
  return worded;
}

// Reads the log from the top and stops at the first thing that settles it: an error code, which
// makes the run failed, or the end mark ^I0010. When neither comes, the verdict has no end mark,
// and SendXMLByPlugIn then offers to wait.
SendVerdict ReadSendVerdict(const std::vector<std::string>& worded, const std::string& van) {
  SendVerdict verdict;
  for (std::size_t i = 0; i < worded.size(); ++i) {
    const std::string& line = worded[i];
    // The file name is taken as the text behind the line's last space, or the whole line when it
    // has none. The first such line wins, and it is read before the error test because that test
    // ends the loop.
    if (van == "UV" && verdict.PackedFile.empty() && LogHolds(line, ".packed"))
      verdict.PackedFile =
          line.substr(line.find_last_of(' ') == std::string::npos ? 0 : line.find_last_of(' ') + 1);
    if (LogHolds(line, "^E0")) {
      verdict.Failed = true;
      verdict.E0005 = LogHolds(line, "^E0005");
      verdict.E0018 = LogHolds(line, "^E0018");
      verdict.ErrorLines.push_back("    資料傳送失敗"_b5);
      // From the error line on, everything but the ^I0 lines is shown to the user, and mentions of
      // the clients' own logs are noted so that these can be added to the evidence.
      for (std::size_t j = i; j < worded.size(); ++j) {
        if (LogHolds(worded[j], "^I0")) continue;
        verdict.TymcommLog = verdict.TymcommLog || LogHolds(worded[j], "tymcomm's log");
        verdict.JuvcLog = verdict.JuvcLog || LogHolds(worded[j], "JUVC's log");
        std::vector<std::string> pieces;
        WrapTextBig5(worded[j], 160, pieces, true, false, true);
        for (const std::string& piece : pieces) verdict.ErrorLines.push_back("    " + piece);
      }
      break;
    }
    // Segments without a caret carry no code and cannot change the verdict.
    if (!LogHolds(line, "^")) continue;
    verdict.Processed = verdict.Processed || LogHolds(line, "^I0014");
    verdict.NotSentOut = verdict.NotSentOut || LogHolds(line, "^I0022");
    // What follows the end mark is not read, so the state gathered up to here is final.
    if (LogHolds(line, "^I0010")) {
      verdict.EndMark = true;
      break;
    }
  }
  return verdict;
}

// Looks for a cause only when the log gave no result of its own. Setting Failed also keeps the
// user from being asked to wait. As ReadSendVerdict returns a new verdict each time, this has to
// be called again after every reading.
void CheckTradeVanSsl(SendVerdict& verdict, const std::string& van, const std::string& handlerText) {
  if (van != "TV" || verdict.EndMark || verdict.NotSentOut || verdict.Failed) return;
  for (const std::string& line : SplitTextLines(handlerText))
    if (LogHolds(line, "java") && LogHolds(line, "-DSSL=Y")) {
      verdict.Failed = true;
      verdict.ErrorLines.push_back("    傳輸至關貿時 PlugInHandler.bat 內的 -DSSL 為 Y !"_b5);
      return;
    }
}

ReceiveVerdict ReadReceiveVerdict(const std::vector<std::string>& worded, const std::string& tradeVanLog) {
  ReceiveVerdict verdict;
  for (std::size_t i = 0; i < worded.size(); ++i) {
    if (!LogHolds(worded[i], "^E0")) continue;
    // Having nothing to fetch shows up as an error in the run log; the client's own log tells it
    // apart, and the verdict is then returned unchanged. Only the first error line is tested in
    // this way.
    if (LogHolds(worded[i], "recv file by tymcomm+J fail!") && LogHolds(tradeVanLog, "recv() : No Data"))
      return verdict;
    verdict.Good = false;
    for (std::size_t j = i; j < worded.size(); ++j) {
      // The error's text runs up to the next information line. The error line itself is exempt
      // from this test, so at least that one is reported.
      if (j > i && LogHolds(worded[j], "^I")) break;
      verdict.TymcommLog = verdict.TymcommLog || LogHolds(worded[j], "tymcomm's log");
      verdict.JuvcLog = verdict.JuvcLog || LogHolds(worded[j], "JUVC's log");
      WrapTextBig5(worded[j], 60, verdict.ErrorLines, true, false, true);
    }
    return verdict;
  }
  return verdict;
}

std::string PlugInOwnLog(const PlugInPaths& paths) { return paths.PlugIn + "log/PlugIn.log"; }

// The name carries today's date at the moment of the call, not the date of the run.
std::string JuvcDailyLog(const PlugInPaths& paths) {
  return paths.PlugIn + "log/" + Stamp("yyyymmdd") + ".log";
}

// Keeps the client's log beyond the run, since the next run of this kind deletes it. Other
// transports, and runs that left no such log, change nothing.
void AppendTradeVanDailyLog(const std::string& van, const PlugInPaths& paths) {
  std::string client;
  if (van != "TV" || !ReadWholeFile(paths.TradeVanLog, client)) return;
  const std::string daily = paths.PlugIn + "log/tvLogFile-" + Stamp("yyyymmdd") + ".log";
  std::string kept;
  std::string text;
  // What the day's file already holds comes first, then a row of 100 hyphens, then the new log.
  // The file is rewritten as a whole, so a failed write does not leave half a log.
  if (ReadWholeFile(daily, kept)) {
    for (const std::string& line : SplitTextLines(kept)) text += line + "\r\n";
    text += std::string(100, '-') + "\r\n";
  }
  for (const std::string& line : SplitTextLines(client)) text += line + "\r\n";
  std::error_code ignored;
  fs::create_directories(ToFsPath(paths.PlugIn + "log/"), ignored);
  WriteFileAtomically(daily, text);
}

// Writes the closing lines and answers whether the message counts as sent. hasMessageFile only
// changes the wording, from a packet to a single record.
bool SendResultLines(const SendVerdict& verdict, const std::string& kind, bool hasMessageFile,
                     const std::vector<std::string>& worded, std::vector<std::string>& lines) {
  const std::string separator = "    " + std::string(57, '-');
  // A log without ^I0014 means that no message was taken, which is a failure even without an error
  // code. Processed with the end mark counts as sent, processed with ^I0022 does not, and
  // processed with neither goes on to the doubtful case below.
  const bool failed = verdict.Failed || !verdict.Processed;
  if (failed || verdict.EndMark || verdict.NotSentOut) {
    const std::string unit = hasMessageFile ? "一筆資料"_b5 : "一個封包"_b5;
    const bool sent = !failed && !verdict.NotSentOut;
    lines.push_back(sent ? "    成功地傳送"_b5 + unit + "..." + kind
                         : "    資料傳送失敗...沒有傳出 "_b5 + kind);
    lines.push_back(separator);
    return sent;
  }
  // No end mark and the user stopped waiting: the plug-in took the message
  // and may still be sending it. It counts as sent, with the log shown and
  // the user asked to look it up at the single window.
  lines.push_back("    資料傳送失敗"_b5);
  for (const std::string& line : worded) lines.push_back("    " + line);
  if (worded.empty()) lines.push_back("    VYRPlugIn.log 沒有內容 !"_b5);
  lines.push_back(separator);
  lines.push_back("    傳送 "_b5 + kind + " 可能失敗(偵測不到結束符號)"_b5);
  lines.push_back("    請至單一窗口網站查詢是否收到此筆資料，"_b5);
  lines.push_back("    如果確定沒有收到，請再傳一次。"_b5);
  lines.push_back(separator);
  return true;
}

// Stores log lines of the form time^type^code^note and returns how many rows were added. Lines
// that do not begin with a date and time are skipped. Each call adds new rows, so storing the same
// log twice would store its lines twice.
int WriteDXLogLines(const std::vector<std::string>& lines, const std::string& boxNo,
                    const std::string& broker, const std::string& declNo, const std::string& xmlType) {
  int added = 0;
  for (const std::string& line : lines) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // At most four parts are taken, and a line with fewer repeats its last one: "T^I" gives T, I,
    // I, I. Every line therefore has a type, a code and a note to store.
    while (parts.size() < 4) {
      const std::size_t caret = line.find('^', at);
      parts.push_back(line.substr(at, caret == std::string::npos ? std::string::npos : caret - at));
      if (caret == std::string::npos) break;
      at = caret + 1;
    }
    while (parts.size() < 4) parts.push_back(parts.back());
    TDateTime date = 0, time = 0;
    // The first eight characters are the date and the rest the time, so at least nine are needed.
    if (parts[0].size() < 9 || !ParseDateText(parts[0].substr(0, 8), date) ||
        !ParseTimeText(parts[0].substr(8), time))
      continue;
    try {
      Query used;
      // Many lines can share a date and time, so SEQ tells them apart; each new row gets one more
      // than the highest number stored for that moment.
      used.SetSQL("Select Max(`SEQ`) From `DXLog` Where `CDate` = :CDate And `CTime` = :CTime");
      used.ParamByName("CDate").SetAsDateTime(date);
      used.ParamByName("CTime").SetAsDateTime(time);
      used.Open();
      const int seq = static_cast<int>(used.Fields(0).AsInteger()) + 1;
      // At most 500 rows are kept for one moment; further lines with the same time are passed over
      // and not counted.
      if (seq > 500) continue;
      Query insert;
      insert.SetSQL(
          "Insert Into `DXLog` (`CDate`, `CTime`, `SEQ`, `Type`, `BoxNo`, `Broker`, `DeclNo`, `XMLType`, "
          "`Code`, `Note`) Values (:CDate, :CTime, :SEQ, :Type, :BoxNo, :Broker, :DeclNo, :XMLType, :Code, "
          ":Note)");
      insert.ParamByName("CDate").SetAsDateTime(date);
      insert.ParamByName("CTime").SetAsDateTime(time);
      insert.ParamByName("SEQ").SetAsInteger(seq);
      insert.ParamByName("Type").SetAsString(Trim(parts[1]));
      insert.ParamByName("BoxNo").SetAsString(boxNo);
      insert.ParamByName("Broker").SetAsString(broker);
      insert.ParamByName("DeclNo").SetAsString(declNo);
      insert.ParamByName("XMLType").SetAsString(xmlType);
      insert.ParamByName("Code").SetAsString(Trim(parts[2]));
      insert.ParamByName("Note").SetAsString(Trim(parts[3]));
      insert.ExecSQL();
      ++added;
    } catch (const DbError&) {
      // A line that cannot be stored is passed over.
    }
  }
  return added;
}

// Adds the certificate's lines to the report and answers whether sending may go on. A date that is
// empty or cannot be read does not stop the message; only a known date in the past does.
bool CertificateLines(const std::string& code, const std::string& dueDate, std::vector<std::string>& lines) {
  const std::string separator = "    " + std::string(57, '-');
  TDateTime due = 0;
  const bool dated = ParseDateText(Trim(dueDate), due);
  lines.push_back("    憑證代碼："_b5 + (code.empty() ? "(空白)"_b5 : code));
  lines.push_back("    有效日期："_b5 + (dated ? FormatDateTimeGeneral("yyyy/mm/dd", due) : "(空白)"_b5));
  lines.push_back(separator);
  if (!dated) return true;
  const std::string word = CertificateDueWarning(due);
  if (!word.empty()) {
    // The gaps make the five rows of the frame equally long for a word of ten columns: 4 x 10, 10
    // + 20 + 10 and 10 + 5 + 10 + 5 + 10 are all 40.
    const std::string gap(20, ' '), short_(5, ' ');
    for (const std::string& line :
         {word + word + word + word, word + gap + word, word + short_ + word + short_ + word,
          word + gap + word, word + word + word + word})
      lines.push_back("    " + line);
    lines.push_back(separator);
  }
  // The due date itself is still a valid day.
  return due >= Today();
}

std::string ProgramAndPlugInVersionLine() {
  return "VYREDI2 的程式版本："_b5 + std::string(kProgramBuildDateTime).substr(0, 10) + "  " +
         "PlugIn 版本："_b5 + PlugInVersion();
}

namespace {

// The folders of a run. The plug-in maps the rare characters by the map the
// configuration names, so the map is written afresh from DXBigMap for the
// account's format before every run.
PlugInPaths RunPathsFor(const DXAccount& account) {
  PlugInPaths paths = CurrentPlugInPaths();
  const std::string map = MapRareCharacters(account.WhatMode);
  // When no new map comes back, the one set in Global stays in the configuration.
  if (!map.empty()) paths.CharacterMap = map;
  return paths;
}

// With EDIPreviewXML on, the user sees the message file before it goes and
// it goes only when confirmed there.
bool PreviewBeforeSend(const std::string& messageFile) {
  if (!DXSenderOptionOn("EDIPreviewXML")) return true;
  XmlViewRequest request;
  request.File = messageFile;
  return ShowXMLFile(request);
}

}  // namespace

// Takes a prepared message through the whole sending run and fills lines with the report. True
// means that the message counts as sent, which includes a doubtful run and one the user chose to
// accept; false covers refusals, failed starts and failed runs alike.
bool SendXMLByPlugIn(const std::string& accountCode, const std::string& kind, const std::string& messageFile,
                     const std::string& certificateCode, const std::string& certificateDueDate,
                     std::vector<std::string>& lines, const DXLogKeys& logKeys) {
  const std::string separator = "    " + std::string(57, '-');
  // An expired certificate, or a user who does not send now, leaves the
  // message file only.
  const bool goesOn = CertificateLines(certificateCode, certificateDueDate, lines) &&
                      ShowMessageBox("已產生 XML 檔，要立即傳送嗎 ?"_b5 + "\r\n\r\n\r\n\r\n" +
                                         "不希望再出現此詢問視窗，請勾選以下的選項："_b5 + "\r\n" +
                                         "[設定預設選擇] 畫面的 [系統參數] 頁之"_b5 + "\r\n" +
                                         "[資料轉成 XML 檔後立即傳送] 勾選項。"_b5,
                                     mtInformation, mbYes | mbNo) == mrYes &&
                      PreviewBeforeSend(messageFile);
  // The questions above are asked in order and the first no ends them, so with an expired
  // certificate the user is asked nothing and sees no preview.
  if (!goesOn) {
    lines.push_back("    只產生 "_b5 + kind + " XML 檔(沒有傳送)。"_b5);
    lines.push_back(separator);
    return false;
  }
  DXAccount account;
  std::string error;
  if (!ReadDXFTPIDAccount(accountCode, "T", account, error)) {
    lines.push_back(error);
    return false;
  }
  // The same paths serve the configuration and the reading of the logs, so the files looked at
  // later are the ones the plug-in was told to write.
  const PlugInPaths paths = RunPathsFor(account);
  const std::vector<std::string> config = PlugInConfigLines(account, "S", paths);
  // The time is taken before the run and put into the report only after it, in one line with the
  // end time.
  const std::string start =
      (account.VAN == "TV" ? "    開始傳至關貿..."_b5 : "    開始傳至汎宇..."_b5) + Stamp("hh:nn:ss");
  if (!RunPlugIn(config, paths, "S", error)) {
    lines.push_back("    " + error);
    lines.push_back("    只產生 "_b5 + kind + " XML 檔(沒有傳送)。"_b5);
    lines.push_back(separator);
    return false;
  }
  lines.push_back(start + " 結束時間..."_b5 + Stamp("hh:nn:ss"));
  lines.push_back(separator);
  std::string log;
  // An unreadable log is taken as an empty one: it has no end mark, so the run is treated as
  // unfinished below.
  ReadWholeFile(paths.RunLog, log);
  std::vector<std::string> logLines = SplitTextLines(log);
  // The box number of the message goes before the account's, which is used when the keys hold
  // none.
  if (IsNoKeyOn(ReadSystemINI("System", "ProcessDXLogTable")))
    WriteDXLogLines(logLines, logKeys.BoxNo.empty() ? account.BoxNo : logKeys.BoxNo, logKeys.Broker,
                    logKeys.DeclNo, kind);
  const bool translate = DXSenderOptionOn("TranslateToChinese");
  std::vector<std::string> worded = WordPlugInLog(logLines, translate);
  AppendTradeVanDailyLog(account.VAN, paths);
  SendVerdict verdict = ReadSendVerdict(worded, account.VAN);
  std::string handlerText;
  ReadWholeFile(paths.PlugIn + "PlugInHandler.bat", handlerText);
  CheckTradeVanSsl(verdict, account.VAN, handlerText);
  // Without an end mark the plug-in may still be at work on a large file or
  // a slow line: the user may wait three minutes more, the run log read
  // again every three seconds, as often as he likes.
  while (!verdict.Failed && !verdict.EndMark && !verdict.NotSentOut &&
         ShowMessageBox("傳送 "_b5 + kind + " 可能失敗(沒有結束符號)"_b5 + "\r\n" +
                            "也有可能是資料太大或網路緩慢，"_b5 + "\r\n" +
                            "如果您的檔案較大，建議您再等三分鐘。"_b5 + "\r\n\r\n" +
                            "按 [是] 鈕，再等三分鐘。"_b5 + "\r\n" + "按 [否] 鈕，結束偵測動作。"_b5,
                        mtConfirmation, mbYes | mbNo) == mrYes) {
    // The three minutes count from the user's answer, so each yes gives a full new period.
    const TDateTime asked = Now();
    do {
      // The wait comes first, so every yes leads to at least one new reading of the log. Times are
      // counted in days, which makes 180.0 / 86400.0 the 180 seconds.
      CurrentClock().Wait(std::chrono::seconds(3));
      // Cleared so that a failed reading does not judge the text of the previous one again.
      log.clear();
      ReadWholeFile(paths.RunLog, log);
      worded = WordPlugInLog(SplitTextLines(log), translate);
      verdict = ReadSendVerdict(worded, account.VAN);
    } while (!verdict.EndMark && Now() - asked < 180.0 / 86400.0);
    CheckTradeVanSsl(verdict, account.VAN, handlerText);
  }
  // Added after the waiting, so the report holds only the errors of the last verdict and not those
  // of every reading.
  lines.insert(lines.end(), verdict.ErrorLines.begin(), verdict.ErrorLines.end());
  // Evidence of a failure and the packets left unsent go into a dated folder.
  const std::string errorFolder = EvidenceFolder(paths.SendErr, "SendErr/");
  int copied = 0;
  if (verdict.TymcommLog && CopyInto(paths.TradeVanLog, errorFolder, copied))
    lines.push_back("    tymcomm 的 log 檔為 "_b5 + paths.TradeVanLog);
  if (verdict.JuvcLog && CopyInto(JuvcDailyLog(paths), errorFolder, copied))
    lines.push_back("    JUVC 的 log 檔為 "_b5 + JuvcDailyLog(paths));
  if (verdict.Failed) {
    lines.push_back("    " + ProgramAndPlugInVersionLine());
    for (const auto& [file, note] : {std::pair{messageFile, "    原始的 XML 檔 "},
                                     std::pair{PlugInOwnLog(paths), "    錯誤原因也可參考 "},
                                     std::pair{paths.RunLog, "    錯誤原因也可參考 "}})
      if (CopyInto(file, errorFolder, copied)) lines.push_back(Utf8ToBig5(note) + file);
    // The configuration goes as evidence without its passwords.
    std::error_code made;
    // None of the copies above need have succeeded, so the folder may not exist yet.
    fs::create_directories(ToFsPath(errorFolder), made);
    // Built again from the lines, since RunPlugIn removed its own file after the successful start.
    if (WriteFileAtomically(errorFolder + "usercfg.picfg", BlankConfigSecrets(PlugInConfigText(config))).Ok) {
      ++copied;
      lines.push_back("    相關檔案可以參考 "_b5 + errorFolder + "usercfg.picfg");
    }
    // For E0018 the character map used in this run is kept as well.
    if (verdict.E0018 && CopyInto(paths.CharacterMap, errorFolder, copied))
      lines.push_back("    自訂字集對應表可以參考 "_b5 + paths.CharacterMap);
    // The packed file the log names is looked for in the plug-in's own
    // folder of packed copies only.
    std::string packed = verdict.PackedFile;
    std::erase(packed, '^');
    std::size_t nameStart = 0;
    // The walk goes character by character because the second byte of a Big5 character can equal a
    // backslash, as in 功 (A5 5C). Byte by byte, such a name would be cut in the middle.
    for (std::size_t i = 0; i < packed.size(); i += Big5CharSize(packed, i))
      if (packed[i] == '/' || packed[i] == '\\') nameStart = i + 1;
    packed = Trim(packed.substr(nameStart));
    // With the folder part gone, "." and ".." are refused too, so the name can only mean an entry
    // of backup/orgOut.
    if (account.VAN == "UV" && !packed.empty() && packed != "." && packed != ".." &&
        CopyInto(paths.PlugIn + "backup/orgOut/" + packed, errorFolder, copied))
      lines.push_back("    未傳送成功的封包為 "_b5 + packed);
  } else if (!verdict.Processed) {
    lines.push_back("    PlugIn 沒有處理任何訊息，目前 PlugIn 版本為 "_b5 + PlugInVersion());
    lines.push_back("    您要傳送的訊息可能不在此版本的處理範圍內。"_b5);
  }
  // A run that processed no message failed as well.
  const bool failed = verdict.Failed || !verdict.Processed;
  std::error_code listing;
  // The names are collected first because the loop below deletes files, and changing a folder
  // while listing it can disturb the listing.
  std::vector<fs::path> unsent;
  if (!paths.SendTarget.empty())
    for (const auto& entry : fs::directory_iterator(ToFsPath(paths.SendTarget), listing))
      if (entry.is_regular_file(listing)) unsent.push_back(entry.path());
  for (const fs::path& packet : unsent) {
    // A packet leaves the send target only after its copy succeeded; otherwise it stays where it
    // is. This happens after good runs too, but only a failed run names the packets in the report.
    if (!CopyInto(FromFsPath(packet), errorFolder, copied)) continue;
    std::error_code removed;
    fs::remove(packet, removed);
    if (failed) lines.push_back("    未傳送成功的封包為 "_b5 + FromFsPath(packet.filename()));
  }
  if (copied > 0)
    lines.push_back("    已拷貝上列 "_b5 + std::to_string(copied) + " 個檔案至 "_b5 + errorFolder);
  if (failed) lines.push_back(separator);
  // Comes after the evidence, so the report ends with the outcome.
  bool sent = SendResultLines(verdict, kind, !messageFile.empty(), worded, lines);
  // An input/output error may have come after the message went out: the
  // user may count it as sent.
  if (!sent && verdict.Failed && verdict.E0005 &&
      ShowMessageBox("傳送 "_b5 + kind + " 時產生 [E0005.發生 IO 相關錯誤] 的錯訊 !"_b5 + "\r\n\r\n" +
                         "按 [是] 鈕，當作正確傳送處理。"_b5 + "\r\n" + "按 [否] 鈕，當作錯誤傳送處理。"_b5,
                     mtConfirmation, mbYes | mbNo) == mrYes) {
    lines.push_back("    " + kind + " 沒有傳送成功，但使用者選擇視為成功。"_b5);
    lines.push_back(separator);
    sent = true;
  }
  return sent;
}

// Fetches the replies of one account. The report stays empty on success and otherwise explains the
// failure, whether it came from the account, the start or the plug-in's log.
bool ReceiveXMLByPlugIn(const std::string& accountCode, std::string& report) {
  report.clear();
  DXAccount account;
  if (!ReadDXFTPIDAccount(accountCode, "R", account, report)) return false;
  const PlugInPaths paths = RunPathsFor(account);
  // Only "C" connects with the account's own login; every other value uses the configuration
  // without transport lines.
  const std::vector<std::string> config =
      account.Interactive == "C" ? PlugInConfigLines(account, "R", paths) : PlugInReceiveConfigLines(paths);
  std::string error;
  if (!RunPlugIn(config, paths, "R", error)) {
    report = "帳號："_b5 + accountCode + "\r\n" + error;
    return false;
  }
  std::string log;
  ReadWholeFile(paths.RunLog, log);
  std::vector<std::string> logLines = SplitTextLines(log);
  // Replies belong to no message known here, so the keys are empty and the type is "Read".
  if (IsNoKeyOn(ReadSystemINI("System", "ProcessDXLogTable"))) WriteDXLogLines(logLines, {}, {}, {}, "Read");
  const std::vector<std::string> worded = WordPlugInLog(logLines, DXSenderOptionOn("TranslateToChinese"));
  std::string tradeVanLog;
  // Read for the verdict, which needs it to tell an empty mailbox from an error.
  ReadWholeFile(paths.TradeVanLog, tradeVanLog);
  AppendTradeVanDailyLog(account.VAN, paths);
  const ReceiveVerdict verdict = ReadReceiveVerdict(worded, tradeVanLog);
  if (verdict.Good) return true;
  report =
      "帳號："_b5 + accountCode + "\r\n" + ProgramAndPlugInVersionLine() + "\r\n" + "接收回訊時發生錯誤 !"_b5;
  for (const std::string& piece : verdict.ErrorLines) report += "\r\n" + piece;
  const std::string errorFolder = EvidenceFolder(paths.RecvErr, "RecvErr/");
  // Counts the evidence for the closing line, including the configuration written below without
  // CopyInto.
  int copied = 0;
  if (verdict.TymcommLog && CopyInto(paths.TradeVanLog, errorFolder, copied))
    report += "\r\n" + "tymcomm 的 log 檔為 "_b5 + paths.TradeVanLog;
  if (verdict.JuvcLog && CopyInto(JuvcDailyLog(paths), errorFolder, copied))
    report += "\r\n" + "JUVC 的 log 檔為 "_b5 + JuvcDailyLog(paths);
  for (const std::string& log : {PlugInOwnLog(paths), paths.RunLog})
    if (CopyInto(log, errorFolder, copied)) report += "\r\n" + "錯誤原因也可參考 "_b5 + log;
  std::error_code made;
  // As in sending, the folder may not exist yet when no file could be copied.
  fs::create_directories(ToFsPath(errorFolder), made);
  if (WriteFileAtomically(errorFolder + "usercfg.picfg", BlankConfigSecrets(PlugInConfigText(config))).Ok) {
    ++copied;
    report += "\r\n" + "相關檔案可以參考 "_b5 + errorFolder + "usercfg.picfg";
  }
  report += "\r\n" + "已拷貝上列 "_b5 + std::to_string(copied) + " 個檔案至 "_b5 + errorFolder;
  // A second copy of the report for those who set a folder for it. The milliseconds in its name
  // keep reports of the same second apart, and a failed write does not change the result.
  const std::string keep = Trim(ReadSystemINI("System", "RecvErrorLogPath"));
  if (!keep.empty())
    WriteFileAtomically(AddPathBackslash(keep) + "RecError" + Stamp("yyyymmddhhnnsszzz") + ".log", report);
  return false;
}

// Works through the accounts in the given order, and a failure does not stop the rest. Each code
// adds either to the returned count or one report, so both together equal the number of codes; a
// code listed twice is run twice.
int ReceiveRepliesByAccounts(const std::vector<std::string>& codes, std::vector<std::string>& reports,
                             const std::function<void(const std::string&)>& connecting) {
  int good = 0;
  for (const std::string& code : codes) {
    // The callback is optional and is called before the connection, so the user sees which account
    // is being waited for.
    if (connecting) connecting(LocalizeWording("連至單一窗口接收回訊 ("_b5) + code + ")");
    std::string report;
    if (ReceiveXMLByPlugIn(code, report))
      ++good;
    else
      reports.push_back(report);
  }
  return good;
}

}  // namespace vyr
