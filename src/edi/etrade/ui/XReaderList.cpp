// The browsing side of the trade-facilitation reply window: the send log,
// its sort and quick kind boxes, the replies of the current message, the
// deletes and the opening of a message's data file.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/db/SharedTables.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/browser/MessageDeletion.h"
#include "edi/etrade/browser/PlatformUpdate.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/browser/SendLogLayout.h"
#include "edi/etrade/browser/SendLogTexts.h"
#include "edi/etrade/ui/LogHelperFrms.h"
#include "edi/etrade/ui/SelecteTradeReportFrm.h"
#include "edi/etrade/ui/XReaderDeleteOptionFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/XReaderSetQueryFrm.h"
#include "edi/singlewindow/replies/SingleWindowReplyList.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"

namespace vyr {

using namespace literals;

namespace {

// An empty time column shows blank; a stored midnight shows as 00:00.
std::string TimeOfDayText(const char* format, const std::optional<TDateTime>& time) {
  return time ? FormatDateTimeGeneral(format, *time) : std::string();
}

// The single-window tests come first and return at once, so a field they cover never reaches the
// shared wording below. Fields without a test of their own, such as MsgID, SendDate or Compare,
// fall through and read the same in both windows.
std::string SendLogCellText(const SendLogRow& row, const std::string& field, bool sortedByDescription,
                            bool singleWindow) {
  // The single-window window words its own kinds' codes.
  if (singleWindow && field == "SendStr")
    return LocalizeWording(SingleWindowSendStrText(row.XMode, row.SendStr));
  if (singleWindow && field == "Result") {
    // A refused certificate shows its stored description as it stands.
    const std::string result = SingleWindowResultText(row);
    return !result.empty() && result == row.Description ? result : LocalizeWording(result);
  }
  if (singleWindow && field == "Description") {
    const std::string text = SendLogDescriptionText(row, sortedByDescription);
    // Only X101 texts go through the wording translation here, and not while the log is sorted by
    // description; other kinds show the text as SendLogDescriptionText gives it. The shared branch
    // below translates in every case.
    return row.XMode == "X101" && !sortedByDescription ? LocalizeWording(text) : text;
  }
  if (singleWindow && field == "VANID") return LocalizeWording(SingleWindowPlatformText(row.VANID));
  // The single-window window shows times to the minute, formatted here
  // rather than by changing the program's time format.
  if (singleWindow && field == "SendTime") return TimeOfDayText("hh:nn", row.SendTime);
  if (singleWindow && field == "LastRCVTime")
    return row.LastRCVTime
               ? DateToDisplayText(row.LastRCVTime) + FormatDateTimeGeneral(" hh:nn", row.LastRCVTime)
               : "";
  if (field == "XMLFileName") return row.XMLFileName;
  if (field == "AddFiles") return std::to_string(row.AddFiles);
  if (field == "MsgID") return row.MsgID;
  if (field == "AppNo") return row.AppNo;
  if (field == "DBDFileName") return row.DBDFileName;
  if (field == "XMode") return row.XMode;
  if (field == "SendStr") return LocalizeWording(SendLogSendStrText(row.XMode, row.SendStr));
  if (field == "SendDate") return row.SendDate ? DateToDisplayText(row.SendDate) : "";
  // A time without a date is 0 at midnight, so SendTime is an optional and tested for presence.
  // SendDate and LastRCVTime carry a date, where 0 can stand for "none" and a plain test for zero
  // is enough.
  if (field == "SendTime") return TimeOfDayText("hh:nn:ss", row.SendTime);
  if (field == "Result") return LocalizeWording(SendLogResultText(row));
  if (field == "Compare") return LocalizeWording(SendLogCompareText(row.Compare));
  if (field == "Description") return LocalizeWording(SendLogDescriptionText(row, sortedByDescription));
  if (field == "LastRCVTime")
    return row.LastRCVTime ? FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", row.LastRCVTime) : "";
  if (field == "ProcessNo") return row.ProcessNo;
  if (field == "DBDFilePath") return row.DBDFilePath;
  if (field == "Customer") return row.Customer;
  if (field == "VANID") return LocalizeWording(SendLogPlatformText(row.VANID));
  if (field == "APUnit") return row.APUnit;
  // A column whose field has no text here shows blank cells instead of failing, so a new field in
  // the layout needs a branch above before it shows anything.
  return {};
}

// The coded and short columns are centred.
bool CentredSendLogColumn(const std::string& field) {
  for (const char* centred : {"SendStr", "Result", "LastRCVTime", "VANID", "APUnit", "AddFiles"})
    if (field == centred) return true;
  return false;
}

// The row holds the folder and the bare name apart, and the extension is added here: folder
// D:\DATA and name A1 give D:\DATA\A1.DBD. The red marking and the opening of the file both build
// the path here, so they test the same file.
std::string SendLogDataFile(const SendLogRow& row) {
  return AddPathBackslash(row.DBDFilePath) + row.DBDFileName + ".DBD";
}

}  // namespace

// Builds the widgets first, then connects them, then chooses the database, and fills the log last.
// The order matters: RefreshSendLog reads the two kind boxes, the columns, Settings and sort_, and
// filling the rows goes on to the history grid and the reply panel, so all of them must exist by
// then.
void TXReaderFrm::BuildSendLogList(QVBoxLayout* layout) {
  auto* tools = new QHBoxLayout;
  certificatesBox_ = new QCheckBox(Caption("產證"), this);
  certificatesBox_->setObjectName("HasX101CBox");
  insuranceBox_ = new QCheckBox(Caption("保單"), this);
  insuranceBox_->setObjectName("HasInsuranceCBox");
  auto* deleteBtn = CaptionButton(this, "DeleteBtn", "刪除(&D)", false);
  auto* setQueryBtn = CaptionButton(this, "SetQueryBtn", "查詢設定(&S)", false);
  auto* printBtn = CaptionButton(this, "PrintBtn", "列印報表(&P)", false);
  setQueryBtn->setToolTip(Caption("設定回應資料的顯示方式"));
  printBtn->setToolTip(Caption("列印傳送及回訊報表"));
  deleteBtn->setToolTip(Caption("刪除貿易便捷化回應資料"));
  // The report is grouped by customer and names the platform.
  printBtn->setVisible(Global.X000BaseHasCustomer && Global.X000BaseHasVANID);
  countPanel_ = new QLabel(this);
  countPanel_->setObjectName("CountPanel");
  for (QWidget* widget : std::initializer_list<QWidget*>{certificatesBox_, insuranceBox_, deleteBtn,
                                                         setQueryBtn, printBtn, countPanel_})
    tools->addWidget(widget);
  layout->addLayout(tools);

  sendLogGrid_ = new QTableWidget(this);
  // The navigator captures the grid pointer it is given, so it can only be made once the grid
  // exists. Inserting at index 0 puts it before the tools already added.
  if (singleWindow_) tools->insertWidget(0, NavigatorButtons("X000BaseDBNavigator", sendLogGrid_));
  sendLogGrid_->setObjectName("X000BaseDBGrid");
  sendLogGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sendLogGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sendLogGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // One line a message: a long folder is cut, not wrapped over two.
  sendLogGrid_->setWordWrap(false);
  sendLogGrid_->verticalHeader()->setDefaultSectionSize(sendLogGrid_->fontMetrics().height() + 6);
  sendLogGrid_->horizontalHeader()->setSectionsMovable(true);
  // From here on, position c in columns_ is the grid's logical column c. The user's dragging
  // changes only the visual order, so the index stays valid for cells, titles and clicks.
  columns_ = LoadSendLogColumns(LayoutFiles());
  ShowSendLogColumns();
  // The single-window window gives the log and the reply area a divider the
  // user can move; the panels scroll within their area.
  QSplitter* area = nullptr;
  if (singleWindow_) {
    area = new QSplitter(Qt::Vertical, this);
    area->setObjectName("X000Panel");
    area->setChildrenCollapsible(false);
    area->addWidget(sendLogGrid_);
    layout->addWidget(area, 1);
  } else {
    layout->addWidget(sendLogGrid_, 3);
  }

  // The four columns are those of the trade-facilitation window. BuildSingleWindowReplyArea cuts
  // them to two or three, and needs this grid made before it is called.
  historyGrid_ = new QTableWidget(0, 4, this);
  historyGrid_->setObjectName("X001BaseDBGrid");
  historyGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  historyGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  if (singleWindow_) {
    BuildSingleWindowReplyArea(area);
  } else {
    historyGrid_->setHorizontalHeaderLabels(
        {Caption("回訊"), Caption("日期"), Caption("時間"), Caption("序號")});
    layout->addWidget(historyGrid_, 1);
    BuildReplyDetail(layout);
  }

  // Qt reports the logical section, not the place on the screen, so columns_ can be indexed
  // directly even after columns were dragged about.
  connect(sendLogGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= 0 && section < static_cast<int>(columns_.size())) ClickTitle(columns_[section].FieldName);
  });
  // Moving to another row of the log reads that message's replies, and moving in the reply list
  // redraws the panel. ShowSendLogRows blocks the first signal while it fills the grid.
  connect(sendLogGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowHistory(); });
  connect(historyGrid_, &QTableWidget::currentCellChanged, this, [this] { ShowReplyDetail(); });
  connect(sendLogGrid_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    // The platform column sets the platform; any other opens the data file.
    const std::string field = column >= 0 && column < static_cast<int>(columns_.size())
                                  ? columns_[column].FieldName
                                  : std::string();
    // A derived window gets the double click first and can end it by returning true. A column
    // outside columns_ arrives here as an empty field and, if not taken, opens the data file like
    // an ordinary column.
    if (SendLogCellCommand(field)) return;
    if (field == "VANID")
      SetPlatformOfCurrent();
    else
      OpenCurrentDataFile();
  });
  // The clicked signal comes only from the user's action, so setting a box from code does not list
  // the log again. The sort in force is kept.
  for (QCheckBox* box : {certificatesBox_, insuranceBox_})
    connect(box, &QCheckBox::clicked, this, [this] { RefreshSendLog(false); });
  connect(deleteBtn, &QPushButton::clicked, this, [this] { DeleteClicked(); });
  connect(setQueryBtn, &QPushButton::clicked, this, [this] { SetQueryBtnClick(); });
  connect(printBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });

  BuildPopupMenu();
  // The remote database chosen earlier is connected again: in this run for
  // the trade-facilitation window, by the last switch of any run for the
  // single-window window.
  if (singleWindow_)
    ChooseReplyBaseAtOpening();
  else if (RemoteReplyMode())
    UseRemoteReplyBase();
  ShowReplyBaseChoice();
  // The table is looked for after the database has been chosen above, and ShowHistory relies on
  // the answer: while it is false no replies are queried.
  hasSendLog_ = SendLogTableExists();
  Settings = LoadReplyListSettings();
  // The log opens sorted by its send date, the newest first.
  sort_ = ClickSortTitle({"SendDate", true}, "SendDate");
  RefreshSendLog(false);
}

void TXReaderFrm::BuildSingleWindowReplyArea(QSplitter* area) {
  // A screen wider than the designed 800 pixels gives the reply list the
  // kind of each reply, the panels moving right by as much.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the narrow arrangement is used, and so it is at exactly 800 pixels.
  const bool wide = screen && screen->geometry().width() > 800;
  historyGrid_->setColumnCount(wide ? 3 : 2);
  // Three titles are given even when there are only two columns; Qt sets titles only for columns
  // that exist, so the last one is dropped on a narrow screen.
  historyGrid_->setHorizontalHeaderLabels({Caption("接收日期"), Caption("時間"), Caption("回訊")});
  const int widths[] = {74, 44, 44};
  for (int c = 0; c < historyGrid_->columnCount(); ++c) historyGrid_->setColumnWidth(c, widths[c]);
  historyGrid_->verticalHeader()->setVisible(false);
  auto* lowerArea = new QWidget(area);
  auto* lower = new QHBoxLayout(lowerArea);
  lower->setContentsMargins(0, 0, 0, 0);
  auto* replyPanel = new QWidget(lowerArea);
  replyPanel->setObjectName("X001Panel");
  // The extra 44 is the width of the third column, so both arrangements leave the same room beside
  // the columns: 171 - (74 + 44) = 53 and 215 - (74 + 44 + 44) = 53. Change the widths above and
  // these figures together.
  replyPanel->setFixedWidth(wide ? 171 + 44 : 171);
  auto* replies = new QVBoxLayout(replyPanel);
  replies->setContentsMargins(0, 0, 0, 0);
  replies->addWidget(historyGrid_, 1);
  replies->addWidget(NavigatorButtons("X001DBNavigator", historyGrid_));
  lower->addWidget(replyPanel);
  auto* scroll = new QScrollArea(lowerArea);
  scroll->setObjectName("ReplyPanelScroll");
  // The scroll area stretches its content to the space there is and scrolls only when a panel
  // needs more than that.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* detailHost = new QWidget(scroll);
  auto* detail = new QVBoxLayout(detailHost);
  detail->setContentsMargins(0, 0, 0, 0);
  BuildReplyDetail(detail);
  scroll->setWidget(detailHost);
  lower->addWidget(scroll, 1);
  area->addWidget(lowerArea);
  // The log takes about two fifths of the height at first.
  area->setStretchFactor(0, 2);
  area->setStretchFactor(1, 3);
}

QWidget* TXReaderFrm::NavigatorButtons(const char* name, QTableWidget* grid) {
  auto* navigator = new QWidget(this);
  navigator->setObjectName(name);
  auto* buttons = new QHBoxLayout(navigator);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  const struct {
    const char* Name;
    const char* Text;
    int Step;  // -2 first, -1 prior, 1 next, 2 last
  } moves[] = {{"FirstBtn", "|<", -2}, {"PriorBtn", "<", -1}, {"NextBtn", ">", 1}, {"LastBtn", ">|", 2}};
  for (const auto& move : moves) {
    auto* button = new QPushButton(QString::fromLatin1(move.Text), navigator);
    button->setObjectName(move.Name);
    button->setFixedWidth(28);
    // Without focus of their own the buttons leave the keyboard with the grid, so the arrow keys
    // go on working after a click.
    button->setFocusPolicy(Qt::NoFocus);
    // Copied because the click runs long after this function and its moves table are gone; the
    // lambda keeps its own step.
    const int step = move.Step;
    connect(button, &QPushButton::clicked, this, [this, grid, step] {
      // The target may lie outside the grid: "prior" on row 0 gives -1, and "last" on an empty
      // grid gives 0 - 1 = -1. The reply list ignores such a row below, while the send log leaves
      // the check to MoveToRow. With no current row (-1), "next" gives row 0.
      const int row = step == -2 ? 0 : step == 2 ? grid->rowCount() - 1 : grid->currentRow() + step;
      if (grid == sendLogGrid_) {
        MoveToRow(row);
      } else if (row >= 0 && row < grid->rowCount()) {
        grid->setCurrentCell(row, 0);
      }
    });
    buttons->addWidget(button);
  }
  return navigator;
}

// Every change to the log ends here: the conditions are built anew from the settings and boxes,
// the rows are read, and the grid is filled. The current row goes back to the first one, so a
// caller that wants to stay on a message must call LocateMessage afterwards.
void TXReaderFrm::RefreshSendLog(bool resetSort) {
  if (resetSort) sort_ = {"LastRCVTime", false};
  // ShowHistory sets this flag after its first warning; clearing it lets a new listing warn once
  // again.
  replyListWarned_ = false;
  // A log without X000Base is still counted, so that its failure is told
  // and the count reads 0.
  const ETradeSettings trade = LoadETradeSettings();
  const PartnerSwitches partners{trade.DoSeaCargo, trade.DoSVTPolicy, trade.DoKOVAPolicy, trade.DoHVMRPolicy};
  const QuickKindBoxes quick{certificatesBox_->isChecked(), insuranceBox_->isChecked()};
  // The conditions are kept in a member because SetPlatformOfCurrent passes the same ones on, so
  // that its change for all messages without a platform is bound to the log as listed.
  listed_ = singleWindow_ ? SingleWindowSendLogConditions(Settings, partners, quick, CurrentClock().Now())
                          : SendLogConditions(Settings, partners, quick, Global.X000BaseHasIsXMLEDI,
                                              CurrentClock().Now());
  // The namespace must be written out: inside the class the plain name finds this member function,
  // which hides the free function that reads the log.
  listing_ = vyr::RefreshSendLog(ReplyBaseName(), listed_, sort_, RemoteReplyMode());
  // A warning does not end the refresh. The count, titles and rows are still drawn from what the
  // listing holds, so the grid never keeps showing the rows of the previous listing.
  if (!listing_.Warning.empty()) ShowMessageBox(listing_.Warning, mtWarning, mbOK);
  countPanel_->setText(QtFromBig5(LocalizeWording(SendLogCountText(listing_.Count))));
  PaintSortTitle();
  ShowSendLogRows();
}

void TXReaderFrm::PaintSortTitle() {
  // The sort column's title is maroon in its first order and white in the
  // reverse one; every other title is black.
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    QTableWidgetItem* title = sendLogGrid_->horizontalHeaderItem(c);
    // A header section without an item has no title to colour.
    if (!title) continue;
    const bool sorted = columns_[c].FieldName == sort_.Column;
    title->setForeground(!sorted ? QColor(Qt::black) : sort_.Reverse ? QColor(Qt::white) : QColor(128, 0, 0));
  }
}

void TXReaderFrm::SetQueryBtnClick() {
  TXReaderSetQueryFrm form(LoadETradeSettings().DoSeaCargo, DbTableExists("X602Base"), this);
  // Cancelling leaves Settings and the listed rows as they were; after OK the new settings are
  // taken over before the log is read with them.
  if (form.exec() != QDialog::Accepted) return;
  Settings = CurrentReplyListSettings();
  RefreshSendLog(false);
}

void TXReaderFrm::PrintBtnClick() {
  const int row = sendLogGrid_->currentRow();
  // Without a current row the report form opens with an empty customer.
  const bool onRow = row >= 0 && row < static_cast<int>(listing_.Rows.size());
  TSelecteTradeReportFrm form(onRow ? listing_.Rows[row].Customer : std::string(), ReplyBaseName(), this);
  form.exec();
}

// Columns are laid out by their order in columns_, so any dragged order has to be undone first.
// Only titles, widths and visibility are set here; the cells still belong to the former columns
// until ShowSendLogRows fills them again.
void TXReaderFrm::ShowSendLogColumns() {
  QHeaderView* header = sendLogGrid_->horizontalHeader();
  // Columns moved by the user go back to their places first.
  for (int logical = 0; logical < header->count(); ++logical)
    header->moveSection(header->visualIndex(logical), logical);
  sendLogGrid_->setColumnCount(static_cast<int>(columns_.size()));
  QStringList titles;
  for (const FileMgrGridColumn& column : columns_) titles << QtFromBig5(LocalizeWording(column.Title));
  sendLogGrid_->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
    // A width of 0 means that none is set, and the grid's own default width stays.
    if (columns_[c].Width > 0) sendLogGrid_->setColumnWidth(c, columns_[c].Width);
    sendLogGrid_->setColumnHidden(c, !columns_[c].Visible);
  }
  PaintSortTitle();
}

FileMgrGridColumns TXReaderFrm::SendLogGridColumns() const {
  // The columns in the order the user sees them, with their widths.
  FileMgrGridColumns shown;
  const QHeaderView* header = sendLogGrid_->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (logical < 0 || logical >= static_cast<int>(columns_.size())) continue;
    FileMgrGridColumn column = columns_[logical];
    // Qt reports a width of 0 for a hidden column, so its stored width is kept; otherwise the
    // column would have lost its width when it is shown again.
    if (!sendLogGrid_->isColumnHidden(logical)) column.Width = sendLogGrid_->columnWidth(logical);
    shown.push_back(std::move(column));
  }
  return shown;
}

void TXReaderFrm::RestoreDefaultColumns() {
  // Without the designed copy the user's arrangement stays as it is.
  if (!DefaultSendLogLayout(columns_, LayoutFiles())) return;
  // This changes the headers only. The click that follows also reads the log again, which fills
  // the cells to match the restored columns.
  ShowSendLogColumns();
  // The title of the sort column is clicked once more, as a click does.
  ClickTitle(sort_.Column);
}

// Accepting and rejecting a dialog both pass through here, so the column arrangement is saved
// whether the window closes with a data file or by the exit button.
void TXReaderFrm::done(int result) {
  if (sendLogGrid_) SaveSendLogColumns(SendLogGridColumns(), LayoutFiles());
  QDialog::done(result);
}

void TXReaderFrm::ShowSendLogRows() {
  const bool byDescription = sort_.Column == "Description";
  // Filling the grid and setting its current cell would otherwise emit currentCellChanged and read
  // the history in the midst of it. The replies are read once, by the explicit call at the end.
  QSignalBlocker block(sendLogGrid_);
  sendLogGrid_->clearContents();
  sendLogGrid_->setRowCount(static_cast<int>(listing_.Rows.size()));
  for (int r = 0; r < static_cast<int>(listing_.Rows.size()); ++r) {
    const SendLogRow& row = listing_.Rows[r];
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
      const std::string& field = columns_[c].FieldName;
      auto* item =
          new QTableWidgetItem(QtFromBig5(SendLogCellText(row, field, byDescription, singleWindow_)));
      // Missing data files and folders are drawn in red.
      const bool missing =
          !Global.IsnotFileExists &&
          ((field == "DBDFileName" && !row.DBDFileName.empty() && !LocalFileExists(SendLogDataFile(row))) ||
           (field == "DBDFilePath" && !row.DBDFilePath.empty() && !FolderExists(row.DBDFilePath)));
      // An empty name or folder does not count as missing. While Global.IsnotFileExists is set the
      // disk is not asked at all.
      if (missing) item->setForeground(Qt::red);
      if (singleWindow_ && CentredSendLogColumn(field)) item->setTextAlignment(Qt::AlignCenter);
      sendLogGrid_->setItem(r, c, item);
    }
  }
  if (!listing_.Rows.empty()) sendLogGrid_->setCurrentCell(0, 0);
  // Called for an empty log too: CurrentMsgID is then empty, and the replies of the message shown
  // before are replaced.
  ShowHistory();
}

void TXReaderFrm::ShowHistory() {
  std::string failure;
  history_ = hasSendLog_ ? ReadReplyHistory(ReplyBaseName(), CurrentMsgID(), &failure)
                         : std::vector<ReplyHistoryRow>{};
  // The history is read at every move in the log, so a table that cannot be read would bring a
  // message box for each row; the flag holds it to one per listing.
  if (!failure.empty() && !replyListWarned_) {
    replyListWarned_ = true;
    ShowMessageBox(singleWindow_ ? ReplyListFailureText(CurrentMsgID(), failure, kReplyHistorySQL)
                                 : "無法開啟 X001Base ! (MsgID="_b5 + CurrentMsgID() + ")\r\n" + failure,
                   mtWarning, mbOK);
  }
  historyGrid_->setRowCount(static_cast<int>(history_.size()));
  for (int r = 0; r < static_cast<int>(history_.size()); ++r) {
    const ReplyHistoryRow& reply = history_[r];
    const std::string date = reply.RDate ? DateToDisplayText(reply.RDate) : "";
    if (singleWindow_) {
      // The date and the time to the minute, then the kind where it fits.
      const std::string cells[] = {date, TimeOfDayText("hh:nn", reply.RTime), reply.XMode};
      // The column count decides whether the kind is shown: on a narrow screen the loop ends after
      // the time. The limit of 3 is the size of cells.
      for (int c = 0; c < historyGrid_->columnCount() && c < 3; ++c) {
        auto* item = new QTableWidgetItem(QtFromBig5(cells[c]));
        if (c > 0) item->setTextAlignment(Qt::AlignCenter);
        historyGrid_->setItem(r, c, item);
      }
      continue;
    }
    const std::string cells[] = {reply.XMode, date, TimeOfDayText("hh:nn:ss", reply.RTime), reply.SNo};
    for (int c = 0; c < 4; ++c) historyGrid_->setItem(r, c, new QTableWidgetItem(QtFromBig5(cells[c])));
  }
  if (!history_.empty()) historyGrid_->setCurrentCell(0, 0);
  // Needed besides the signal: Qt emits nothing when cell (0, 0) is already the current one, and
  // nothing moves to a first row when there are no replies. The panel would then keep the previous
  // message's reply.
  ShowReplyDetail();
}

// Row r of the grid is always filled from listing_.Rows[r], and sorting is done by listing again
// rather than by the grid, so the current row can index the listing. The grid is tested for null
// because it is made only in BuildSendLogList.
std::string TXReaderFrm::CurrentMsgID() const {
  const int row = sendLogGrid_ ? sendLogGrid_->currentRow() : -1;
  if (row < 0 || row >= static_cast<int>(listing_.Rows.size())) return {};
  return listing_.Rows[row].MsgID;
}

std::vector<std::string> TXReaderFrm::ListedMessages() const {
  std::vector<std::string> listed;
  for (const SendLogRow& row : listing_.Rows) listed.push_back(row.MsgID);
  return listed;
}

bool TXReaderFrm::LocateMessage(const std::string& msgId) {
  for (int r = 0; r < static_cast<int>(listing_.Rows.size()); ++r) {
    if (listing_.Rows[r].MsgID != msgId) continue;
    // The current column is kept so that the view does not jump sideways; it is -1 when no cell is
    // current, hence the lower bound. The move emits currentCellChanged, which shows the message's
    // replies.
    sendLogGrid_->setCurrentCell(r, std::max(0, sendLogGrid_->currentColumn()));
    return true;
  }
  return false;
}

void TXReaderFrm::ClickTitle(const std::string& column) {
  sort_ = ClickSortTitle(sort_, column);
  RefreshSendLog(false);
}

void TXReaderFrm::DeleteCurrentMessage() {
  const std::string msgId = CurrentMsgID();
  if (msgId.empty()) return;
  // The neighbour has to be worked out while the deleted message is still listed. It is remembered
  // by its ID, since row numbers shift once the log is read again.
  const std::string next = MessageAfterDeletingCurrent(ListedMessages(), sendLogGrid_->currentRow());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DeleteMessage(ReplyBaseName(), msgId);
  QApplication::restoreOverrideCursor();
  RefreshSendLog(false);
  LocateMessage(next);
}

void TXReaderFrm::DeleteSelectedMessages() {
  std::vector<std::string> selected;
  // The IDs are collected before anything is deleted, so the loop below does not depend on the
  // grid's rows or on its selection, which is cleared first.
  for (const QModelIndex& index : sendLogGrid_->selectionModel()->selectedRows())
    if (index.row() < static_cast<int>(listing_.Rows.size()))
      selected.push_back(listing_.Rows[index.row()].MsgID);
  if (selected.empty()) return;
  const std::string back =
      MessageAfterDeletingSelected(ListedMessages(), sendLogGrid_->currentRow(), selected);
  sendLogGrid_->clearSelection();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowDeleteProgress(true);
  // The count before " / " is of the messages already deleted.
  for (std::size_t i = 0; i < selected.size(); ++i) {
    // With three messages selected the steps read 0 / 3, 1 / 3 and 2 / 3; the panel closes after
    // the last delete without showing 3 / 3.
    ShowDeleteStep(selected[i], std::to_string(i) + " / " + std::to_string(selected.size()));
    DeleteMessage(ReplyBaseName(), selected[i]);
  }
  ShowDeleteProgress(false);
  QApplication::restoreOverrideCursor();
  RefreshSendLog(false);
  if (!back.empty()) LocateMessage(back);
}

void TXReaderFrm::DeleteClicked() {
  TXReaderDeleteOptionFrm options(this);
  options.EnableChoice(ReplyDeleteChoice::HideSelected, false);
  options.EnableChoice(ReplyDeleteChoice::RestoreHidden, false);
  // Deleting the selected rows is offered only when there are some, and is then chosen beforehand.
  const bool anySelected = !sendLogGrid_->selectionModel()->selectedRows().isEmpty();
  options.EnableChoice(ReplyDeleteChoice::Selected, anySelected);
  if (anySelected) options.SelectChoice(ReplyDeleteChoice::Selected);
  if (options.exec() != QDialog::Accepted) return;
  DeleteByChoice(options.Choice(), options.ChosenDate());
}

// Only the choice by date uses lastDay, and only it packs the tables here. A choice other than
// these three does nothing.
void TXReaderFrm::DeleteByChoice(ReplyDeleteChoice choice, TDateTime lastDay) {
  if (choice == ReplyDeleteChoice::Current) {
    DeleteCurrentMessage();
  } else if (choice == ReplyDeleteChoice::Selected) {
    DeleteSelectedMessages();
  } else if (choice == ReplyDeleteChoice::UpToDate) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowDeleteProgress(true);
    // The single-window window leaves the rows no reply channel marked.
    DeleteMessagesUpTo(
        ReplyBaseName(), lastDay,
        [this](const std::string& msgId, int index, int count) {
          ShowDeleteStep(msgId, std::to_string(index) + " / " + std::to_string(count));
          return true;
        },
        singleWindow_ ? DatedDeleteScope::MarkedMessages : DatedDeleteScope::EveryMessage);
    // Then the program's own message tables are compacted, also while the
    // window lists the remote ones.
    const std::string packing = LocalizeWording("壓縮資料檔"_b5);
    for (const std::string& table : MessageTables()) {
      // The panel's two labels are used again here: the packing text stands in place of the
      // message and the table name in place of the count.
      ShowDeleteStep(packing, table);
      PackDatabaseTable(table);
    }
    ShowDeleteProgress(false);
    QApplication::restoreOverrideCursor();
    RefreshSendLog(false);
  }
}

// The panel is made at its first use and kept. FetchAndRead uses it too, to name the account being
// connected.
void TXReaderFrm::ShowDeleteProgress(bool shown) {
  if (!deletePanel_) {
    deletePanel_ = new QWidget(this);
    deletePanel_->setObjectName("DeletePanel");
    deletePanel_->setAutoFillBackground(true);
    auto* labels = new QVBoxLayout(deletePanel_);
    for (const char* name : {"MsgIDLabel", "CountLabel"}) {
      auto* label = new QLabel(deletePanel_);
      label->setObjectName(name);
      label->setAlignment(Qt::AlignCenter);
      labels->addWidget(label);
    }
  }
  // The steps are cleared on showing and not on hiding, so those of the last run can still be read
  // after the panel has closed.
  if (shown) DeleteSteps.clear();
  // Placed anew at each call, as the window may have been resized: in a window of 1000 by 700 the
  // panel stands at (1000 - 400) / 2 = 300 and (700 - 60) / 2 = 320.
  deletePanel_->setGeometry((width() - 400) / 2, (height() - 60) / 2, 400, 60);
  deletePanel_->setVisible(shown);
  deletePanel_->raise();
}

void TXReaderFrm::ShowDeleteStep(const std::string& title, const std::string& count) {
  // The step is recorded before the panel is looked for, so it is kept even when no panel has been
  // made. An empty count adds no trailing blank.
  DeleteSteps.push_back(count.empty() ? title : title + " " + count);
  if (!deletePanel_) return;
  deletePanel_->findChild<QLabel*>("MsgIDLabel")->setText(QtFromBig5(title));
  deletePanel_->findChild<QLabel*>("CountLabel")->setText(QtFromBig5(count));
  // The deletes run without returning to the event loop, so an ordinary update would wait until
  // they are over; repaint draws the step at once.
  deletePanel_->repaint();
}

void TXReaderFrm::ReadDBDMenuItemClick() {
  // OpenCurrentDataFile takes no argument, so the flag tells it not to ask. It is reset right
  // afterwards, or the next double click would open the file without the question.
  readWithoutAsking_ = true;
  OpenCurrentDataFile();
  readWithoutAsking_ = false;
}

void TXReaderFrm::OpenCurrentDataFile() {
  const bool ask = !readWithoutAsking_;
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(listing_.Rows.size())) return;
  const SendLogRow& message = listing_.Rows[row];
  // The double-click passes over a row without a folder; the menu item
  // says the file is not there.
  if (ask && message.DBDFilePath.empty()) return;
  const std::string path = SendLogDataFile(message);
  if (!LocalFileExists(path)) {
    ShowMessageBox("找不到資料檔 !\r\n"_b5 + path, mtInformation, mbOK);
    return;
  }
  if (ask && ShowMessageBox("讀入資料檔 ?\r\n"_b5 + path, mtInformation, mbYes | mbNo) != mrYes) return;
  // The path is stored before the dialog closes, so the caller finds it as soon as the window
  // returns OK. On the ways out above ReturnedFile is left unchanged.
  ReturnedFile = path;
  accept();
}

void TXReaderFrm::SetPlatformOfCurrent() {
  const std::string msgId = CurrentMsgID();
  if (msgId.empty()) return;
  // A non-empty message ID proves that the current row lies within listing_.Rows, so the row needs
  // no check of its own.
  const int row = sendLogGrid_->currentRow();
  TSelectVANIDFrm choice(listing_.Rows[row].VANID, this);
  if (choice.exec() != QDialog::Accepted) return;
  // The single-window window sets one message's platform only where a reply
  // channel marks the message.
  SetMessagePlatform(ReplyBaseName(), listed_, msgId, choice.ChosenVANID(), choice.ForAllEmpty(),
                     singleWindow_);
  // The refresh stands on the first row, so the message is looked up again. If it is no longer
  // listed under the filter, the first row stays current.
  RefreshSendLog(false);
  LocateMessage(msgId);
}

}  // namespace vyr
