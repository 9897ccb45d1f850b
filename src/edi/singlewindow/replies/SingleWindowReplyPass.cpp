#include "edi/singlewindow/replies/SingleWindowReplyPass.h"

#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/sender/PlugInExchange.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

template <>
HookSet<SingleWindowReplyHooks>& HooksOf<SingleWindowReplyHooks>() {
  static HookSet<SingleWindowReplyHooks> hooks;
  return hooks;
}

namespace {

// The namespaces in the order they are looked for: the variants of NX302
// contain "TW:NX302" too.
constexpr struct {
  const char* Text;
  const char* Kind;
} kReplyNamespaces[] = {
    {"TW:NX102", "NX102"}, {"TW:NX202", "NX202"}, {"TW:NX302_AX", "302AX"}, {"TW:NX302_DN", "302DN"},
    {"TW:NX302", "NX302"}, {"TW:NX402", "NX402"}, {"TW:NX602", "NX602"},    {"TW:NX901", "NX901"},
    {"TW:NX902", "NX902"}, {"TW:NX903", "NX903"},
};

// The trade-facilitation and insurance kinds looked for, in this order.
constexpr const char* kTradeKinds[] = {"X102", "X202", "X302", "X402", "X602",
                                       "X901", "X902", "X903", "XS01", "XS02"};

// The kinds the VAN delivers only when the trade-facilitation replies come
// through it; the trade reply window reads them from the eTrade reply folder.
bool VanOnlyKind(const std::string& kind) { return kind == "X202" || kind == "X302" || kind == "X602"; }

// Moves each file of a moved-aside kind into the eTrade reply folder and
// says where it went; none of them counts as read.
void MoveAsideRepliesOfKind(const std::string& kind, const std::string& searchText, const ReplyScan& scan,
                            const std::string& tradeFolder) {
  for (const std::string& name : ReplyFolderFiles(scan.Folder)) {
    if (IsPdfReplyName(name)) continue;
    const std::string file = scan.Folder + name;
    if (!IsReplyFileOfKind(kind, searchText, file)) continue;
    std::string text = "找到一筆貿易便捷化回應訊息 "_b5 + kind + "\r\n" + file;
    const std::string target = tradeFolder + name;
    if (!Trim(tradeFolder).empty() && FolderExists(tradeFolder) && MoveFileAtomically(file, target).Ok)
      text += "\r\n"_b5 + "已移動至下列位置"_b5 + "\r\n" + target + "\r\n" + "請啟動 VYREDI2 將其讀入。"_b5;
    ShowMessageBox(text, mtInformation, mbOK);
  }
}

// The VAN's replies, through each receiving account of the VAN in use.
int ReceiveVanReplies(const ETradeSettings& settings, const std::string& folder) {
  const std::vector<VanAccountLine> accounts = ReadVANAccounts(settings.VANID, "R");
  if (accounts.empty()) return -1;
  if (settings.VANID == "1" && !settings.TVByVYR) {
    // An outside TradeVan client filled the folder: only its names are given.
    RenameVANReplyFiles(folder);
    return -1;
  }
  const int code = ReceiveThroughAccounts(settings.VANID, accounts, folder);
  if (const std::string warning = VanReceiveWarning(settings.VANID, code); !warning.empty())
    ShowMessageBox(warning, mtWarning, mbOK);
  if (settings.VANID == "1" && code == 0) RenameVANReplyFiles(folder);
  return code;
}

}  // namespace

std::string ClassifyReplyByNamespace(const std::string& file) {
  std::vector<std::string> lines;
  if (!LoadTextLines(file, lines)) return {};
  for (std::size_t n = 0; n < lines.size() && n < 5; ++n)
    for (const auto& name : kReplyNamespaces)
      if (lines[n].find(name.Text) != std::string::npos) return name.Kind;
  return {};
}

int ReadSingleWindowReplies(const ReplyScan& scan, ReplyFetchResult& result) {
  int count = 0;
  for (const std::string& name : ReplyFolderFiles(scan.Folder)) {
    if (IsPdfReplyName(name)) continue;
    const std::string file = scan.Folder + name;
    const std::string kind = ClassifyReplyByNamespace(file);
    if (kind.empty()) continue;
    auto read = [&] {
      ReplyReading reading;
      reading.Database = scan.Database;
      reading.WriteBack = scan.WriteBack;
      reading.FilingTarget = scan.FilingTarget;
      return ReadSingleWindowReply(kind, reading, file);
    };
    if (ReadReplyFileIsolated(scan, name, read, result)) ++count;
  }
  return count;
}

ReplyFetchResult FetchSingleWindowReplies(bool bySender, const std::string& database) {
  ReplyFetchResult result;
  auto refuse = [&](const std::string& text) {
    result.ClosingMessage = text;
    if (bySender) ShowMessageBox(text, mtInformation, mbOK);
    return result;
  };
  std::string folder = Global.PlugInRecvTargetPath;
  if (Trim(folder).empty())
    return refuse(LocalizeWording("尚未設定在 PlugIn 內的回訊資料夾 !"_b5) + "\r\n" +
                  LocalizeWording("可能 PlugIn 資料夾不存在或沒有設定!"_b5));
  if (folder.back() != kPathDelim) folder += kPathDelim;
  if (!FolderExists(folder))
    return refuse("[" + folder + "]\r\n" + LocalizeWording("找不到上面這個回訊資料夾 !"_b5));
  if (const std::string missing = MissingReplyTableText(database); !missing.empty()) return refuse(missing);
  // The field map is the program's own; the replies go to the log's database.
  const std::vector<std::pair<std::string, std::string>> roots = ReadReplyRootTags("");
  const bool writeBack = ReplyWriteBackSwitchOn();

  const ETradeSettings settings = LoadETradeSettings();
  std::string site = Trim(ReadSystemINI("System", "XMLEDIeTradeSite"));
  if (site.empty()) site = "1";
  if (site == "2" && (settings.VANID == "1" || settings.VANID == "2"))
    result.LastReceiveCode = ReceiveVanReplies(settings, folder);
  const std::vector<VanAccountLine> partners = ReadVANAccounts("4", "R");
  const std::pair<bool, const char*> partnerReceives[] = {{settings.DoSeaCargo, "XSEA"},
                                                          {settings.DoSVTPolicy, "XSVT"},
                                                          {settings.DoKOVAPolicy, "KOVA"},
                                                          {settings.DoHVMRPolicy, "HVMR"}};
  for (const auto& [on, source] : partnerReceives)
    if (on) ReceiveThroughAccounts(source, partners, folder);

  ReplyScan scan;
  scan.Database = database;
  scan.Folder = folder;
  scan.FilingTarget = DatedReplyTarget;
  scan.BySender = bySender;
  scan.WriteBack = writeBack;
  // A reply that is not read is named also on the window's first fetch.
  scan.ReportEveryFailure = true;
  std::string tradeFolder = settings.ASKPath;
  if (!tradeFolder.empty() && tradeFolder.back() != kPathDelim) tradeFolder += kPathDelim;
  for (const char* kind : kTradeKinds) {
    if (!VanOnlyKind(kind))
      result.Read += ReadReplyFilesOfKind(kind, RootSearchText(roots, kind), scan, result);
    else if (site == "2")
      MoveAsideRepliesOfKind(kind, RootSearchText(roots, kind), scan, tradeFolder);
  }
  result.Read += ReadSingleWindowReplies(scan, result);

  CloseReplyFetch(result, bySender);
  return result;
}

ReplyFetchResult ReceiveAndReadSingleWindowReplies(
    const std::vector<std::string>& accountCodes, bool bySender, const std::string& database,
    const std::function<void(const std::string&)>& connecting) {
  std::vector<std::string> reports;
  if (!accountCodes.empty()) ReceiveRepliesByAccounts(accountCodes, reports, connecting);
  for (const std::string& report : reports) ShowMessageBox(report, mtWarning, mbOK);
  return FetchSingleWindowReplies(bySender, database);
}

namespace {

int& ReplyWindowOpenMode() {
  static int mode = 0;
  return mode;
}

}  // namespace

int SingleWindowReplyOpenMode() { return ReplyWindowOpenMode(); }

std::string OpenSingleWindowReplies(int openMode) {
  if (const auto& open = HooksOf<SingleWindowReplyHooks>().Installed().OpenReplyWindow) {
    // The mode holds while the window is open; a nested opening keeps its own.
    const int outer = std::exchange(ReplyWindowOpenMode(), openMode);
    std::string file = open();
    ReplyWindowOpenMode() = outer;
    return file;
  }
  // As a newly made window does, the reading numbers its replies afresh.
  ResetReplySNoCounter();
  ReceiveAndReadSingleWindowReplies(AccountsToReceive(FillReplyAccountBox(0), 0), true);
  return {};
}

}  // namespace vyr
