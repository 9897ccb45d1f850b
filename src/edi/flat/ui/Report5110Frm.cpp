/*
 * Shows the duty notices of one database as a list with a detail pane and prints from them.
 * OpenDutyNoticeList turns Filter into query conditions and fills rows_, whose index matches the
 * grid row; the detail pane and both certificate paths find the current notice through it.
 * database_ names the source and singleWindow_ the kind of notice, and a confirmed filter or a
 * switch of database ends in a rebuilt list. The first showing also reads the reply folders, with
 * events served in between so that the stop button works.
 */
#include "edi/flat/ui/Report5110Frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/RememberedSize.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/flat/replies/DutyCertificatePrint.h"
#include "edi/flat/replies/DutyNoticeReplies.h"
#include "edi/flat/replies/DutyStatisticsPrint.h"
#include "edi/flat/replies/NoticeDetails.h"
#include "edi/flat/replies/ReplyFolders.h"
#include "edi/flat/ui/EDI5110FilterFrm.h"
#include "edi/flat/ui/NoticeDetailPane.h"
#include "edi/flat/ui/NoticeListGrid.h"
#include "edi/flat/ui/Prt5110OffsetForm.h"
#include "edi/singlewindow/dutycert/ui/DX5110ReportFrm.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TReport5110Frm::TReport5110Frm(QWidget* owner) : QDialog(owner) {
  setObjectName("Report5110Frm");
  // Fixed here for the form's life: the title, the list and detail queries, the certificate path
  // and the offset keys follow it.
  singleWindow_ = SingleWindowDutyNotices({});
  setWindowTitle(Caption("5110 海關進口貨物稅費繳納證兼匯款申請書") +
                 (singleWindow_ ? " (EDIH5110)" : " (MH5110)"));
  auto* layout = new QVBoxLayout(this);
  listGrid_ = MakeNoticeListGrid(
      this, "ListDBGrid",
      {Caption("報單號碼"), Caption("接收回覆時間"), QString(), Caption("納稅人統編"), Caption("繳款截止日"),
       Caption("稅費合計"), Caption("繳納原因"), Caption("應否查驗")});
  layout->addWidget(listGrid_);
  BuildDetailPane(layout);
  // Connected after BuildDetailPane, because the handler writes to the pane and the tax grid made
  // there.
  connect(listGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowDutyDetail(); });
  auto* buttons = new QHBoxLayout;
  stopBtn_ = CaptionButton(this, "StopBtn", "停止讀取", false);
  stopBtn_->setEnabled(false);
  auto* exitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  Filter = CurrentDutyListFilter();
  auto* filterBtn = CaptionButton(this, "FilterBtn", "設定篩選條件", false);
  connect(filterBtn, &QPushButton::clicked, this, [this] {
    TEDI5110FilterFrm filter(Filter, this);
    if (filter.exec() != QDialog::Accepted) return;
    CurrentDutyListFilter() = Filter;
    // Lets the closed filter dialog vanish from the screen before the list query holds up the
    // event loop.
    QApplication::processEvents();
    OpenDutyNoticeList();
  });
  buttons->addWidget(filterBtn);
  auto* offsetBtn = CaptionButton(this, "OffsetBtn", "繳納證套表的列表位置調整", false);
  connect(offsetBtn, &QPushButton::clicked, this, [this] { SetOffsetsClick(); });
  buttons->addWidget(offsetBtn);
  auto* printBtn = CaptionButton(this, "PrintBtn", "列印繳納證(&P)", false);
  auto* formBtn = CaptionButton(this, "PrintFormBtn", "繳納證套表(&T)", false);
  auto* statisticsBtn = CaptionButton(this, "StatisticsBtn", "列印統計表(&S)", false);
  chineseNameBox_ = new QCheckBox(Caption("統計表的納稅義務人名稱列印中文"), this);
  chineseNameBox_->setObjectName("ChineseNameCBox");
  for (QWidget* widget : std::initializer_list<QWidget*>{printBtn, formBtn, statisticsBtn, chineseNameBox_})
    buttons->addWidget(widget);
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintCertificate(false); });
  connect(formBtn, &QPushButton::clicked, this, [this] { PrintCertificate(true); });
  connect(statisticsBtn, &QPushButton::clicked, this, [this] { PrintStatistics(); });
  buttons->addWidget(stopBtn_);
  buttons->addStretch();
  buttons->addWidget(exitBtn);
  layout->addLayout(buttons);
  remoteLabel_ = new QLabel(Caption("遠端"), this);
  remoteLabel_->setObjectName("RemoteLabel");
  remoteLabel_->setStyleSheet("color: red");
  remoteLabel_->hide();
  buttons->insertWidget(0, remoteLabel_);
  BuildRemoteMenu();
  connect(stopBtn_, &QPushButton::clicked, this, [this] { StopReading(); });
  connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
  RememberWindowSize(*this, QSize(1100, 760));
}

void TReport5110Frm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer lets the show event finish first; the read then runs from the event loop.
  if (!repliesRead_) QTimer::singleShot(0, this, [this] { ListAndReadReplies(); });
}

void TReport5110Frm::ListAndReadReplies() {
  OpenDutyNoticeList();
  if (repliesRead_) return;
  // Set before the read because processEvents below can deliver another call, which must not start
  // a second read. A stopped read counts as done too.
  repliesRead_ = true;
  stopRequested_ = false;
  stopBtn_->setEnabled(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The callback serves the event loop so that a click on the stop button reaches StopReading;
  // from then on it answers false.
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
  if (const std::string folders = ReplyFoldersNotice(); !folders.empty())
    ShowMessageBox(folders, mtWarning, mbOK);
}

void TReport5110Frm::OpenDutyNoticeList() {
  // rows_ is replaced before the grid is resized, as resizing can signal a new current cell whose
  // detail is read from rows_ at once.
  rows_ = ReadDutyList(database_, DutyListConditions(Filter, CurrentClock().Now()), nullptr, singleWindow_);
  listGrid_->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const DutyListRow& row = rows_[r];
    SetNoticeListRow(listGrid_, r,
                     {row.AppNo, row.SendDateTime ? FormatDateText("eee/mm/dd hh:nn", row.SendDateTime) : "",
                      row.IE, row.DutyBan, row.EndDate ? FormatDateText("eee/mm/dd", row.EndDate) : "",
                      FormatNumberMask(row.TaxTot, "#,##0"), row.IssueReason, row.ExamineCode},
                     row.Printed);
  }
  // The list stands on its first notice, as a freshly opened list does.
  if (!rows_.empty()) listGrid_->setCurrentCell(0, 0);
  // Called outright as well: with the current cell already at row 0 no change is signalled, and
  // the pane would keep the old notice's data.
  ShowDutyDetail();
}

void TReport5110Frm::BuildDetailPane(QVBoxLayout* layout) {
  auto* box = new QGroupBox(this);
  auto* boxLayout = new QHBoxLayout(box);
  detailPane_ = new NoticeDetailPane(box, "HeaderPanel");
  boxLayout->addWidget(detailPane_, 3);
  taxGrid_ = MakeNoticeListGrid(box, "TaxDBGrid", {Caption("稅費名稱"), Caption("稅費金額")});
  boxLayout->addWidget(taxGrid_, 1);
  layout->addWidget(box);
}

void TReport5110Frm::ShowDutyDetail() {
  const int row = listGrid_->currentRow();
  // Left empty when no row is current, so the code below clears the edits and the tax grid.
  DutyNoticeDetail detail;
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    ReadDutyNoticeDetail(database_, rows_[row].AppNo, rows_[row].SendDateTime, detail, singleWindow_);
  detailPane_->ShowFields(detail.Fields);
  taxGrid_->setRowCount(static_cast<int>(detail.TaxLines.size()));
  for (int t = 0; t < static_cast<int>(detail.TaxLines.size()); ++t)
    SetNoticeListRow(taxGrid_, t,
                     {detail.TaxLines[t].TaxText, FormatNumberMask(detail.TaxLines[t].TaxAmt, "#,##0")},
                     false);
}

bool TReport5110Frm::PrepareCertificate(bool preprinted, ReportDocument& document) {
  const int row = listGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  const DutyNoticeKey key{rows_[row].AppNo, rows_[row].SendDateTime};
  DutyCertificateSheet sheet;
  // A notice gone meanwhile prints an empty certificate.
  ReadDutyCertificateSheet(database_, key, sheet);
  // The pre-printed form is placed by the offsets of the settings.
  const double horizontal = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("H")), 0);
  const double vertical = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("V")), 0);
  Report report = BuildDutyCertificateReport(sheet, preprinted, horizontal, vertical);
  QtTextMeasurer measurer;
  document = PrepareReport(report, nullptr, measurer);
  // Marked once the document is ready, before a preview opens; the list shows the mark only after
  // a rebuild, which PrintCertificate does.
  MarkDutyNoticePrinted(database_, key);
  return true;
}

bool TReport5110Frm::PrepareStatistics(ReportDocument& document) {
  std::vector<DutyStatisticsRow> rows;
  // The notices are queried again with the form's Filter, not taken from rows_. A failed read and
  // an empty result end in the same message.
  if (!ReadDutyStatistics(database_, DutyListConditions(Filter, CurrentClock().Now()),
                          chineseNameBox_->isChecked(), rows) ||
      rows.empty()) {
    ShowMessageBox("沒有資料可列印！"_b5, mtWarning, mbOK);
    return false;
  }
  Report report = BuildDutyStatisticsReport(GetCompanyName());
  RowListSource source = DutyStatisticsRows(rows);
  QtTextMeasurer measurer;
  document = PrepareReport(report, &source, measurer);
  return true;
}

void TReport5110Frm::PrintCertificate(bool preprinted) {
  if (singleWindow_) {
    PrintPaymentCertificate(preprinted);
    return;
  }
  // Remembered because OpenDutyNoticeList goes back to the first notice. With row 2 current the
  // list is rebuilt at 0 and then set to 2 again; if it has become too short for that, it stays at
  // 0.
  const int row = listGrid_->currentRow();
  ReportDocument document;
  if (!PrepareCertificate(preprinted, document)) return;
  PreviewReport(std::move(document), this);
  OpenDutyNoticeList();
  if (row >= 0 && row < listGrid_->rowCount()) listGrid_->setCurrentCell(row, 0);
}

void TReport5110Frm::PrintPaymentCertificate(bool preprinted) {
  const int row = listGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  TDX5110ReportFrm report(this);
  // The report gets its notice, database and offsets before LoadDutyPaymentData runs; when that
  // fails, nothing is shown and the list stays as it is.
  report.AppNo = rows_[row].AppNo;
  report.SendDateTime = rows_[row].SendDateTime;
  report.RCVRefNo = rows_[row].RCVRefNo;
  report.DatabaseName = database_;
  report.FullForm = !preprinted;
  report.HOffset = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("H")), 0);
  report.VOffset = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("V")), 0);
  if (!report.LoadDutyPaymentData()) return;
  report.ShowReport();
  OpenDutyNoticeList();
  if (row < listGrid_->rowCount()) listGrid_->setCurrentCell(row, 0);
}

// The prefix keeps the offsets of the two kinds of notice apart. The dialog and both print paths
// get their keys here, so a stored value is found again under the same name.
std::string TReport5110Frm::OffsetKey(const char* axis) const {
  return std::string(singleWindow_ ? "DX" : "EDI") + "5110" + axis + "Offset";
}

void TReport5110Frm::SetOffsetsClick() {
  TPrt5110OffsetForm offsets(this);
  // A setting that holds no number counts as 0. ShowOffsets comes after both values because the
  // edits don't follow the fields by themselves.
  offsets.HOffset = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("H")), 0);
  offsets.VOffset = TextToFloatOrDefault(ReadSystemINI("System", OffsetKey("V")), 0);
  offsets.ShowOffsets();
  if (offsets.exec() != QDialog::Accepted) return;
  WriteSystemINI("System", OffsetKey("H"), GeneralFloatText(offsets.HOffset));
  WriteSystemINI("System", OffsetKey("V"), GeneralFloatText(offsets.VOffset));
}

void TReport5110Frm::PrintStatistics() {
  ReportDocument document;
  if (PrepareStatistics(document)) PreviewReport(std::move(document), this);
}

TReport5110Frm::~TReport5110Frm() {
  // A non-empty database_ stands for an open remote connection, which ends with the form.
  if (!database_.empty()) DisconnectRemoteDutyBase();
}

void TReport5110Frm::BuildRemoteMenu() {
  const std::string alias = OfferedRemoteDutyAlias();
  // Without an offered alias there is no menu: the list keeps its default context policy and the
  // form stays on the local database.
  if (alias.empty()) return;
  auto* menu = new QMenu(this);
  menu->setObjectName("RemotePopupMenu");
  QAction* local = menu->addAction(Caption("本地的 VYR"));
  local->setObjectName("LocalMenu");
  local->setCheckable(true);
  local->setChecked(true);
  QAction* remote = menu->addAction(Caption("遠端的") + " " + QtDataCaption(alias));
  remote->setObjectName("RemoteMenu");
  remote->setCheckable(true);
  connect(local, &QAction::triggered, this, [this] { LocalMenuClick(); });
  connect(remote, &QAction::triggered, this, [this] { RemoteMenuClick(); });
  listGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position in viewport coordinates, since the grid is a scroll area, so the
  // viewport maps it.
  connect(listGrid_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(listGrid_->viewport()->mapToGlobal(at)); });
}

void TReport5110Frm::RemoteMenuClick() {
  if (!database_.empty()) return;
  // A failed connection goes through SwitchDatabase too: the click has already ticked the remote
  // item, and the ticks must be set back.
  if (ConnectRemoteDutyBase())
    SwitchDatabase(kRemoteDutyBase);
  else
    SwitchDatabase({});
}

void TReport5110Frm::LocalMenuClick() {
  if (database_.empty()) return;
  DisconnectRemoteDutyBase();
  SwitchDatabase({});
}

void TReport5110Frm::SwitchDatabase(const std::string& database) {
  database_ = database;
  remoteLabel_->setVisible(!database_.empty());
  // The actions are looked up by name and are absent when BuildRemoteMenu made no menu. setChecked
  // doesn't emit triggered, so the menu handlers aren't entered again.
  if (auto* local = findChild<QAction*>("LocalMenu")) local->setChecked(database_.empty());
  if (auto* remote = findChild<QAction*>("RemoteMenu")) remote->setChecked(!database_.empty());
  OpenDutyNoticeList();
}

}  // namespace vyr
