/*
 * Takes a chosen message kind from the data in the work folder to a confirmed transmission and
 * reports its progress as text lines. A button leads to an entry of the kind table, and its kind
 * text to the handlers that check and write it. StartDXRun opens both runs: CheckDXMessage stops
 * after the check, while SendDXMessage goes on to the questions and then to SendPreparedMessage or
 * the kind's HandOver. The error and warning counts pass through Global and are reset at the start
 * of each run. DXSendHooks can replace the account, certificate and plug-in steps.
 */
#include "edi/singlewindow/sender/SendFlow.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/messages/BadCharScan.h"
#include "common/registry/RegistryCounters.h"
#include "common/text/Wording.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/MessageDispatch.h"
#include "edi/etrade/SendLog.h"
#include "edi/etrade/SenderOperations.h"
#include "edi/singlewindow/messages/NX101Message.h"
#include "edi/singlewindow/messages/NX201Message.h"
#include "edi/singlewindow/messages/NX301AXMessage.h"
#include "edi/singlewindow/messages/NX301DNMessage.h"
#include "edi/singlewindow/messages/NX301Message.h"
#include "edi/singlewindow/messages/NX401Message.h"
#include "edi/singlewindow/messages/NX601Message.h"
#include "edi/singlewindow/messages/NX603Message.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/UdfWriters.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "edi/singlewindow/sender/MessagePreparation.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "edi/singlewindow/sender/TemplateKindChecks.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The table is built on the first call and handed out by reference, so that
// InstallDXMessageHandlers can change it for the rest of the run.
std::map<std::string, DXMessageHandlers>& MessageHandlers() {
  static std::map<std::string, DXMessageHandlers> handlers = [] {
    std::map<std::string, DXMessageHandlers> built;
    // The order is check, XML writer, UDF writer, hand-over. Without a UDF writer, as here and for
    // NX301_AX, an account in UDF mode ends at the failed conversion in SendPreparedMessage.
    built["NX101"] = {CheckNX101Data, WriteNX101XML, nullptr, nullptr};
    built["NX301"] = {CheckNX301Data, WriteNX301XML, WriteUdfNX301, nullptr};
    // The lambda asks for the direction at each check; passing it when the table is built would
    // freeze the first value.
    built["NX201_01"] = {[](const std::string& folder, std::vector<std::string>& lines) {
                           return CheckNX201Data(folder, NX201Direction(), lines);
                         },
                         WriteNX201_01XML, WriteUdfNX201_01, nullptr};
    built["NX201_07"] = {CheckNX201CancelData, WriteNX201_07XML, WriteUdfNX201_07, nullptr};
    built["NX301_AX"] = {CheckNX3AXData, WriteNX301AXXML, nullptr, nullptr};
    built["NX301_DN"] = {CheckNX3DNData, WriteNX301DNXML, WriteUdfNX301_DN, nullptr};
    built["NX401"] = {CheckNX401Data, WriteNX401XML, WriteUdfNX401, nullptr};
    built["NX601"] = {CheckNX601Data, WriteNX601XML, WriteUdfNX601, nullptr};
    built["NX603"] = {CheckNX603Data, WriteNX603XML, WriteUdfNX603, nullptr};
    // Checked here; their messages are built from the templates elsewhere.
    built["X101"] = {CheckX101Data, nullptr, nullptr, nullptr};
    built["X401"] = {CheckX401Data, nullptr, nullptr, nullptr};
    built["XSEA"] = {CheckXSEAData, nullptr, nullptr, nullptr};
    built["XSVT"] = {CheckXSVTData, nullptr, nullptr, nullptr};
    built["KOVA"] = {CheckKOVAData, nullptr, nullptr, nullptr};
    built["HVMR"] = {CheckHVMRData, nullptr, nullptr, nullptr};
    return built;
  }();
  return handlers;
}

std::string ClockText() { return FormatDateTimeGeneral("hh:nn:ss", Now()); }

bool IsPartnerButton(const std::string& button) {
  return button == "SeaCargoRBtn" || button == "SVTPolicyRBtn" || button == "KOVAPolicyRBtn" ||
         button == "HVMRPolicyRBtn";
}

// Gives "2 個錯誤及 1 個警告" for 2 and 1. With no errors only the warnings are named, even when they are
// 0.
std::string CountsText(int errors, int warnings) {
  const std::string errorText = std::to_string(errors) + " 個錯誤"_b5;
  const std::string warningText = std::to_string(warnings) + " 個警告"_b5;
  if (errors > 0 && warnings > 0) return errorText + "及 "_b5 + warningText;
  return errors > 0 ? errorText : warningText;
}

// The pointer leads into the static kind table and stays valid for the whole run; null means an
// unknown kind.
const DXKindInfo* FindKindByText(const std::string& kind) {
  for (const DXKindInfo& info : DXSenderKinds())
    if (kind == info.Kind) return &info;
  return nullptr;
}

}  // namespace

// The message file of the kind, its notes and the values the send record
// takes; false after the result lines said why.
bool SendPreparedMessage(const DXSendRequest& request, const std::string& kind,
                         const std::vector<std::string>* prepared, const WrittenMessage& builderWritten,
                         std::vector<std::string>& lines) {
  const DXKindInfo* found = FindKindByText(kind);
  if (!found) return false;
  const DXKindInfo& info = *found;
  const SendContext& context = request.Context;
  std::string error;
  // Only a message written here needs its ID made beforehand. A prepared one is already built, and
  // its ID comes in builderWritten.
  if (!prepared && !EnsureMessageID(context, kind, lines, error)) {
    lines.push_back("    " + error);
    lines.push_back(DXSeparatorLine());
    return false;
  }
  // Each installed hook takes the place of one outside step; a hook that is not set leaves the
  // real function in use.
  const DXSendHooks& hooks = HooksOf<DXSendHooks>().Installed();
  DXAccount account;
  const bool accountRead = hooks.ReadAccount ? hooks.ReadAccount(request.AccountCode, account, error)
                                             : ReadDXFTPIDAccount(request.AccountCode, "T", account, error);
  if (!accountRead) {
    lines.push_back("    帳號內的 [可送訊息] 沒有打勾，此訊息沒有傳輸 !"_b5);
    lines.push_back(DXSeparatorLine());
    return false;
  }
  // Any mode other than "UDF", an empty one included, is sent as XML.
  const std::string target = account.WhatMode == "UDF" ? "UDF" : "XML";
  // This line gets its outcome appended after the conversion, found as the last but one. Nothing
  // may be added to lines between here and there except the separator.
  lines.push_back("    轉成 "_b5 + target + " 檔中.."_b5 + ClockText());
  lines.push_back(DXSeparatorLine());
  const DXMessageHandlers* handlers = FindDXMessageHandlers(kind);
  std::vector<std::string> message;
  // Starts with the builder's values, which a prepared message keeps; a writer called below fills
  // in its own.
  WrittenMessage written = builderWritten;
  bool converted = false;
  if (prepared) {
    message = *prepared;
    converted = true;
  } else if (handlers) {
    const auto& writer = target == "UDF" ? handlers->WriteUdf : handlers->WriteXml;
    // The writer is tested first because a kind may lack one for this target; that counts as a
    // failed conversion.
    converted = writer && writer(context.WorkFolder, message, &written);
  }
  PreparedMessage preparedFile;
  // The broker's box, the responsible person and the declaration number go
  // with every plug-in log row of this message.
  const DXLogKeys keys{Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY83"))),
                       Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY84"))),
                       Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY39")))};
  if (converted) {
    DXWorkSet run(context.WorkFolder);
    // The business id may be written with dots, as the message IDs take it.
    std::string sender = Trim(ReadHeaderValue(context, Global.Roles.EZ[74]));
    // A header value of "12.345.678" becomes "12345678".
    sender.erase(std::remove(sender.begin(), sender.end(), '.'), sender.end());
    run.SenderBusinessID = sender;
    // The attachments come from the writer's result, so they can be set only after it has run and
    // must be set before ConvertUDFToXML gets the work set.
    run.AttachmentFiles = written.Attachments;
    converted = ConvertUDFToXML(run, kind, message, target, keys, preparedFile);
  }
  // With the separator last, size() - 2 is the "轉成" line pushed above, which now also shows the
  // result and the time.
  lines[lines.size() - 2] += (converted ? " 轉換完成..."_b5 : " 轉換失敗..."_b5) + ClockText();
  if (!converted) {
    // Refusal is the writer's own reason. When it is empty, the failure shows only in the line
    // completed above.
    if (!written.Refusal.empty()) {
      lines.push_back("    " + written.Refusal);
      lines.push_back(DXSeparatorLine());
    }
    return false;
  }

  std::string code, dueDate;
  // The text may still hold something from the ID or account step, and it would otherwise appear
  // in the certificate's warning box.
  error.clear();
  const bool certificate =
      hooks.ReadCertificate
          ? hooks.ReadCertificate(account.PfxFileName, account.PfxPWD, code, dueDate, error)
          : CheckCertificateDueDate(account.PfxFileName, account.PfxPWD, code, dueDate, error);
  // A read that succeeds but leaves the code or the date empty is refused too, because both are
  // passed on to the plug-in step.
  if (!certificate || code.empty() || dueDate.empty()) {
    if (!error.empty()) ShowMessageBox(error, mtWarning, mbOK);
    lines.push_back("    憑證錯誤，沒有傳送成功 !"_b5);
    lines.push_back(DXSeparatorLine());
    return false;
  }
  const bool sent =
      hooks.SendByPlugIn
          ? hooks.SendByPlugIn(request.AccountCode, kind, preparedFile.FileName, code, dueDate, lines)
          : SendXMLByPlugIn(request.AccountCode, kind, preparedFile.FileName, code, dueDate, lines, keys);
  // A send the plug-in did not confirm is neither recorded nor counted: the
  // result lines ask the user to look it up at the single window.
  if (!sent) return false;
  // The IDs and the function code come from written, so a prepared message is recorded with the
  // values its builder supplied.
  SendRecord record;
  record.MsgID = written.MessageID;
  record.FunctionCode = written.FunctionCode;
  record.DocumentNo = written.DocumentID;
  record.XMode = info.XMode;
  record.RXMode = info.RXMode;
  record.VANID = PlugInVanNumber(account);
  record.XMLFileName = preparedFile.FileName;
  record.Attachments = preparedFile.AttachmentNotes;
  // The message went out: a send record that cannot be written has been
  // warned about, and the memo row and the count still follow.
  WriteSendRecord(context, kind, record);
  // A permit keeps its document type and authority for the replies.
  if (kind == "NX201_01")
    WriteX202Memo(context, record.MsgID, Trim(ReadHeaderValue(context, 21052)),
                  Trim(ReadHeaderValue(context, 15106)));
  // Reached only after a confirmed send, so failed attempts do not raise the data file's count.
  INCTimesByFile(FolderOfPath(context.DataFilePath), NameOfPath(context.DataFilePath), 10000);
  return true;
}

namespace {

std::string DeclarationNo(const SendContext& context) {
  return Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY39")));
}

}  // namespace

// One row per button. The position matters because DXSenderKindStates pairs its results with these
// rows by index, and the last number is what DefaultXMode is compared with. The ID entry must not
// be 0: AddCheckEndTime counts on the heading line it produces. The partner kinds leave both mode
// texts empty.
const std::vector<DXKindInfo>& DXSenderKinds() {
  static const std::vector<DXKindInfo> kinds = {
      {"NX101RBtn", "NX101", 15700, "N101", "N102", 9},
      {"NX201_1RBtn", "NX201_01", 15118, "N201", "N202", 1},
      {"NX201_7RBtn", "NX201_07", 15118, "N2A7", "N202", 2},
      {"NX301RBtn", "NX301", 15502, "N301", "N302", 3},
      {"NX301AXRBtn", "NX301_AX", 15502, "N3AX", "A302", 20},
      {"NX301DNRBtn", "NX301_DN", 15502, "N3DN", "D302", 5},
      {"NX401RBtn", "NX401", 15438, "N401", "N402", 6},
      {"NX601RBtn", "NX601", 15274, "N601", "N602", 10},
      {"NX603RBtn", "NX603", 15274, "N603", "N602", 11},
      {"X401RBtn", "X401", 15438, "X401", "X402", 7},
      {"X101RBtn", "X101", 15700, "X101", "X102", 8},
      {"SeaCargoRBtn", "XSEA", 15680, "", "", 13},
      {"SVTPolicyRBtn", "XSVT", 15701, "", "", 17},
      {"KOVAPolicyRBtn", "KOVA", 15680, "", "", 18},
      {"HVMRPolicyRBtn", "HVMR", 15680, "", "", 19},
  };
  return kinds;
}

// An unknown or empty button gives null, which StartDXRun turns into the request to choose a
// message.
const DXKindInfo* FindDXSenderKind(const std::string& button) {
  for (const DXKindInfo& info : DXSenderKinds())
    if (button == info.Button) return &info;
  return nullptr;
}

// The pointer leads into the map itself. Installing another kind leaves it valid, since std::map
// does not move its entries, but removing this kind while a send is running would leave it
// dangling.
const DXMessageHandlers* FindDXMessageHandlers(const std::string& kind) {
  const auto& handlers = MessageHandlers();
  const auto found = handlers.find(kind);
  return found == handlers.end() ? nullptr : &found->second;
}

// The whole entry is replaced, not merged. To add a HandOver to a kind, pass its Check along as
// well, or StartDXRun will refuse the kind.
void InstallDXMessageHandlers(const std::string& kind, DXMessageHandlers handlers) {
  if (handlers.Check || handlers.WriteXml || handlers.WriteUdf || handlers.HandOver) {
    MessageHandlers()[kind] = std::move(handlers);
  } else {
    // Four empty handlers remove the kind, and its button is then disabled in DXSenderKindStates.
    MessageHandlers().erase(kind);
  }
}

bool ExportQuarantineAsNX401(const DXSenderSetup& setup) {
  // Versions are compared as text, which orders them rightly only while each part keeps its two
  // digits. "01.00.24" itself does not qualify.
  return setup.FI70 && setup.PlugInVersion > "01.00.24";
}

// Works out for each button whether it is shown, can be chosen and is checked. Shown follows the
// settings and the plug-in's version; Enabled also needs data, the fitting export or import file
// and handlers for the kind.
std::vector<DXKindState> DXSenderKindStates(const DXSenderSetup& setup) {
  std::vector<DXKindState> states;
  const bool exportFile = setup.ExportFile, importFile = !setup.ExportFile;
  for (const DXKindInfo& info : DXSenderKinds()) {
    DXKindState state;
    state.Button = info.Button;
    const std::string button = info.Button;
    bool usable = true;
    state.Shown = true;
    // FI69 decides between NX101 and X101: exactly one of the two is shown, and it is usable for
    // an export file only.
    if (button == "NX101RBtn") {
      usable = exportFile && setup.FI69;
      state.Shown = setup.FI69;
    } else if (button == "X101RBtn") {
      usable = exportFile && !setup.FI69;
      state.Shown = !setup.FI69;
    } else if (button == "NX301AXRBtn") {
      usable = importFile;
      state.Shown = setup.PlugInVersion > "01.18.01";
    } else if (button == "X401RBtn") {
      usable = exportFile;
    } else if (button == "SeaCargoRBtn") {
      state.Shown = setup.DoSeaCargo;
    } else if (button == "SVTPolicyRBtn") {
      state.Shown = setup.DoSVTPolicy;
    } else if (button == "KOVAPolicyRBtn") {
      state.Shown = setup.DoKOVAPolicy;
    } else if (button == "HVMRPolicyRBtn") {
      state.Shown = setup.DoHVMRPolicy;
    } else if (button != "NX201_1RBtn" && button != "NX201_7RBtn") {
      // The kinds left here, NX301, NX301_DN, NX401, NX601 and NX603, are for import files. The
      // two permits are exempt and stay usable for both directions.
      usable = importFile;
    }
    // When export quarantine goes out as NX401, the X401 button depends on the handlers of NX401,
    // not on its own.
    const std::string kind = button == "X401RBtn" && ExportQuarantineAsNX401(setup) ? "NX401" : info.Kind;
    state.Enabled = setup.DataPresent && usable && state.Shown && FindDXMessageHandlers(kind) != nullptr;
    states.push_back(state);
  }
  // The remembered kind is checked again: the permits always, the partner
  // formats when shown, the others when they can be chosen.
  for (std::size_t i = 0; i < states.size(); ++i) {
    const int number = DXSenderKinds()[i].Number;
    if (number != setup.DefaultXMode) continue;
    const bool partner = IsPartnerButton(states[i].Button);
    // With DefaultXMode 9, NX101 is checked again only if enabled, so not for an import file; 1 or
    // 2 is checked even when its button is disabled.
    states[i].Checked = number == 1 || number == 2 || (partner ? states[i].Shown : states[i].Enabled);
  }
  return states;
}

std::string X101SubCode(const std::string& certificateKind, bool since20120229) {
  static const char* const kOwnTemplates[] = {"02", "04", "08", "09", "11", "12", "13", "14", "15"};
  for (const char* code : kOwnTemplates)
    if (certificateKind == code) return certificateKind;
  // "16" and "17" count only with since20120229 set; before that they fall to "00", as any code
  // outside the list does, for example "03".
  if (since20120229 && (certificateKind == "16" || certificateKind == "17")) return certificateKind;
  return "00";
}

std::string PartnerConfirmCaption(const std::string& button, int kovaDataMode, int hvmrMode) {
  if (button == "SeaCargoRBtn") return "Dorvel電子要保書"_b5;
  if (button == "SVTPolicyRBtn") return "Sovett裝貨單"_b5;
  if (button == "KOVAPolicyRBtn") {
    if (kovaDataMode == 1) return "Mirtan保單報關行資料"_b5;
    if (kovaDataMode == 2) return "Mirtan保單客戶資料"_b5;
    return "Mirtan電子要保書"_b5;
  }
  // Whatever is not one of the three buttons above ends here, so call this for partner buttons
  // only, as HandOverTemplateKind does.
  return hvmrMode != 0 ? "Halvar電子要保書"_b5 : "電子要保書"_b5;
}

bool SeaCargoFolderReady(bool seaCargoByVYR, const std::string& exportFolder) {
  // With seaCargoByVYR the folder is not looked at, so an empty or missing one raises no warning.
  if (seaCargoByVYR || (!exportFolder.empty() && FolderExists(exportFolder))) return true;
  if (exportFolder.empty())
    ShowMessageBox("沒有設定電子要保書匯出資料夾 !"_b5, mtWarning, mbOK);
  else
    ShowMessageBox("電子要保書匯出資料夾不存在 !"_b5 + "\r\n" + exportFolder, mtWarning, mbOK);
  return false;
}

std::string DXSeparatorLine() { return "    " + std::string(57, '-'); }

// Starts the result list afresh. With an ID entry it makes three lines, and AddCheckEndTime relies
// on that number.
void AddFileHeaderLines(std::vector<std::string>& lines, const std::string& dataFile,
                        const std::string& declNo, int idEntry, const std::string& id) {
  lines.clear();
  std::string name = NameOfPath(dataFile);
  // Only the last extension is cut: "A.B.dat" is shown as "A.B".
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  lines.push_back("資料檔 "_b5 + name + " <" + FolderOfPath(dataFile) + ">");
  lines.push_back("    報單號碼："_b5 + (declNo.empty() ? "(空白)"_b5 : declNo));
  if (idEntry != 0) lines.push_back("    訊息編號："_b5 + (id.empty() ? "(空白)"_b5 : id));
}

// Must follow AddFileHeaderLines directly: its lines then take the places 3 to 5, with the check
// line at 4.
void AddCheckStartLines(std::vector<std::string>& lines) {
  lines.push_back(DXSeparatorLine());
  lines.push_back("    資料邏輯檢查..."_b5 + ClockText());
  lines.push_back(DXSeparatorLine());
}

void AddCheckEndTime(std::vector<std::string>& lines, int errors, int warnings) {
  // Place 4 is the check's start line: three heading lines and a separator stand before it. A line
  // added further up would send the end time to the wrong place.
  if (lines.size() > 4) lines[4] += " 結束時間..."_b5 + ClockText();
  // A check without findings leaves no separator of its own under the start line.
  if (errors == 0 && warnings == 0 && lines.size() > 5) lines.erase(lines.begin() + 5);
}

void AddCheckSummary(std::vector<std::string>& lines, int errors, int warnings, bool partner) {
  const std::string errorPart = std::to_string(errors) + " 個錯誤"_b5;
  const std::string warningPart = std::to_string(warnings) + " 個警告 !"_b5;
  std::string text;
  if (errors > 0 && warnings > 0) {
    text = "    發現 "_b5 + errorPart + "及 "_b5 + warningPart;
  } else if (warnings > 0) {
    text = "    發現 "_b5 + warningPart;
  } else if (errors > 0) {
    // The closing " !" is part of warningPart, so it has to be added by hand when only errors are
    // named.
    text = "    發現 "_b5 + errorPart + " !";
  } else {
    text = "    沒有發現錯誤。"_b5;
  }
  lines.push_back(DXSeparatorLine());
  lines.push_back(LocalizeWording(text));
  lines.push_back(DXSeparatorLine());
  if (!partner) {
    lines.push_back("    PlugIn 的版本："_b5 + PlugInVersion());
    lines.push_back(DXSeparatorLine());
  }
}

// Does not stop errors by itself: with 2 errors, no warnings and forceSend off it returns true
// without asking. The caller must already have turned away a failed check that is not forced.
bool ConfirmSendAfterCheck(const std::string& caption, int errors, int warnings, bool forceSend) {
  if (errors > 0 && forceSend) {
    return ShowMessageBox("發現 "_b5 + CountsText(errors, warnings) + "，要強迫傳送嗎 ?"_b5 + "\r\n\r\n" +
                              "因有邏輯檢查上的錯誤，如果強迫"_b5 + "\r\n" +
                              "傳送可能會產生不可預期的錯誤 !"_b5,
                          mtConfirmation, mbYes | mbNo) == mrYes;
  }
  // A forced send was answered above, so its warnings are not asked about a second time.
  if (warnings == 0) return true;
  return ShowMessageBox(
             "檢查 "_b5 + caption + " 時，發現有 [警告性] 的錯誤 !"_b5 + "\r\n\r\n" + "是否要繼續傳送 ?"_b5,
             mtInformation, mbYes | mbNo) == mrYes;
}

template <>
HookSet<DXSendHooks>& HooksOf<DXSendHooks>() {
  // A single set serves the whole program, so hooks installed anywhere apply to each send that
  // follows.
  static HookSet<DXSendHooks> hooks;
  return hooks;
}

namespace {

// The chosen kind and its check, with the file heading written; null after
// the warning when nothing usable is chosen, or when the user stopped at a
// bad character.
const DXKindInfo* StartDXRun(const DXSendRequest& request, std::vector<std::string>& lines) {
  const bool certificateBody = request.Button == "X101RBtn" || request.Button == "NX101RBtn";
  // The scan comes before the result lines are touched, so stopping at a bad character leaves the
  // previous list as it was.
  if (!ScanTableForBadChars(request.Context.WorkFolder, certificateBody ? bcETrade : bcItem)) return nullptr;
  // From here on such an X401 request is an NX401 one: info->Button is then NX401RBtn, and
  // SendDXMessage treats it as a written message instead of a template kind.
  const bool asNX401 = request.Button == "X401RBtn" && request.NX401Export;
  const DXKindInfo* info = FindDXSenderKind(asNX401 ? "NX401RBtn" : request.Button);
  const DXMessageHandlers* handlers = info ? FindDXMessageHandlers(info->Kind) : nullptr;
  // Both runs dereference the handlers without a test of their own and rely on this one.
  if (!handlers || !handlers->Check) {
    ShowMessageBox("請先選擇要傳輸的訊息 !"_b5, mtWarning, mbOK);
    return nullptr;
  }
  // Called only once the run is certain to begin, after both reasons for refusal.
  if (request.Started) request.Started();
  const SendContext& context = request.Context;
  AddFileHeaderLines(lines, context.DataFilePath, DeclarationNo(context), info->IDEntry,
                     Trim(ReadHeaderValue(context, info->IDEntry)));
  // Reset before the check so that counts of an earlier run cannot reach the summary or the
  // questions.
  Global.LastDXCheckErrors = Global.LastDXCheckWarnings = 0;
  return info;
}

// The plug-in validates the XML the kind's writer makes of the data; the
// certificate and export quarantine sent through the templates have no
// writer of their own here.
void ValidateByPlugIn(const DXSendRequest& request, const DXKindInfo& info, std::vector<std::string>& lines) {
  // Told in the list, so that the user does not take the missing findings for a passed validation.
  if (info.Kind == std::string("X101") || info.Kind == std::string("X401")) {
    lines.push_back(std::string("    ") + info.Kind + " 沒有提供 PlugIn 的檢查 !"_b5);
    lines.push_back(DXSeparatorLine());
    return;
  }
  const DXMessageHandlers* handlers = FindDXMessageHandlers(info.Kind);
  std::vector<std::string> message;
  WrittenMessage written;
  if (!handlers || !handlers->WriteXml) return;
  // The XML writer is used whatever the account's mode, and the message is made from the data
  // anew; nothing of it is kept for a later send.
  if (!handlers->WriteXml(request.Context.WorkFolder, message, &written)) {
    if (!written.Refusal.empty()) {
      lines.push_back("    " + written.Refusal);
      lines.push_back(DXSeparatorLine());
    }
    return;
  }
  // The program folder may be read-only; the file goes with the user's data.
  const std::string file = UserDataFolder() + "PlugInValidateXMLTempFile.XML";
  // A failure here is not looked at; it shows up as the failed write below.
  std::error_code made;
  std::filesystem::create_directories(ToFsPath(UserDataFolder()), made);
  if (!WriteXMLMessage(info.Kind, message, file)) {
    lines.push_back("    " + file + " 無法寫入 !"_b5);
  } else {
    ValidateXMLByPlugIn(info.Kind, file, lines);
  }
  lines.push_back(DXSeparatorLine());
}

// The certificate's values read from the header, confirmed by the user
// before the message is made.
bool ConfirmNX101Send(const SendContext& context) {
  const auto value = [&context](int entry) { return Trim(ReadHeaderValue(context, entry)); };
  return ConfirmCertificateOfOrigin({value(15754), value(15702), value(15706), value(15730)},
                                    "關港貿單一窗口"_b5);
}

// X101, X401 and the partner kinds go to their template builder after the
// question; they are never sent with errors.
bool HandOverTemplateKind(const DXSendRequest& request, const DXKindInfo& info,
                          const DXMessageHandlers& handlers, std::vector<std::string>& lines) {
  // Expects a passed check and a HandOver that is set, both of which SendDXMessage has tested. A
  // refused question or an unusable export folder returns false before the builder is called.
  const std::string button = info.Button;
  const bool partner = IsPartnerButton(button);
  const std::string caption =
      partner ? PartnerConfirmCaption(button, Global.KOVADataMode, request.HVMRMode) : std::string(info.Kind);
  // The last argument keeps forcing out: only warnings can raise a question here.
  if (!ConfirmSendAfterCheck(caption, Global.LastDXCheckErrors, Global.LastDXCheckWarnings, false))
    return false;
  // The kind as label and "00" as sub-code hold for the partner formats not named below; each
  // branch changes only what differs.
  DXTemplateSend send{info.Kind, info.Kind, "00"};
  if (button == "X101RBtn") {
    send.Label = "A401";
    // The sum runs headless on the certificate's body before it is built;
    // a sum that cannot run leaves the body as the user saved it.
    if (request.PureSum) SumX101Body();
    // Read after the optional sum. A certificate kind of "04" gives "04", one without a template
    // of its own gives "00".
    send.SubCode = X101SubCode(Trim(ReadHeaderValue(request.Context, 15702)), Global.Since20120229);
  } else if (button == "X401RBtn") {
    // The builder takes the X401 code its check left.
    send.Label = "A302";
    send.SubCode.clear();
  } else if (button == "SeaCargoRBtn") {
    send.Label = "Cargo";
    const ETradeSettings settings = LoadETradeSettings();
    // The folder is tested only after the user agreed to send, and its warning box has already
    // told the reason when this returns false.
    if (!SeaCargoFolderReady(settings.SeaCargoByVYR, settings.XSEADataPath)) return false;
  }
  return handlers.HandOver(request, send, lines);
}

}  // namespace

// Runs the check without sending. The result is that of the kind's own check alone; what the
// plug-in finds is added to lines but does not change it.
bool CheckDXMessage(const DXSendRequest& request, std::vector<std::string>& lines) {
  const DXKindInfo* info = StartDXRun(request, lines);
  if (!info) return false;
  const bool passed = FindDXMessageHandlers(info->Kind)->Check(request.Context.WorkFolder, lines);
  AddCheckSummary(lines, Global.LastDXCheckErrors, Global.LastDXCheckWarnings,
                  IsPartnerButton(request.Button));
  // The validation follows the summary and runs even after a failed check; partner formats are
  // left out.
  if (request.PlugInValidate && !IsPartnerButton(request.Button)) ValidateByPlugIn(request, *info, lines);
  // Copied last, so that the kept list includes the plug-in's findings.
  Global.LastETradeCheckLines = lines;
  Global.LastETradeCheckLineNo = 1;
  return passed;
}

// Returns true only when the message went out. A failed check, a refused question and a failed
// transmission all give false, and lines tells more where a step left a reason.
bool SendDXMessage(const DXSendRequest& request, std::vector<std::string>& lines) {
  const DXKindInfo* info = StartDXRun(request, lines);
  if (!info) return false;
  // A reference into the handler table, used until the hand-over; the kind's entry must not be
  // removed meanwhile.
  const DXMessageHandlers& handlers = *FindDXMessageHandlers(info->Kind);
  const bool partner = IsPartnerButton(info->Button);
  AddCheckStartLines(lines);
  const bool passed = handlers.Check(request.Context.WorkFolder, lines);
  // Taken right after the check, so that the end time, the summary and the question for written
  // messages work with the same numbers.
  const int errors = Global.LastDXCheckErrors, warnings = Global.LastDXCheckWarnings;
  AddCheckEndTime(lines, errors, warnings);
  AddCheckSummary(lines, errors, warnings, partner);
  bool sent = false;
  const std::string button = info->Button;
  // Judged by info->Button, not by the request's, so an X401 sent as NX401 does not count as a
  // template kind.
  const bool templateKind = button == "X101RBtn" || button == "X401RBtn" || partner;
  if (templateKind && !handlers.HandOver) {
    // A template kind that can be checked but has no builder yet is never
    // reported sent.
    lines.push_back(std::string("    ") + info->Kind + " 訊息尚無法產生，此訊息沒有傳輸 !"_b5);
    lines.push_back(DXSeparatorLine());
  } else if (handlers.HandOver) {
    // ForceSend has no effect on this path, since passed is required.
    sent = passed && HandOverTemplateKind(request, *info, handlers, lines);
  } else if ((passed || request.ForceSend) &&
             ConfirmSendAfterCheck(info->Kind, errors, warnings, request.ForceSend) &&
             (info->Kind != std::string("NX101") || ConfirmNX101Send(request.Context))) {
    // The null says that no message is built yet, so SendPreparedMessage ensures the ID and calls
    // the writer itself. For NX101 the certificate's values were confirmed last, after the
    // question about errors or warnings.
    sent = SendPreparedMessage(request, info->Kind, nullptr, WrittenMessage{}, lines);
  }
  // Kept whether or not the message was sent; only a run refused by StartDXRun leaves the earlier
  // list in place.
  Global.LastETradeCheckLines = lines;
  Global.LastETradeCheckLineNo = 1;
  return sent;
}

}  // namespace vyr
