/*
 * Carries one update from the question to the installation. Run asks the service over one of two
 * TCP channels, and HandleReply turns the classified answer into a package, the signed update list
 * or an offer to force the update. The update type given at construction decides the path at each
 * of these steps, so TargetPath has to be set before Run for type 3. Failures are told through the
 * progress text, not through return values. CurrentUpdateTargets separately collects the folders
 * that the listed files go into.
 */
#include "shell/update/UpdateSession.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "common/updates/CodeTableDates.h"
#include "platform/db/FieldDefs.h"
#include "platform/net/FileTransfer.h"
#include "platform/net/TcpExchange.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "shell/update/ServiceRequests.h"

namespace vyr {

using namespace vyr::literals;

UpdateSession::UpdateSession(int updateType, UpdateView& view, UpdateServiceSettings settings,
                             UpdateTargets targets)
    : updateType_(updateType), view_(view), settings_(std::move(settings)), targets_(std::move(targets)) {}

// The localized text is stored before the view gets it, so LastProgress is already current if the
// view handles events while showing it.
void UpdateSession::ShowProgress(const std::string& big5) {
  lastProgress_ = LocalizeWording(big5);
  view_.ShowProgress(lastProgress_);
}

// A non-zero LinePort selects the line channel alone; when it fails, the socket channel is not
// tried instead. On a connection failure the progress text has named the reason before the empty
// reply makes Run stop.
std::string UpdateSession::AskService() {
  const ServiceRequestFields fields = CollectRequestFields(updateType_, settings_.SiteCode);
  if (settings_.LinePort != 0) {
    ShowProgress("... 建立連線中 ..."_b5);
    const TcpExchangeResult result =
        ExchangeOverTcp(settings_.ServiceHost, settings_.LinePort, BuildLineRequest(fields), ReplyForm::Line);
    switch (result.Stage) {
      case TcpStage::NotConnected: ShowProgress("... 無法連線 ..."_b5); return {};
      case TcpStage::SendFailed: ShowProgress("... 檢查是否需要更新時失敗 ..."_b5); return {};
      case TcpStage::ReplyFailed: ShowProgress("... 等待主機回覆時失敗 ..."_b5); return {};
      case TcpStage::Ok: ShowProgress("... 檢查是否需要更新 ..."_b5); return result.Reply;
    }
    return {};
  }
  ShowProgress("... 連線中 ..."_b5);
  const TcpExchangeResult result = ExchangeOverTcp(settings_.ServiceHost, settings_.ServicePort,
                                                   BuildSocketRequest(fields), ReplyForm::Burst);
  if (result.Stage == TcpStage::NotConnected || result.Stage == TcpStage::SendFailed) {
    ShowProgress("... Socket 連線失敗 ..."_b5);
    return {};
  }
  ShowProgress("... 檢查是否需要更新 ..."_b5);
  // A reply that fails on this channel goes on as the text "Error" for HandleReply to classify,
  // whereas the line channel returns an empty text and ends the run. Only this channel's reply is
  // URL-decoded.
  return result.Stage == TcpStage::Ok ? UrlDecode(result.Reply) : "Error";
}

bool UpdateSession::Run() {
  if (!UpdateServerSet(settings_)) {
    ShowProgress("... 尚未設定更新主機 (系統設定 MorvekIP)，無法檢查更新 ..."_b5);
    return false;
  }
  const std::string reply = AskService();
  return !reply.empty() && HandleReply(reply);
}

// The result tells the form whether to close itself, not whether the update worked, so the outcome
// of the install calls is not passed on.
bool UpdateSession::HandleReply(const std::string& reply) {
  switch (ClassifyServiceReply(reply)) {
    case ServiceAnswer::Yes:
      if (updateType_ == 3)
        InstallTransportTools(TargetPath, "HTTPSSSL.Zip");
      else if (updateType_ == 4)
        RunProgramUpdate();
      else
        ApplyCodeTablePackage();
      return false;
    case ServiceAnswer::No:
      // Types 3 and 4 have no forced update; the form stays open with the last progress text.
      if (updateType_ == 3 || updateType_ == 4) return false;
      // Inverted because OfferForcedUpdate gives false when the user declines, and that is the one
      // case in which the form closes.
      return !OfferForcedUpdate();
    case ServiceAnswer::Busy: ShowProgress("... 主機忙碌，請稍後再試 ..."_b5); return false;
    case ServiceAnswer::Error: ShowProgress("... 連線接收失敗 ..."_b5); return false;
    case ServiceAnswer::Other: return false;
  }
  return false;
}

// After a "No": the user may force the update. False when declined.
bool UpdateSession::OfferForcedUpdate() {
  std::string text = updateType_ == 1   ? "匯率資料已是最新的，不需要再更新"_b5
                     : updateType_ == 5 ? "通關代碼已是最新的，不需要再更新"_b5
                                        : "稅則資料已是最新的，不需要再更新"_b5;
  text += "。"_b5 + "\r\n\r\n" + "如果您要強迫更新，請按 [是] 鈕。"_b5;
  // The three-button question appears only for exchange rates with no retention limit in force.
  // With RetentionCheck on and RetentionDays at 30, the two-button question is asked instead, and
  // Yes sets AllHistory.
  if (updateType_ == 1 && !(Global.RetentionCheck && Global.RetentionDays > 0)) {
    text += "\r\n" + "要更新歷年資料請按 [全部是]，"_b5 + "\r\n" + "按 [是] 只更新最近三旬的資料。"_b5;
    const int answer = ShowMessageBox(text, mtInformation, mbYes | mbYesToAll | mbCancel);
    if (answer != mrYes && answer != mrYesToAll) return false;
    AllHistory = answer == mrYesToAll;
  } else {
    if (ShowMessageBox(text, mtInformation, mbYes | mbCancel) != mrYes) return false;
    if (updateType_ == 1) AllHistory = true;
  }
  ApplyCodeTablePackage();
  return true;
}

void UpdateSession::RunProgramUpdate() {
  ShowProgress("... 連線至Morvek網站 ..."_b5);
  if (!LoadSignedList()) {
    ShowProgress("... 取得下載資訊失敗 ..."_b5);
    return;
  }
  ShowProgress("... 正在下載資料 ..."_b5);
  ShowProgress("... 成功取得下載資訊 ..."_b5);
  // Lines of kind "Package" only carry the digests of the code-table packages.
  std::vector<UpdateListEntry> offered;
  std::copy_if(list_.begin(), list_.end(), std::back_inserter(offered),
               [](const UpdateListEntry& entry) { return !SameName(entry.Kind, "Package"); });
  UpdateChoices choices = EvaluateUpdateList(offered, targets_, CodeTableRefreshDate);
  // The dialog writes the user's ticks into NeedsUpdate, so from here on that field holds the
  // user's choice and no longer the result of the evaluation.
  const bool chosen = view_.ChooseEntries(choices, settings_.DownloadByHttp ? std::string() : ftpHost_);
  view_.ShowHost({});
  if (!chosen) {
    ShowProgress("... 由使用者取消下載 ..."_b5);
  } else {
    if (settings_.DownloadByHttp) view_.ShowHost(LocalizeWording("使用 Http 下載"_b5));
    // Selectable is tested as well because an entry that cannot be installed may still carry a
    // tick. A failed entry is not counted and does not stop the others: three ticked with one
    // failing reports 2.
    for (const UpdateChoice& choice : choices.Items)
      if (choice.NeedsUpdate && choice.Selectable && InstallEntry(choice)) ++installed_;
    ShowProgress("... 更新了 "_b5 + std::to_string(installed_) + " 個檔案 ..."_b5);
  }
  view_.ShowHost({});
  // The downloaded list is removed after a cancel too.
  ForceDeleteFile(UpgradeFolder() + kUpdateListName);
  if (chosen && choices.HasProgram && !choices.NewProgram.empty()) {
    // The program entry is recognised by its target path; the note appears only when that entry
    // was not open to selection.
    const auto program =
        std::find_if(choices.Items.begin(), choices.Items.end(),
                     [&](const UpdateChoice& choice) { return choice.Target == choices.NewProgram; });
    if (program != choices.Items.end() && !program->Selectable)
      view_.ShowNewProgram(LocalizeWording("(主程式已經是新的)"_b5));
  }
}

UpdateTargets CurrentUpdateTargets() {
  // Folders are copied as they stand; one left empty counts as not set.
  UpdateTargets targets;
  targets.SystemFolder = Global.ProgramPath;
  // The single-window and trade messages share one folder of conversion
  // tables; it is read from the file, since the settings form may have just
  // changed it.
  targets.ConversionTableFolder = ReadSystemINI("System", "eTradeDTXPath");
  targets.TradeConversionFolder = targets.ConversionTableFolder;
  targets.PictureFolder = Global.UserImagePath;
  targets.ProgramFolder = Global.ProgramPath;
  targets.SharedProgramFolder = Global.VYRHostPath;
  targets.DatabaseFolder = Global.DatabasePath;
  targets.SharedDatabase = Global.DatabaseMode == 1;
  targets.ProgramFileName = Global.ProgramFileName;
  return targets;
}

}  // namespace vyr
