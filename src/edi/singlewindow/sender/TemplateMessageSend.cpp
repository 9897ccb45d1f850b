/*
 * Takes one template or partner message from the open data file to its delivery.
 * SendTemplateMessage runs the steps in a fixed order: settings and template are checked, the
 * message ID is settled, the file is written under that ID, and then it goes to the plug-in, a VAN
 * or the partner, or stays in its folder. A SendRun carries settings, context and accounts through
 * these steps, and SendKeys carries the ID into the file name and the send log.
 * InstallTemplateMessageSenders must have run before the sender can reach this builder through the
 * handlers.
 */
#include "edi/singlewindow/sender/TemplateMessageSend.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/registry/RegistryCounters.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/MessageDispatch.h"
#include "edi/etrade/MessageNumbers.h"
#include "edi/etrade/checks/X101Lookups.h"
#include "edi/singlewindow/sender/TemplateMessageFiles.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The set is created on the first call and shared by later callers, so a hook installed through
// this reference is the one CompareX101WithEarlierFile finds.
template <>
HookSet<TemplateSendHooks>& HooksOf<TemplateSendHooks>() {
  static HookSet<TemplateSendHooks> hooks;
  return hooks;
}

namespace {

// XSEA belongs here but not to WrittenByPartnerWriter: its file comes from a template, yet it is
// delivered and worded as a partner message.
bool IsPartnerKind(const std::string& kind) {
  return kind == "XSEA" || kind == "XSVT" || kind == "KOVA" || kind == "HVMR";
}

// The partner writers write these; the others come from a conversion table.
bool WrittenByPartnerWriter(const std::string& kind) {
  return kind == "XSVT" || kind == "KOVA" || kind == "HVMR";
}

// Lines a run's memo gathered (GTM hand-over, partner delivery) as result
// lines of the window; the memo's own separators are left out.
void TakeMemoLines(const CheckMemo& memo, std::vector<std::string>& lines) {
  for (const std::string& line : memo.Lines()) {
    const std::string text = Trim(line);
    // A line made up of dashes alone is a separator and is dropped; "- text" holds other
    // characters and stays.
    if (text.empty() || text.find_first_not_of('-') == std::string::npos) continue;
    lines.push_back("    " + text);
  }
}

// The flag sent only picks the wording: "sent" after a delivery, "produced" when the file was just
// written.
void AddSendResultLine(const SendRun& run, const DXTemplateSend& send, bool sent,
                       std::vector<std::string>& lines) {
  lines.push_back(LocalizeWording("    " + (sent ? "傳送"_b5 : "產生"_b5) +
                                  ResultObjectText(run, send.Format, send.Label) + " 成功。"_b5));
}

void AddFailureLine(const std::string& text, std::vector<std::string>& lines) {
  lines.push_back(LocalizeWording("    " + text));
  lines.push_back(DXSeparatorLine());
}

// The run's settings, context and accounts as the trade-facilitation
// delivery steps take them.
SendRun TemplateSendRun(const DXSendRequest& request) {
  SendRun run;
  run.Settings = LoadETradeSettings();
  run.Settings.HVMRMode = request.HVMRMode;
  run.Context = request.Context;
  // The context is a copy of the request's; its VANID and HVMRMode are set again here so that they
  // agree with run.Settings.
  run.Context.VANID = run.Settings.VANID;
  run.Context.HVMRMode = request.HVMRMode;
  run.PartnerAccount = request.PartnerAccount;
  run.Account = request.VanAccount;
  run.KOVAExchangeKind = Global.KOVADataMode;
  // Other data modes keep the title SendRun starts with.
  if (Global.KOVADataMode == 1) run.KOVAProposalTitle = "Mirtan保單報關行資料"_b5;
  if (Global.KOVADataMode == 2) run.KOVAProposalTitle = "Mirtan保單客戶資料"_b5;
  return run;
}

// The X101 sent through the single window's plug-in: its file goes as the
// prepared lines of the send, then is removed.
bool SendX101ByPlugIn(const DXSendRequest& request, const std::string& kind, const SendKeys& keys,
                      const std::string& file, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) {
    AddFailureLine(file + " 無法讀取 !"_b5, lines);
    return false;
  }
  // The conversion table writes UTF-8; the send's lines are the program's text.
  const std::vector<std::string> prepared = SplitTextLines(Utf8ToBig5(bytes));
  // The plug-in send gets the ID that already stands in the file, so both name the same message.
  WrittenMessage written;
  written.MessageID = keys.MsgID;
  written.DocumentID = keys.AppNo;
  written.FunctionCode = keys.ChangeKind;
  const bool sent = SendPreparedMessage(request, kind, &prepared, written, lines);
  // The file goes whether or not the send succeeded; only an unreadable file, which returns
  // earlier, stays.
  ForceDeleteFile(file);
  return sent;
}

}  // namespace

bool ConfirmTemplateMessageID(const SendContext& context, SendKeys& keys, const std::string& subCode,
                              const std::string& partnerCaption, int hvmrMode) {
  // A renewal gives an unsent ID of today, which the next round lets go;
  // the bound only stops a clock that disagrees with the counter.
  for (int round = 0; round < 4; ++round) {
    // The facts are gathered anew in each round because a renewal changes keys.MsgID. Example: a
    // sent ID with change type "9" asks first; after Yes the second round sees an unsent ID of
    // today and returns true.
    TemplateIdFacts facts;
    facts.Kind = keys.Message;
    facts.SubCode = subCode;
    facts.MessageId = keys.MsgID;
    facts.ChangeType = keys.ChangeKind;
    facts.PartnerCaption = partnerCaption;
    // The log is searched only for an ID of full length; CheckTemplateMessageID renews other
    // lengths whatever the log says.
    facts.AlreadySent = keys.MsgID.size() == kMessageNoLength && SendLogHasMessage(context, keys.MsgID);
    facts.Today = Today();
    facts.HVMRMode = hvmrMode;
    const TemplateIdDecision decision = CheckTemplateMessageID(facts);
    switch (decision.Step) {
      case TemplateIdDecision::GoOn: return true;
      case TemplateIdDecision::RenewAndGoOn: return RenewMessageNo(context, keys);
      case TemplateIdDecision::Renew:
        if (!RenewMessageNo(context, keys)) return false;
        // This break leaves the switch, not the loop, so the new ID is checked in the next round.
        break;
      case TemplateIdDecision::AskRenew:
        if (ShowMessageBox(decision.Question, mtInformation, mbYes | mbNo) != mrYes) return false;
        if (!RenewMessageNo(context, keys)) return false;
        break;
      case TemplateIdDecision::AskGoOn:
        if (ShowMessageBox(decision.Question, mtConfirmation, mbYes | mbNo) != mrYes) return false;
        // Without RenewAfterYes the Yes alone is enough; otherwise the result is that of the
        // renewal.
        return !decision.RenewAfterYes || RenewMessageNo(context, keys);
    }
  }
  return false;
}

std::string X101EarlierFile(const SendContext& context, const std::string& dataFolder) {
  // Only a lost certificate's re-issue ("05") carries the first application.
  if (Trim(ReadKeyValue(context, "X101012")) != "05") return {};
  const std::string oldNumber = Trim(ReadKeyValue(context, "X101014"));
  if (oldNumber.empty()) return {};
  std::string msgId;
  // Exactly one send must name the old certificate. With none or several, no single message ID can
  // be tied to it, and the caller then skips the comparison.
  if (CountSendsMentioning(context.LogDatabase, oldNumber, msgId) != 1) return {};
  const std::vector<std::string> backups = FindX101Backups(AddPathBackslash(dataFolder) + "Backup/", msgId);
  return backups.size() == 1 ? backups.front() : std::string();
}

bool CompareX101WithEarlierFile(const std::string& earlierFile, const std::string& newFile) {
  std::vector<std::string> earlierLines, newLines;
  if (CompareX101WithBackup(earlierFile, newFile, earlierLines, newLines)) return true;
  // The window is optional: without an installed hook the difference still stops the send. The
  // hook runs before the deletion, while the new file is still on disk.
  if (const auto& show = HooksOf<TemplateSendHooks>().Installed().ShowX101Differences)
    show(earlierFile, earlierLines, newFile, newLines);
  ForceDeleteFile(newFile);
  return false;
}

// Setup problems end in a message box, failures from the XSEA preparation onward in result lines.
// The folder and template checks stand before the ID step so that a send that cannot work draws no
// new ID.
bool SendTemplateMessage(const DXSendRequest& request, const DXTemplateSend& send,
                         std::vector<std::string>& lines) {
  const std::string& kind = send.Format;
  SendRun run = TemplateSendRun(request);
  // Both are references into run, so they see changes a later step makes to it, and run must
  // outlive them.
  const ETradeSettings& settings = run.Settings;
  const SendContext& context = run.Context;
  const bool partner = IsPartnerKind(kind);

  // A Dorvel proposal goes to GTM while a GTM account is loaded.
  if (kind == "XSEA" && !LoadedGtmAccount().FileMode.empty()) {
    // This branch returns before the ID check, the send log and the counter of this function;
    // success means that at least one message was counted in run.
    SendGTMFile(run, LoadedGtmAccount());
    TakeMemoLines(run.Memo, lines);
    return run.MessageCount > 0;
  }
  if (kind == "X101") {
    const auto value = [&context](const char* key) { return Trim(ReadKeyValue(context, key)); };
    const std::string platform =
        settings.VANID == "1" ? "關貿網路股份有限公司"_b5 : "汎宇電商股份有限公司"_b5;
    // A refusal ends the send before a file is written or an ID is renewed.
    if (!ConfirmCertificateOfOrigin({value("X101012"), value("X101015"), value("X101010"), value("X101020")},
                                    platform))
      return false;
  }
  if (!FolderExists(settings.DataPath)) {
    ShowMessageBox(settings.DataPath + "\r\n\r\n" + "此匯出資料夾不存在 !"_b5, mtWarning, mbOK);
    return false;
  }
  if (settings.DTXPath.empty()) {
    ShowMessageBox("尚未設定 DTX 資料夾 !"_b5, mtWarning, mbOK);
    return false;
  }
  // True for X101, X401 and XSEA, which need a conversion table. The partner writers need none, so
  // the template and writer checks are skipped for them.
  const bool usesTemplate = !WrittenByPartnerWriter(kind);
  // An empty sub-code counts as "00", the same value CheckTemplateMessageID leaves out of its
  // caption.
  const std::string subCode = send.SubCode.empty() ? std::string("00") : send.SubCode;
  // The ECFA certificates (kinds 15 to 17) have templates of their own.
  const std::string certificateKind = kind == "X101" ? Trim(ReadKeyValue(context, "X101015")) : std::string();
  const bool ecfa = certificateKind == "15" || certificateKind == "16" || certificateKind == "17";
  const std::string templatePath =
      usesTemplate ? MessageTemplatePath(settings.DTXPath, kind, subCode, "", "9", ecfa, Today())
                   : std::string();
  if (usesTemplate && !LocalFileExists(templatePath)) {
    ShowMessageBox("找不到 ["_b5 + templatePath + "] 檔案 !"_b5, mtWarning, mbOK);
    return false;
  }
  // The writer stays in scope until the function returns, so it is still there when
  // WriteDTXXMLFile runs.
  TemplateWriterRun writer;
  if (usesTemplate && !writer.Begin(kind)) {
    ShowMessageBox("初始化 XMLWriter 沒有成功 !"_b5, mtWarning, mbOK);
    return false;
  }
  const std::string folder = MessageOutputFolder(kind, settings);
  SendKeys keys;
  // The kind must be in keys before ConfirmTemplateMessageID, which takes the rules of the check
  // from keys.Message.
  keys.Message = kind;
  keys.TemplateMode = subCode;
  ReadLogKeys(context, keys);
  const std::string caption = partner ? WarningTitleOf(run, kind) : std::string();
  // The ID has to be final here: it becomes part of the file name below, and the same keys go into
  // the send log.
  if (!ConfirmTemplateMessageID(context, keys, subCode, caption, request.HVMRMode)) return false;
  if (kind == "XSEA" && !PrepareXSEAData(run)) {
    AddFailureLine("電子要保書的資料無法存入資料檔 !"_b5, lines);
    return false;
  }
  const std::string file =
      folder + MessageFileName(keys.MsgID, send.Label, subCode, kind, Now(), request.HVMRMode);
  // An older file of the same name is removed first, so that a file found after the write is known
  // to come from this run.
  ForceDeleteFile(file);
  bool written = false;
  std::string reason;
  try {
    // An exception from either writer becomes an ordinary failure: its text is kept in reason and
    // listed ahead of the general error line.
    written = usesTemplate ? WriteDTXXMLFile(templatePath, file, run.BodyTypeLetter, 8, false)
                           : WritePartnerXML(kind, file);
  } catch (const std::exception& failure) {
    written = false;
    reason = failure.what();
  }
  // Both signs are needed: a writer may report success without leaving a file at this path.
  if (!written || !LocalFileExists(file)) {
    if (!reason.empty()) lines.push_back("    " + reason);
    AddFailureLine("將資料轉成 XML 時發生錯誤 !"_b5, lines);
    return false;
  }
  if (kind == "X101") {
    const std::string earlier = X101EarlierFile(context, settings.DataPath);
    // On a difference the file is already deleted and the user has been shown the listings where a
    // hook is installed, so no result line is added.
    if (!earlier.empty() && !CompareX101WithEarlierFile(earlier, file)) return false;
  }
  const bool x101OrX401 = kind == "X101" || kind == "X401";
  // This route is taken before SendMode is looked at, and SendPreparedMessage gives the result;
  // the log entry and counter below are not reached.
  if (x101OrX401 && Trim(ReadSystemINI("System", "XMLEDIeTradeSite")) == "1")
    return SendX101ByPlugIn(request, kind, keys, file, lines);

  // Counts one more use of the data file, named by its folder and file name. It is called only
  // where a message was produced or delivered, never on a failure path.
  const auto produced = [&] {
    INCTimesByFile(FolderOfPath(context.DataFilePath), NameOfPath(context.DataFilePath), 10000);
  };
  // This branch returns ahead of WriteSendLog, so producing a file does not record its ID as sent.
  if (!settings.SendMode()) {
    // The file waits in its folder for the VAN's own client; nothing went.
    AddSendResultLine(run, send, false, lines);
    produced();
    return true;
  }
  std::string error;
  int code = kDelivered;
  if (partner) {
    code = DeliverPartnerMessage(run, kind, send.Label, file, error);
  } else {
    const bool tradeVan = settings.VANID == "1";
    // Only the low seven bits of the VAN result are kept: 131 (0x83) becomes 3. The error text is
    // looked up with the reduced code.
    code = (tradeVan ? SendByTradeVan(send.Label, kind, file, run.Account)
                     : SendByUVC(send.Label, kind, file, run.Account)) &
           0x7F;
    error = TransportErrorText(tradeVan ? Channel::TradeVan : Channel::UVC, code);
  }
  if (code != kDelivered) {
    // This window words a failed partner transfer in its own way; a failure
    // without a text of its own is a failure all the same.
    const std::string partnerFailed = TransportErrorText(Channel::Partner, kTransferFailed);
    // The partner channel's general text, or none at all, is replaced by this window's wording; a
    // more specific partner error is shown as it came.
    if (partner && (error.empty() || error == partnerFailed)) error = "檔案傳送失敗 !"_b5;
    AddFailureLine(error.empty() ? partnerFailed : error, lines);
    return false;
  }
  AddSendResultLine(run, send, true, lines);
  // Cleared after the delivery and before the log entry, so a partner message is logged without an
  // AppNo.
  if (partner) keys.AppNo.clear();
  // This route marks every row "X" and names the message file it sent.
  SendLogEntry entry{LogModeOf(kind), ExpectedReplyOf(kind), ""};
  entry.IsXMLEDI = "X";
  entry.XMLFileName = NameOfPath(file);
  if (!WriteSendLog(context, keys, entry)) return false;
  produced();
  return true;
}

void InstallTemplateMessageSenders() {
  for (const char* kind : {"X101", "X401", "XSEA", "XSVT", "KOVA", "HVMR"}) {
    const DXMessageHandlers* installed = FindDXMessageHandlers(kind);
    // Starts from a copy of the installed handlers and replaces HandOver alone, which keeps the
    // kind's check. A kind without handlers starts from an empty set.
    DXMessageHandlers handlers = installed ? *installed : DXMessageHandlers{};
    handlers.HandOver = SendTemplateMessage;
    InstallDXMessageHandlers(kind, std::move(handlers));
  }
}

}  // namespace vyr
