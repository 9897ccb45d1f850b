/*
 * Drives a dialog that scans the reply folders once, lists the stored notices and prints the
 * current one. The first show event queues ReadRepliesAndList, which fills report_ and then calls
 * OpenReleaseList to load rows_ into the list grid. Grid row r stands for rows_[r], so the detail
 * pane and printing both use the grid's current row as an index into rows_ and check its range
 * first. A change of the current cell reaches ShowReleaseDetail by signal, and printing ends by
 * reloading the list.
 */
#include "edi/flat/ui/Report5204Frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/forms/ui/RememberedSize.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "edi/flat/replies/NoticeDetails.h"
#include "edi/flat/replies/NoticeListFilters.h"
#include "edi/flat/replies/ReleaseNoticePrint.h"
#include "edi/flat/replies/ReleaseReplies.h"
#include "edi/flat/replies/ReplyFolders.h"
#include "edi/flat/ui/EDI5204FilterFrm.h"
#include "edi/flat/ui/NoticeDetailPane.h"
#include "edi/flat/ui/NoticeListGrid.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

TReport5204Frm::TReport5204Frm(QWidget* owner) : QDialog(owner) {
  setObjectName("Report5204Frm");
  setWindowTitle(Caption("5116/5204/5302 海關 進出口 / 轉運 貨物放行通知"));
  auto* layout = new QVBoxLayout(this);
  listGrid_ = MakeNoticeListGrid(this, "ListDBGrid",
                                 {Caption("報單號碼"), Caption("接收回訊時間"), Caption("類別"),
                                  Caption("進出口人"), Caption("放行時間"), Caption("進出口別"),
                                  Caption("報單類別"), Caption("通關方式"), Caption("放行條件")});
  layout->addWidget(listGrid_);
  BuildDetailPane(layout);
  // Connected only after BuildDetailPane, because the slot writes to the pane, the mark boxes and
  // the container grid without testing their pointers.
  connect(listGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowReleaseDetail(); });
  auto* buttons = new QHBoxLayout;
  stopBtn_ = CaptionButton(this, "StopBtn", "停止讀取", false);
  // Enabled only while ReadRepliesAndList scans; at other times a click would have no scan to end.
  stopBtn_->setEnabled(false);
  auto* exitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  auto* filterBtn = CaptionButton(this, "FilterBtn", "篩選放行通知", false);
  auto* printBtn = CaptionButton(this, "PrintBtn", "列印放行通知 (&P)", false);
  buttons->addWidget(filterBtn);
  buttons->addWidget(printBtn);
  buttons->addWidget(stopBtn_);
  buttons->addStretch();
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  connect(stopBtn_, &QPushButton::clicked, this, [this] { StopReading(); });
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  // The filter dialog hands nothing back here: OpenReleaseList asks CurrentReleaseListFilter
  // itself. A cancelled dialog leaves the list as it stands.
  connect(filterBtn, &QPushButton::clicked, this, [this] {
    TEDI5204FilterFrm filter(this);
    if (filter.exec() == QDialog::Accepted) OpenReleaseList();
  });
  // Wide enough for the notice's fields and the list's nine columns.
  RememberWindowSize(*this, QSize(1100, 760));
}

void TReport5204Frm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer runs the work from the event loop after this handler has returned, so the scan
  // and its message boxes do not run inside the show event. Once repliesRead_ is set, showing the
  // form again neither scans nor reloads.
  if (!repliesRead_) QTimer::singleShot(0, this, [this] { ReadRepliesAndList(); });
}

void TReport5204Frm::ReadRepliesAndList() {
  if (!repliesRead_) {
    // Set before the scan starts, because the callback below processes events: a call that arrives
    // during the scan must find the flag set, or it would start a second scan inside the first.
    repliesRead_ = true;
    stopRequested_ = false;
    stopBtn_->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback ignores its text and processes pending events, which is what lets a click on
    // the stop button reach StopReading while this call is still running. It then returns false to
    // ask for the end of the scan.
    ReadReplyFolders(ReadReleaseReplies, report_, [this](const std::string&) {
      QApplication::processEvents();
      return !stopRequested_;
    });
    // Pops the wait cursor before the message boxes below, so that they are answered with the
    // normal one.
    QApplication::restoreOverrideCursor();
    stopBtn_->setEnabled(false);
    // Each row that could not be stored is told in an error box of its own.
    for (const std::string& message : report_.Messages) ShowMessageBox(message, mtError, mbOK);
    // An empty list says where replies are looked for; a notice that
    // found no data file says how its number reaches the registry.
    if (const std::string folders = ReplyFoldersNotice(); !folders.empty())
      ShowMessageBox(folders, mtWarning, mbOK);
    if (const std::string unmatched = UnmatchedRepliesNotice(report_.Unmatched); !unmatched.empty())
      ShowMessageBox(unmatched, mtWarning, mbOK);
  }
  // Stands outside the check, so a repeated call still reloads the list although it no longer
  // scans.
  OpenReleaseList();
}

void TReport5204Frm::OpenReleaseList() {
  std::string error;
  rows_ = ReadReleaseList(ReleaseListConditions(CurrentReleaseListFilter()), &error);
  // rows_ is already replaced at this point: resizing the grid can move its current cell and so
  // call ShowReleaseDetail, which must index the new rows.
  listGrid_->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const ReleaseListRow& row = rows_[r];
    // The values follow the order of the nine captions given in the constructor. A zero
    // SendDateTime or ReleaseDate gives an empty cell instead of a formatted zero date.
    SetNoticeListRow(
        listGrid_, r,
        {row.AppNo, row.SendDateTime ? FormatDateText("eee/mm/dd hh:nn", row.SendDateTime) : "", row.EDIType,
         row.IEMan, row.ReleaseDate ? FormatDateText("eee/mm/dd hh:nn", row.ReleaseDate) : "",
         LocalizeWording(ReleaseIETypeText(row.IEType)), row.AppType, row.AppWay,
         ReleaseMStatusName(row.ReleaseMStatus)},
        row.Printed);
  }
  // The list stands on its first notice, as a freshly opened list does.
  if (!rows_.empty()) listGrid_->setCurrentCell(0, 0);
  // Called outright because no signal comes when the current cell was (0, 0) already, although the
  // notice in that row may be another one. With an empty list it shows an empty detail.
  ShowReleaseDetail();
}

void TReport5204Frm::BuildDetailPane(QVBoxLayout* layout) {
  auto* box = new QGroupBox(this);
  auto* boxLayout = new QVBoxLayout(box);
  detailPane_ = new NoticeDetailPane(box, "HeaderPanel");
  detailPane_->SetWideColumns({"ReleaseText", "Remarks"});
  boxLayout->addWidget(detailPane_);
  auto* lower = new QHBoxLayout;
  auto* marks = new QVBoxLayout;
  // Index m here is index m of marked[] in ShowReleaseDetail, so both must be reordered together:
  // box 0 shows STNValue and box 3 shows URDValue.
  const std::pair<const char*, const char*> markBoxes[] = {
      {"STNCBox", "有短卸"}, {"CPNCBox", "合成註記"}, {"EMNCBox", "有查驗"}, {"URDCBox", "驗放註記"}};
  for (std::size_t m = 0; m < markBoxes_.size(); ++m) {
    markBoxes_[m] = new QCheckBox(Caption(markBoxes[m].second), box);
    markBoxes_[m]->setObjectName(markBoxes[m].first);
    // The boxes only display the notice's marks; the user cannot change them.
    markBoxes_[m]->setEnabled(false);
    marks->addWidget(markBoxes_[m]);
  }
  marks->addStretch();
  lower->addLayout(marks);
  containerGrid_ = MakeNoticeListGrid(box, "ContainerDBGrid", {Caption("貨櫃號碼"), Caption("已驗")});
  lower->addWidget(containerGrid_);
  boxLayout->addLayout(lower);
  layout->addWidget(box);
}

void TReport5204Frm::ShowReleaseDetail() {
  const int row = listGrid_->currentRow();
  // Stays as constructed when the grid has no current row (-1) or the row lies beyond rows_, so
  // the previous notice's fields, marks and containers do not linger.
  ReleaseNoticeDetail detail;
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    ReadReleaseNoticeDetail(rows_[row].AppNo, rows_[row].SendDateTime, detail);
  detailPane_->ShowFields(detail.Fields);
  const bool marked[] = {detail.STNValue, detail.CPNValue, detail.EMNValue, detail.URDValue};
  for (std::size_t m = 0; m < markBoxes_.size(); ++m) markBoxes_[m]->setChecked(marked[m]);
  containerGrid_->setRowCount(static_cast<int>(detail.Containers.size()));
  for (int c = 0; c < static_cast<int>(detail.Containers.size()); ++c)
    SetNoticeListRow(containerGrid_, c, {detail.Containers[c].Container, detail.Containers[c].Inspected},
                     false);
}

bool TReport5204Frm::PrepareReleaseNotice(ReportDocument& document) {
  const int row = listGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  const ReleaseListRow& notice = rows_[row];
  const ReleaseNoticeKey key{notice.AppNo, notice.SendDateTime, notice.RCVRefNo};
  ReleaseNoticeSheet sheet;
  if (!ReadReleaseNoticeSheet(key, Global.AirMode, sheet)) {
    ShowMessageBox("找不到對應的 "_b5 + notice.AppNo + " 報單號碼！"_b5, mtError, mbOK);
    return false;
  }
  Report report = BuildReleaseNoticeReport(sheet);
  QtTextMeasurer measurer;
  document = PrepareReport(report, nullptr, measurer);
  document.Title = LocalizeWording("列印"_b5) + sheet.Title;
  // Marked once the document is prepared and before any preview opens, so closing the preview does
  // not undo it. A notice that could not be read has returned above and stays unmarked.
  MarkReleaseNoticePrinted(key);
  return true;
}

void TReport5204Frm::PrintBtnClick() {
  // Remembered now because OpenReleaseList moves the list back to its first row.
  const int row = listGrid_->currentRow();
  ReportDocument document;
  const bool prepared = PrepareReleaseNotice(document);
  if (prepared) PreviewReport(std::move(document), this);
  // The printed notice is shown as such.
  OpenReleaseList();
  // Restores the row number, not the notice. If the reload brings only 3 rows and the number was
  // 5, the list stays on its first row.
  if (row >= 0 && row < listGrid_->rowCount()) listGrid_->setCurrentCell(row, 0);
}

}  // namespace vyr
