#include "edi/flat/ui/Report5110Frm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/flat/replies/DutyNoticeReplies.h"
#include "edi/flat/replies/ReplyFolders.h"
#include "edi/flat/ui/NoticeListGrid.h"
#include "platform/report/DisplayMask.h"
#include "platform/system/Clock.h"

namespace vyr {

TReport5110Frm::TReport5110Frm(QWidget* owner) : QDialog(owner) {
  setObjectName("Report5110Frm");
  setWindowTitle(Caption("5110 海關進口貨物稅費繳納證兼匯款申請書") + " (MH5110)");
  auto* layout = new QVBoxLayout(this);
  listGrid_ = MakeNoticeListGrid(
      this, "ListDBGrid",
      {Caption("報單號碼"), Caption("接收回覆時間"), QString(), Caption("納稅人統編"), Caption("繳款截止日"),
       Caption("稅費合計"), Caption("繳納原因"), Caption("應否查驗")});
  layout->addWidget(listGrid_);
  auto* buttons = new QHBoxLayout;
  stopBtn_ = CaptionButton(this, "StopBtn", "停止讀取", false);
  stopBtn_->setEnabled(false);
  auto* exitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  buttons->addWidget(stopBtn_);
  buttons->addStretch();
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  connect(stopBtn_, &QPushButton::clicked, this, [this] { StopReading(); });
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TReport5110Frm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!repliesRead_) QTimer::singleShot(0, this, [this] { ListAndReadReplies(); });
}

void TReport5110Frm::ListAndReadReplies() {
  OpenDutyNoticeList();
  if (repliesRead_) return;
  repliesRead_ = true;
  stopRequested_ = false;
  stopBtn_->setEnabled(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ReadReplyFolders(ReadDutyNoticeReplies, report_, [this](const std::string&) {
    QApplication::processEvents();
    return !stopRequested_;
  });
  QApplication::restoreOverrideCursor();
  stopBtn_->setEnabled(false);
  if (!report_.Messages.empty()) {
    std::string text;
    for (const std::string& message : report_.Messages) text += message + "\r\n";
    ShowMessageBox(text, mtWarning, mbOK);
  }
}

void TReport5110Frm::OpenDutyNoticeList() {
  rows_ = ReadDutyList("", DutyListConditions(Filter, CurrentClock().Now()));
  listGrid_->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const DutyListRow& row = rows_[r];
    SetNoticeListRow(listGrid_, r,
                     {row.AppNo, row.SendDateTime ? FormatDateText("eee/mm/dd hh:nn", row.SendDateTime) : "",
                      row.IE, row.DutyBan, row.EndDate ? FormatDateText("eee/mm/dd", row.EndDate) : "",
                      FormatNumberMask(row.TaxTot, "#,##0"), row.IssueReason, row.ExamineCode},
                     row.Printed);
  }
}

}  // namespace vyr
