// The single-window sender's result list buttons (print and save), the
// reply reader it opens, and the settings items of a supervisor, after which
// the accounts and the send button are read again.
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/Wording.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SenderChoices.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/ui/ETradeFieldFrm.h"
#include "edi/etrade/ui/ETradeSettingFrm.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "edi/singlewindow/sender/ui/DXIDPSWFrm.h"
#include "edi/singlewindow/sender/ui/DXSenderFrm.h"
#include "platform/db/DbValue.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/MemoPrint.h"

namespace vyr {

using namespace literals;

void TDXSenderFrm::AddResultButtons(QHBoxLayout* row) {
  auto* printBtn = new QPushButton(Caption("列 印"), this);
  printBtn->setObjectName("PrintBtn");
  auto* saveBtn = new QPushButton(Caption("存 檔"), this);
  saveBtn->setObjectName("SaveBtn");
  row->addWidget(printBtn);
  row->addWidget(saveBtn);
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(saveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
}

// The member pointers in the table let a single loop build the items, so a further setting needs
// just a new row here and its click method.
void TDXSenderFrm::AddSettingItems(QMenu* settings) {
  const struct {
    const char* Name;
    const char* Text;
    void (TDXSenderFrm::*Click)();
  } items[] = {
      {"SetXMLEDISiteMenuItem", "設定單一窗口帳號", &TDXSenderFrm::SetXMLEDISiteMenuItemClick},
      {"SetTVUVSiteMenuItem", "設定關貿及汎宇帳號", &TDXSenderFrm::SetTVUVSiteMenuItemClick},
      {"SetFieldMenuItem", "設定傳送欄位", &TDXSenderFrm::SetFieldMenuItemClick},
  };
  for (const auto& entry : items) {
    QAction* item = settings->addAction(Caption(entry.Text));
    item->setObjectName(entry.Name);
    // Supervisor is read once, while the menu is built; for other users the items stay visible but
    // greyed out.
    item->setEnabled(Global.Supervisor);
    // The pointer is copied because the table is a local array: the lambda runs long after this
    // method has returned.
    const auto click = entry.Click;
    connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
  }
}

// The rows come from lines_, not from the text shown in the memo, so the printout follows the
// stored results of the run.
ReportDocument TDXSenderFrm::PrintDocument() const {
  Report report = BuildMemoPrintReport(LocalizeWording("關港貿單一窗口簽審訊息傳送視窗"_b5));
  RowListSource rows = MemoPrintRows({}, lines_);
  QtTextMeasurer measurer;
  return PrepareReport(report, &rows, measurer);
}

void TDXSenderFrm::PrintBtnClick() { PreviewReport(PrintDocument(), this); }

void TDXSenderFrm::SaveBtnClick() {
  SaveDialogRequest request;
  request.Filter = "Text files (*.TXT)|*.TXT";
  request.InitialFolder = Global.OpenDataFolder;
  std::string name = Global.OpenDataName;
  // The extension is dropped in either case of letters, "A12.dbd" giving "A12"; a name of four
  // characters or fewer is kept whole.
  if (name.size() > 4 && AsciiUpper(name.substr(name.size() - 4)) == ".DBD") name.resize(name.size() - 4);
  request.FileName = CheckListFileName(name, Today());
  const std::string path = ShowSaveDialog(request);
  if (path.empty()) return;
  std::string error;
  const bool saved = SaveCheckList(path, lines_, error);
  // The list is shown again whether or not the save worked, and before either message box opens,
  // so the user sees lines_ as SaveCheckList left it.
  ShowResults();
  if (!saved) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  ShowMessageBox("已存至 ..."_b5 + "\r\n" + path, mtInformation, mbOK);
}

void TDXSenderFrm::ReadMsgBtnClick() {
  // Opened from here the reply window offers no data file of its own to
  // read; a file it still names closes the sender for its opener. Hiding a
  // dialog ends its modal run: the sender stays beneath the browser.
  const std::string file = OpenSingleWindowReplies(kReplyWindowForSender);
  raise();
  if (file.empty()) return;
  // The file and the jump result must be set before done(), since the opener reads them once the
  // modal run has ended.
  ReturnedFile = file;
  jumpResult_ = 1;
  done(QDialog::Accepted);
}

// The accounts are read again however the form was closed, because its result is not looked at.
void TDXSenderFrm::SetXMLEDISiteMenuItemClick() {
  {
    TDXIDPSWFrm form(this, "eTrade");
    form.exec();
  }
  const AccountListing accounts = ListDXFTPIDAccounts("T", 0);
  accountEntries_ = accounts.Entries;
  rememberedAccount_ = accounts.Current;
  // Tag 0 stands for neither the VAN accounts (1) nor the single-window accounts (2), so the box
  // no longer counts as filled with a list from before the change. It has to be reset ahead of
  // FollowAccountBox.
  accountBoxTag_ = 0;
  FollowAccountBox();
  raise();
  ShowCaption();
}

void TDXSenderFrm::SetTVUVSiteMenuItemClick() {
  // Hiding a dialog ends its modal run: the sender stays beneath the settings.
  TeTradeSettingFrm form(this);
  // Only an accepted form leads to a reload; after a cancel the accounts, field numbers and send
  // button stay as they were.
  const bool accepted = form.exec() == QDialog::Accepted;
  if (accepted) {
    LoadETradeFieldNumbers();
    const ETradeSettings settings = LoadETradeSettings();
    vanAccounts_.clear();
    for (const VanAccountLine& account : ReadVANAccounts(settings.VANID, "T"))
      vanAccounts_.push_back(account.Name);
    accountBoxTag_ = 0;
    FollowAccountBox();
    ShowPartnerAccountBox();
    SendButtonInput input;
    input.VanAccounts = static_cast<int>(vanAccounts_.size());
    // With DoSeaCargo off the partner accounts count as 0 and are not read at all.
    input.PartnerAccounts = settings.DoSeaCargo ? static_cast<int>(ReadVANAccounts("4", "T").size()) : 0;
    input.DoSeaCargo = settings.DoSeaCargo;
    input.SeaCargoByVYR = settings.SeaCargoByVYR;
    input.DoSVTPolicy = settings.DoSVTPolicy;
    input.DoKOVAPolicy = settings.DoKOVAPolicy;
    input.DoHVMRPolicy = settings.DoHVMRPolicy;
    // The own link depends on the chosen VAN: "1" needs TVByVYR, "2" needs UVCByVYR, and another
    // VANID gives false whatever the two switches say.
    input.OwnLink =
        (settings.VANID == "1" && settings.TVByVYR) || (settings.VANID == "2" && settings.UVCByVYR);
    // The button's present state is part of the input, so this must be read before setEnabled
    // below changes it.
    input.WasEnabled = senderBtn_->isEnabled();
    input.HasData = hasData_;
    const SendButtonState state = ChooseSendButton(input);
    senderBtn_->setEnabled(state.Enabled);
    // An empty caption means the button keeps the text it has.
    if (!state.Caption.empty()) senderBtn_->setText(QtFromBig5(LocalizeWording(state.Caption)));
  }
  raise();
}

void TDXSenderFrm::SetFieldMenuItemClick() {
  {
    TeTradeFieldFrm form(this);
    form.exec();
  }
  raise();
}

// The caption is expected in Big5, and the label must already have been built, as the pointer
// starts out null.
void TDXSenderFrm::ShowFileNameLabel(const std::string& caption) {
  fileNameLabel_->setText(QtFromBig5(caption));
  fileNameLabel_->show();
}

void TDXSenderFrm::keyPressEvent(QKeyEvent* event) {
  // The modifiers are compared exactly, so Ctrl+Shift+F8 is not taken here. Keys not handled go on
  // to QDialog, which keeps Esc closing the window.
  if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::ControlModifier) {
    ReadMsgBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
