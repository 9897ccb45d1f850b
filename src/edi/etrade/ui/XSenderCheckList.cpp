// The trade-facilitation sender's check list and the ways out of it: its
// print, the jump back to the field a finding names, the reply reader, and
// the settings form after which the accounts and the send button are read
// again.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/Wording.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/SenderChoices.h"
#include "edi/etrade/ui/ETradeSettingFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/MemoPrint.h"

namespace vyr {

using namespace literals;

// Prints the memo of the latest run, not the text in the edit, so it matches what CloseBtnClick or
// SaveBtnClick last left in run_.Memo. Preparing the report needs a measurer, since the layout
// depends on text widths.
ReportDocument TXSenderFrm::PrintDocument() const {
  Report report = BuildMemoPrintReport(LocalizeWording("貿易便捷化 XML 訊息"_b5));
  RowListSource rows = MemoPrintRows({}, run_.Memo.Lines());
  QtTextMeasurer measurer;
  return PrepareReport(report, &rows, measurer);
}

void TXSenderFrm::PrintBtnClick() { PreviewReport(PrintDocument(), this); }

// The line is the zero-based index of a memo line. A result of 0 from the parser means the line
// names no place, and the dialog then stays open. Otherwise the targets are filled before done()
// ends the dialog, with negative numbers raised to 0.
void TXSenderFrm::ErrorMemoDblClick(int line) {
  if (mode_ < 1) return;
  int itemNo = 0, entryNo = 0;
  std::string part, fieldName;
  if (ParseCheckMessageAtCaret(run_.Memo.Lines(), line, itemNo, entryNo, part, fieldName) == 0) return;
  EntryTarget = std::max(entryNo, 0);
  ItemTarget = std::max(itemNo, 0);
  GotoTarget = fieldName;
  GotoMessage = part;
  done(QDialog::Accepted);
}

void TXSenderFrm::ReadMsgBtnClick() {
  if (LoadETradeSettings().ASKPath.empty()) {
    ShowMessageBox("尚未設定回訊資料夾 !"_b5 + FolderSettingHint(), mtInformation, mbOK);
    return;
  }
  // Hiding a dialog ends its modal run: the sender stays beneath the reader.
  TXReaderFrm reader(parentWidget());
  const bool chosen = reader.exec() == QDialog::Accepted;
  if (chosen) ReturnedFile = reader.ReturnedFile;
  raise();
  if (chosen) done(QDialog::Accepted);
}

// A cancelled form changes nothing here. After OK the field numbers and account lists are read
// again, because the form may have altered what they were loaded from.
void TXSenderFrm::SetDirMenuItemClick() {
  TeTradeSettingFrm form(this);
  const bool accepted = form.exec() == QDialog::Accepted;
  raise();
  if (!accepted) return;
  LoadETradeFieldNumbers();
  ReloadAccounts();
}

// The order matters: filling sets the lists, the visibility of the boxes depends on their counts,
// and the send button on the number of accounts. A database error counts as no GTM table, so the
// GTM list is then left as it was.
void TXSenderFrm::ReloadAccounts() {
  bool gtm = false;
  try {
    gtm = FindDatabase("")->TableExists("GTMIDPSW");
  } catch (const DbError&) {
  }
  FillAccountBoxes(gtm);
  FollowAccountBoxes();
  RefreshSendButton();
}

void TXSenderFrm::RefreshSendButton() {
  // Without a data file the button stays off and says so.
  if (!hasData_) return;
  const ETradeSettings settings = LoadETradeSettings();
  SendButtonInput input;
  input.VanAccounts = static_cast<int>(sendAccounts_.size());
  input.PartnerAccounts = static_cast<int>(partnerAccounts_.size());
  input.DoSeaCargo = settings.DoSeaCargo;
  input.SeaCargoByVYR = settings.SeaCargoByVYR;
  input.DoSVTPolicy = settings.DoSVTPolicy;
  input.DoKOVAPolicy = settings.DoKOVAPolicy;
  input.DoHVMRPolicy = settings.DoHVMRPolicy;
  // The link switch has to belong to the VAN in use: VANID "1" with TVByVYR set gives true, while
  // VANID "1" with only UVCByVYR set gives false.
  input.OwnLink = (settings.VANID == "1" && settings.TVByVYR) || (settings.VANID == "2" && settings.UVCByVYR);
  input.WasEnabled = senderBtn_->isEnabled();
  input.HasData = hasData_;
  const SendButtonState state = ChooseSendButton(input);
  senderBtn_->setEnabled(state.Enabled);
  if (!state.Caption.empty()) senderBtn_->setText(QtFromBig5(LocalizeWording(state.Caption)));
}

void TXSenderFrm::ShowFileNameLabel(const std::string& caption) {
  fileNameLabel_->setText(QtFromBig5(caption));
  fileNameLabel_->show();
}

void TXSenderFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F8 && event->modifiers() == Qt::ControlModifier) {
    ReadMsgBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The click position is in viewport coordinates, as cursorForPosition expects. Block numbers start
// at 0 and ignore line wrapping, so a wrapped finding still yields its own memo line. Returning
// true keeps the edit from selecting a word.
bool TXSenderFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == errorMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    ErrorMemoDblClick(errorMemo_->cursorForPosition(click->position().toPoint()).blockNumber());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
