/*
 * Brings reply files into one reply folder, then scans that folder once for each reply kind and
 * passes the matching files to the kind's reader. FetchAndReadReplies drives the whole run: it
 * checks folder and tables, receives from the VAN and partners, scans, lists what is left over and
 * closes with a message. The folder itself is the work queue, so a file that could not be read
 * simply stays there for the next run. The XMLApp rows in Global.XMLWorkArea are shared state,
 * loaded for one kind at a time and cleared before the next kind is scanned.
 */
#include "edi/singlewindow/replies/TradeReplyFetch.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyFetch.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/TradeReplies.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<ReplyReceiveHooks>& HooksOf<ReplyReceiveHooks>() {
  // A local static is built at the first call, so hooks can be installed during static
  // initialisation of other units without depending on its order.
  static HookSet<ReplyReceiveHooks> hooks;
  return hooks;
}

namespace {

constexpr std::chrono::milliseconds kAccountPause{100};

// The dot is part of the result and only the last dot counts: "a.b.xml" gives ".XML", and a name
// without a dot gives an empty text.
std::string UpperExtension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : Big5UpperCase(name.substr(dot));
}

// An empty text means there is nothing to warn about. Each VAN other than "2" gets the TymComm
// wording, and code 8 is an error for "2" but silent for the others.
std::string ReceiveCodeText(const std::string& van, int code) {
  const bool uvc = van == "2";
  switch (code) {
    case 0:
    case 7:
    case 10: return {};
    case 2: return uvc ? "執行 JUVC 失敗 !" : "執行 TymComm 失敗 !";
    case 3: return uvc ? "VYR.INI 沒有定義 JUVC 的資料夾 !" : "TymComm 發生不明的錯誤 !";
    case 4: return uvc ? "登入 JUVC 失敗 !" : "登入 [關貿] 失敗 !";
    case 5: return uvc ? "JUVC 連線逾時 !" : "連線 [關貿] 逾時 !";
    case 6: return uvc ? "JUVC 找不到要傳送的檔案 !" : "找不到要傳送的檔案 !";
    case 8: return uvc ? "JUVC 發生不明的錯誤 !" : "";
    default: return uvc ? "JUVC 發生不明的錯誤 !" : "TymComm 發生不明的錯誤 !";
  }
}

}  // namespace

int ReceiveReplies(const std::string& source, const VanAccountLine& account, const std::string& replyFolder) {
  // An installed Receive hook takes over all sources, the two VANs included; the links below are
  // tried only without it.
  if (const auto& receive = HooksOf<ReplyReceiveHooks>().Installed().Receive)
    return receive(source, account, replyFolder);
  const VanLinkHooks& links = HooksOf<VanLinkHooks>().Installed();
  if (source == "1" && links.TradeVanLink) return links.TradeVanLink("R", {}, replyFolder, account);
  if (source == "2" && links.UvcHttps) return links.UvcHttps(false, {}, {}, replyFolder, account);
  // Reached by partner sources and by a VAN whose link is not installed.
  return kTransferFailed;
}

// The order matters: a file moved away by one kind's reader is no longer in the folder when the
// later kinds scan it.
const std::vector<std::string>& TradeReplyKinds() {
  static const std::vector<std::string> kinds = {"X901", "X102", "X202", "X2SP",  "X302",
                                                 "X402", "X502", "X602", "XS01",  "XS02",
                                                 "X802", "X902", "X903", "X901A", "X902A"};
  return kinds;
}

// The names are collected before the caller touches a file, so callers may rename or move files
// while they walk the list.
std::vector<std::string> ReplyFolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code form, a folder that cannot be opened gives an iterator equal to the end,
  // hence an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    std::error_code kindError;
    if (entry.is_directory(kindError)) continue;
    names.push_back(FromFsPath(entry.path().filename()));
  }
  // Directory order is unspecified; sorting makes the reading order and the running numbers of
  // renamed files repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsPdfReplyName(const std::string& name) { return UpperExtension(name) == ".PDF"; }

std::vector<std::pair<std::string, std::string>> ReadReplyRootTags(const std::string& database) {
  std::vector<std::pair<std::string, std::string>> roots;
  Table rows("XMLApp", database);
  rows.SetSqlFilter("`SEQ` = 0");
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next())
    roots.emplace_back(Trim(rows.FieldByName("Mode").AsString()),
                       Trim(rows.FieldByName("Level1").AsString()));
  return roots;
}

std::string RootSearchText(const std::vector<std::pair<std::string, std::string>>& roots,
                           const std::string& kind) {
  // Rows are compared by the kind's XMLApp mode, not by the kind itself. The search text has no
  // closing ">", so a root element carrying attributes is still found.
  const std::string mode = XMLAppMode(kind);
  for (const auto& [rootMode, root] : roots)
    if (rootMode == mode && !root.empty()) return "<" + root;
  return {};
}

// Keeps one bad file from ending the scan. Both an exception and a Broken outcome fill fault,
// which later decides whether the user is told and with which icon.
bool ReadReplyFileIsolated(const ReplyScan& scan, const std::string& name,
                           const std::function<ReplyReadResult()>& read, ReplyFetchResult& result) {
  ReplyReadResult outcome;
  std::string fault;
  try {
    outcome = read();
    if (outcome.Broken) fault = outcome.Error;
  } catch (const std::exception& error) {
    // The exception may have left write-back mode on; clearing it keeps the mode from carrying
    // over to the next file.
    Global.ReplyWriteBackMode = false;
    fault = Utf8ToBig5(error.what());
    outcome.Error = fault;
  }
  if (outcome.Read) {
    // A file can be read and still bring an error text. It is shown as a warning, but the file
    // counts as read and is not listed in Failed.
    if (!outcome.Error.empty()) ShowMessageBox(outcome.Error, mtWarning, mbOK);
    return true;
  }
  // The file stays where it is and the next fetch tries it again: a fault of
  // the database may have passed by then. A fault is always named.
  result.Failed.push_back(name);
  // Without a sender, a plain refusal with no fault stays silent unless the scan has
  // ReportEveryFailure; the same refusal after a button press shows an information box.
  if (scan.BySender || scan.ReportEveryFailure || !fault.empty()) {
    std::string text = "讀取 ["_b5 + name + "] 沒有成功 !"_b5;
    if (!outcome.Error.empty()) text += "\r\n" + outcome.Error;
    ShowMessageBox(text, fault.empty() ? mtInformation : mtWarning, mbOK);
  }
  return false;
}

// Name tests come before IsReplyFileOfKind because that one may have to load the whole file.
int ReadReplyFilesOfKind(const std::string& kind, const std::string& searchText, const ReplyScan& scan,
                         ReplyFetchResult& result) {
  int count = 0;
  bool loaded = false;
  for (const std::string& name : ReplyFolderFiles(scan.Folder)) {
    // Halvar stamps the time onto the extension of its replies (".xml" and the time).
    const bool stampedHalvar = kind == "XS02" && IsStampedHalvarName(name);
    // A stamped name has more than ".XML" after its last dot, so the extension test alone would
    // drop it.
    if (scan.XmlOnly && UpperExtension(name) != ".XML" && !stampedHalvar) continue;
    if (IsPdfReplyName(name)) continue;
    const std::string file = scan.Folder + name;
    if (!IsReplyFileOfKind(kind, searchText, file)) continue;
    // The field map is the program's own, also while replies go to a remote log.
    if (!loaded) LoadXMLAppRows("", kind);
    loaded = true;
    // Preparing the lines happens inside the callback too, so an exception there is caught by
    // ReadReplyFileIsolated like one from the reader.
    auto read = [&] {
      TradeReply reply;
      reply.Kind = kind;
      if (!PrepareReplyLines(file, reply)) return ReplyReadResult{};
      ReplyReading reading;
      reading.Database = scan.Database;
      reading.WriteBack = scan.WriteBack;
      reading.FilingTarget = scan.FilingTarget;
      return ReadTradeReply(kind, reading, file, reply);
    };
    if (ReadReplyFileIsolated(scan, name, read, result)) ++count;
  }
  if (loaded) Global.XMLWorkArea.clear();
  // The policy documents are attached once their replies are stored.
  if (kind == "XS02") {
    // This runs even when no XS02 file was found in this scan, so a document that arrives after
    // its reply can still be paired. What is paired is added to the number read.
    ReplyReading documents;
    documents.Database = scan.Database;
    documents.FilingTarget = scan.FilingTarget;
    count += PairPolicyDocuments(documents, scan.Folder);
  }
  return count;
}

std::string VanReceiveWarning(const std::string& van, int code) {
  const std::string text = ReceiveCodeText(van, code);
  // The texts of ReceiveCodeText are plain UTF-8 literals, unlike the _b5 ones elsewhere, and must
  // be converted before they are localised.
  return text.empty() ? text : LocalizeWording(Utf8ToBig5(text));
}

int ReceiveThroughAccounts(const std::string& source, const std::vector<VanAccountLine>& accounts,
                           const std::string& replyFolder) {
  // An empty account list returns 0, the same as success, so a caller that acts on the code has to
  // test the list first.
  int code = 0;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    code = ReceiveReplies(source, accounts[i], replyFolder);
    if (code != 0) break;
    // The pause falls between accounts only: three accounts give two pauses.
    if (i + 1 < accounts.size()) CurrentClock().Wait(kAccountPause);
  }
  return code;
}

void RenameVANReplyFiles(const std::string& replyFolder) {
  int number = 0;
  for (const std::string& name : ReplyFolderFiles(replyFolder)) {
    // Files already named .XML are passed over, so a later fetch does not rename them a second
    // time.
    if (!MatchesFileMask(name, "BX*") || UpperExtension(name) == ".XML") continue;
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    ++number;
    std::string serial = std::to_string(number);
    // Pads to three digits: 7 becomes "007", while 1000 stays as it is. The size test keeps the
    // unsigned subtraction from wrapping. The serial separates files such as BX1.A and BX1.B,
    // whose stems and times may be equal.
    serial.insert(0, serial.size() < 3 ? 3 - serial.size() : 0, '0');
    const std::string target =
        stem + "_" + FormatDateTimeGeneral("yyyymmddhhnnss", Now()) + "_" + serial + ".XML";
    // A failed rename is passed over and the file keeps its old name.
    std::error_code error;
    std::filesystem::rename(ToFsPath(replyFolder + name), ToFsPath(replyFolder + target), error);
  }
}

void CopyInsuranceReplies(const std::string& insuranceFolder, const std::string& replyFolder) {
  if (Trim(insuranceFolder).empty()) {
    ShowMessageBox(LocalizeWording("沒有設定電子要保書回訊資料夾 !"_b5) + "\r\n", mtWarning, mbOK);
    return;
  }
  if (!FolderExists(insuranceFolder)) {
    ShowMessageBox(LocalizeWording("電子要保書回訊資料夾不存在 !"_b5) + "\r\n" + insuranceFolder, mtWarning,
                   mbOK);
    return;
  }
  for (const std::string& name : ReplyFolderFiles(insuranceFolder)) {
    if (UpperExtension(name) != ".XML") continue;
    // Folder and name are joined directly, so both folders have to end in a slash.
    MoveFileAtomically(insuranceFolder + name, replyFolder + name);
  }
}

bool IsReplyFileOfKind(const std::string& kind, const std::string& searchText, const std::string& file) {
  // The name decides before the search text is looked at, so insurers' files are recognised even
  // when XMLApp has no root for XS02.
  if (kind == "XS02" && IsInsurerPolicyName(NameOfPath(file))) return true;
  if (searchText.empty()) return false;
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) return false;
  ExpandTabs(lines);
  const std::string wanted = Big5UpperCase(searchText);
  // The search goes line by line in upper case on both sides; one hit anywhere in the file is
  // enough.
  for (const std::string& line : lines)
    if (Big5Find(Big5UpperCase(line), wanted) != std::string::npos) return true;
  return false;
}

ReplyFetchResult FetchAndReadReplies(bool bySender, const std::string& database) {
  ReplyFetchResult result;
  ETradeSettings settings = LoadETradeSettings();
  if (!settings.ASKPath.empty() && settings.ASKPath.back() != '/') settings.ASKPath += '/';
  const bool writeBack = ReplyWriteBackSwitchOn();
  // Ends the fetch early with nothing read. The reason is always kept in ClosingMessage, but shown
  // only after a button press.
  auto refuse = [&](const std::string& text) {
    result.ClosingMessage = text;
    if (bySender) ShowMessageBox(text, mtInformation, mbOK);
    return result;
  };
  if (Trim(settings.ASKPath).empty()) return refuse(LocalizeWording("尚未設定回訊資料夾 !"_b5));
  if (!FolderExists(settings.ASKPath))
    return refuse("[" + settings.ASKPath + "]\r\n" + LocalizeWording("找不到上面這個回訊資料夾 !"_b5));
  // These tests run before anything is received, so replies are not fetched while there is no
  // table to store them in.
  if (const std::string missing = MissingReplyTableText(database); !missing.empty()) return refuse(missing);
  const std::vector<std::pair<std::string, std::string>> roots = ReadReplyRootTags("");

  const ReceiveAccountCounts counts = CountReceiveAccounts(settings, 1, 1);
  if (counts.Van > 0 && (settings.VANID == "1" || settings.VANID == "2")) {
    const std::vector<VanAccountLine> accounts = ReadVANAccounts(settings.VANID, "R");
    if (!accounts.empty()) {
      result.LastReceiveCode = ReceiveThroughAccounts(settings.VANID, accounts, settings.ASKPath);
      if (const std::string warning = VanReceiveWarning(settings.VANID, result.LastReceiveCode);
          !warning.empty())
        ShowMessageBox(warning, mtWarning, mbOK);
      // Only after a TradeVan receive that ended with 0; after another code the BX files keep
      // their names in this run.
      if (settings.VANID == "1" && result.LastReceiveCode == 0) RenameVANReplyFiles(settings.ASKPath);
    }
  }
  // Without SeaCargoByVYR this list stays empty, and the partner receives below then have no
  // account to go through.
  const std::vector<VanAccountLine> partners =
      settings.SeaCargoByVYR ? ReadVANAccounts("4", "R") : std::vector<VanAccountLine>();
  if (settings.DoSeaCargo) {
    if (settings.SeaCargoByVYR)
      ReceiveThroughAccounts("XSEA", partners, settings.ASKPath);
    else if (Big5UpperCase(settings.XSEAASKPath) != Big5UpperCase(settings.ASKPath))
      CopyInsuranceReplies(settings.XSEAASKPath, settings.ASKPath);
  }
  if (settings.DoSVTPolicy) ReceiveThroughAccounts("XSVT", partners, settings.ASKPath);
  if (settings.DoKOVAPolicy) ReceiveThroughAccounts("KOVA", partners, settings.ASKPath);
  if (settings.DoHVMRPolicy) ReceiveThroughAccounts("HVMR", partners, settings.ASKPath);

  const std::string backup = settings.ASKPath + "Backup/";
  std::error_code made;
  // An existing folder is not an error here, and the error code keeps a failure from throwing.
  std::filesystem::create_directories(ToFsPath(backup), made);
  ReplyScan scan;
  scan.Database = database;
  scan.Folder = settings.ASKPath;
  // The backup path is captured by value, so the function does not depend on this scope. With the
  // folder "/ask/", the file "/ask/R1.XML" is filed as "/ask/Backup/R1.XML".
  scan.FilingTarget = [backup](const std::string& replyFile) { return backup + NameOfPath(replyFile); };
  scan.BySender = bySender;
  scan.WriteBack = writeBack;
  for (const std::string& kind : TradeReplyKinds()) {
    // Set anew for each kind: with VAN "2" every kind reads only .XML files, otherwise only XS01
    // and XS02 do.
    scan.XmlOnly = settings.VANID == "2" || kind == "XS01" || kind == "XS02";
    result.Read += ReadReplyFilesOfKind(kind, RootSearchText(roots, kind), scan, result);
  }
  // Replies no kind recognised would otherwise wait unseen while the window
  // says nothing new came.
  for (const std::string& name : ReplyFolderFiles(settings.ASKPath))
    if (!IsPdfReplyName(name) &&
        std::find(result.Failed.begin(), result.Failed.end(), name) == result.Failed.end())
      result.Unrecognised.push_back(name);
  CloseReplyFetch(result, bySender);
  return result;
}

std::string MissingReplyTableText(const std::string& database) {
  const std::shared_ptr<Database> db = FindDatabase(database);
  // XMLApp is looked up in the program's own database and X000Base in the given one, which may be
  // a different database.
  if (!FindDatabase("")->TableExists("XMLApp")) return LocalizeWording("找不到 XMLApp 資料表 !"_b5);
  if (!db->TableExists("X000Base")) return LocalizeWording("找不到 X000Base 資料表 !"_b5);
  return {};
}

void CloseReplyFetch(ReplyFetchResult& result, bool bySender) {
  result.ClosingMessage = result.Read < 1 ? LocalizeWording("沒有新的回覆訊息 !"_b5)
                                          : LocalizeWording("共讀了 "_b5) + std::to_string(result.Read) +
                                                LocalizeWording(" 個回覆訊息。"_b5);
  if (!result.Unrecognised.empty()) {
    result.ClosingMessage +=
        "\r\n\r\n" + LocalizeWording("下列檔案不是可辨識的回覆訊息，仍留在回訊資料夾："_b5);
    for (const std::string& name : result.Unrecognised) result.ClosingMessage += "\r\n    " + name;
    result.ClosingMessage +=
        "\r\n" + LocalizeWording("回覆訊息的種類依 XMLApp 的標籤對照辨識，對照資料由 EDI 服務商提供。"_b5);
  }
  // Only the VAN receive sets LastReceiveCode, so a failed partner does not silence this box. Code
  // 10 has no warning text either, so the message is then left in the result alone.
  if (bySender && result.LastReceiveCode != kTransferFailed)
    ShowMessageBox(result.ClosingMessage, mtInformation, mbOK);
}

}  // namespace vyr
