/*
 * Reads booking reply messages from a folder into the reply table and lists that table in a
 * read-only grid. The constructor builds the controls and FormCreate fills the grid from replies
 * already stored; the first show then sizes the window and reads the folder silently. A successful
 * reading, the check box and a click on a column title all end in ShowAllCBoxClick, which rebuilds
 * the grid from the database. They share sortField_, which orders the query, and hasReplies_,
 * which keeps it from running before the reply table exists.
 */
#include "edi/partner/ui/KZWSOASKFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/BookingReplies.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// The grid's text of a cell: dates in the program's date form and times as
// hours and minutes, formatted here so that no program-wide format changes.
std::string ReplyCellText(Query& query, const std::string& field) {
  Field& value = query.FieldByName(field);
  // Null is tested first, so the conversions below only get real values.
  if (value.IsNull()) return {};
  if (field == "MessageDate") return DateToDisplayText(value.AsDateTime());
  if (field == "MessageTime") return FormatDateTimeGeneral("hh:nn", value.AsDateTime());
  if (field == "ResultStatusCode") return ResultStatusText(value.AsString());
  if (field == "ResultCode") return ResultCodeText(value.AsString());
  return value.AsString();
}

}  // namespace

// FormCreate comes last because it fills the grid, colours the header items and hides SetDirBtn,
// all of which must exist by then.
TKZWSOASKFrm::TKZWSOASKFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("KZWSOASKFrm");
  setWindowTitle(Caption("查詢海運訂艙單回覆"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ASKDirLabel = new QLabel(Caption("訊息回覆資料夾"), this);
  ASKDirLabel->setObjectName("ASKDirLabel");
  top->addWidget(ASKDirLabel);
  MessageDirEdit = new QLineEdit(this);
  MessageDirEdit->setObjectName("MessageDirEdit");
  top->addWidget(MessageDirEdit, 1);
  SelectDirSBtn = new QToolButton(this);
  SelectDirSBtn->setObjectName("SelectDirSBtn");
  SelectDirSBtn->setText("...");
  SelectDirSBtn->setToolTip(Caption("選訊息回覆資料夾"));
  top->addWidget(SelectDirSBtn);
  SetDirBtn = CaptionButton(this, "SetDirBtn", "設定資料夾", false);
  top->addWidget(SetDirBtn);
  ReadASKBtn = CaptionButton(this, "ReadASKBtn", "讀回覆訊息", false);
  top->addWidget(ReadASKBtn);
  ShowAllCBox = new QCheckBox(Caption("顯示全部資料"), this);
  ShowAllCBox->setObjectName("ShowAllCBox");
  ShowAllCBox->setToolTip(Caption("沒有勾選時，只顯示兩週內的資料"));
  top->addWidget(ShowAllCBox);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  top->addWidget(ExitBtn);
  layout->addLayout(top);

  // The grid's column numbers are the indexes of BookingReplyColumns. ShowAllCBoxClick and
  // KZWSOASKDBGridTitleClick index the same list, so its order settles titles, cell fields and
  // sort fields together.
  const auto& columns = BookingReplyColumns();
  KZWSOASKDBGrid = new QTableWidget(0, static_cast<int>(columns.size()), this);
  KZWSOASKDBGrid->setObjectName("KZWSOASKDBGrid");
  KZWSOASKDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  KZWSOASKDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  KZWSOASKDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    KZWSOASKDBGrid->setHorizontalHeaderItem(
        c, new QTableWidgetItem(Caption(columns[static_cast<std::size_t>(c)].Title)));
  layout->addWidget(KZWSOASKDBGrid, 1);

  auto* navigator = new QHBoxLayout;
  FirstBtn = CaptionButton(this, "FirstBtn", "|<", false);
  PriorBtn = CaptionButton(this, "PriorBtn", "<", false);
  NextBtn = CaptionButton(this, "NextBtn", ">", false);
  LastBtn = CaptionButton(this, "LastBtn", ">|", false);
  for (QPushButton* button : {FirstBtn, PriorBtn, NextBtn, LastBtn}) navigator->addWidget(button);
  navigator->addStretch(1);
  layout->addLayout(navigator);

  connect(ReadASKBtn, &QPushButton::clicked, this, [this] { ReadASKBtnClick(true); });
  connect(SetDirBtn, &QPushButton::clicked, this, [this] { SetDirBtnClick(); });
  connect(SelectDirSBtn, &QToolButton::clicked, this, [this] { SelectDirSBtnClick(); });
  // textEdited is sent for the user's typing but not for setText, so filling the edit in
  // FormCreate does not bring up SetDirBtn.
  connect(MessageDirEdit, &QLineEdit::textEdited, this, [this] { MessageDirEditChange(); });
  connect(ShowAllCBox, &QCheckBox::clicked, this, [this] { ShowAllCBoxClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  connect(KZWSOASKDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { KZWSOASKDBGridTitleClick(column); });
  connect(FirstBtn, &QPushButton::clicked, this, [this] { MoveTo(0); });
  // Without a current row currentRow is -1: this button then asks for row -2, which MoveTo
  // ignores, while the next one asks for row 0.
  connect(PriorBtn, &QPushButton::clicked, this, [this] { MoveTo(KZWSOASKDBGrid->currentRow() - 1); });
  connect(NextBtn, &QPushButton::clicked, this, [this] { MoveTo(KZWSOASKDBGrid->currentRow() + 1); });
  connect(LastBtn, &QPushButton::clicked, this, [this] { MoveTo(KZWSOASKDBGrid->rowCount() - 1); });
  resize(900, 500);
  PrepareForm(this);
  FormCreate();
}

// The simulated click on column 0 sets sortField_ to that column's field, colours its title and
// fills the grid, so hasReplies_ has to be known before it.
void TKZWSOASKFrm::FormCreate() {
  for (QWidget* control : std::initializer_list<QWidget*>{ASKDirLabel, MessageDirEdit, SelectDirSBtn})
    control->setVisible(Global.Supervisor);
  hasReplies_ = FindDatabase("")->TableExists(kBookingReplyTable);
  sortField_ = "MessageDate";
  KZWSOASKDBGridTitleClick(0);
  MessageDirEdit->setText(QtFromBig5(ReadBookingReplyFolder()));
  SetDirBtn->hide();
}

void TKZWSOASKFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event again whenever a hidden window is shown; shown_ limits the placing and
  // the reading to the first.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TKZWSOASKFrm::FormShow() {
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // Takes the full available width and centres the unchanged height: 500 pixels in an area 1040
    // high with its top at 0 start at (1040 - 500) / 2 = 270.
    setGeometry(area.left(), area.top() + (area.height() - height()) / 2, area.width(), height());
  }
  ReadASKBtnClick(false);
}

// The grid is rebuilt only if at least one message was read. That also sets hasReplies_, since the
// table may have been missing when FormCreate looked for it. The folder is taken from the edit as
// it stands, even before SetDirBtn has stored it.
void TKZWSOASKFrm::ReadASKBtnClick(bool pressed) {
  if (ReadBookingReplies(Big5FromQt(MessageDirEdit->text()), pressed).Read > 0) {
    hasReplies_ = true;
    ShowAllCBoxClick();
  }
}

void TKZWSOASKFrm::SetDirBtnClick() {
  const std::string folder = Big5FromQt(MessageDirEdit->text());
  // An empty text means the folder is accepted. Otherwise nothing is stored and SetDirBtn stays
  // visible for another try.
  if (const std::string problem = BookingReplyFolderProblem(folder); !problem.empty()) {
    ShowMessageBox(problem, mtError, mbOK);
    MessageDirEdit->setFocus();
    return;
  }
  WriteBookingReplyFolder(AddPathBackslash(folder));
  SetDirBtn->hide();
}

// Picks a folder by way of a save dialog: the file name is only a prompt telling the user to press
// save, and FolderOfPath drops it from the answer. No file is written here, hence no overwrite
// question.
void TKZWSOASKFrm::SelectDirSBtnClick() {
  SaveDialogRequest request;
  request.Title = Utf8ToBig5("選擇訊息回覆資料夾");
  request.FileName = Utf8ToBig5("選擇資料夾後直接按存檔");
  request.Filter = Utf8ToBig5("回覆訊息 [*.XML]|*.XML|所有檔案 [*.*]|*.*");
  request.InitialFolder = Big5FromQt(MessageDirEdit->text());
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  MessageDirEdit->setText(QtFromBig5(FolderOfPath(chosen)));
  // setText does not send textEdited, so the change is passed on by hand to show SetDirBtn.
  MessageDirEditChange();
}

void TKZWSOASKFrm::MessageDirEditChange() { SetDirBtn->setVisible(Global.Supervisor); }

// The rows are cleared first, so a missing table or a query that fails to open leaves an empty
// grid instead of outdated rows.
void TKZWSOASKFrm::ShowAllCBoxClick() {
  KZWSOASKDBGrid->setRowCount(0);
  if (!hasReplies_) return;
  const auto& columns = BookingReplyColumns();
  Query query;
  try {
    OpenBookingReplyList(query, sortField_, ShowAllCBox->isChecked(), Today());
  } catch (const std::exception& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  for (query.First(); !query.Eof(); query.Next()) {
    const int row = KZWSOASKDBGrid->rowCount();
    KZWSOASKDBGrid->insertRow(row);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
      KZWSOASKDBGrid->setItem(
          row, c,
          new QTableWidgetItem(QtFromBig5(ReplyCellText(query, columns[static_cast<std::size_t>(c)].Field))));
  }
  if (KZWSOASKDBGrid->rowCount() > 0) MoveTo(0);
}

// Sorting means a new query ordered by the column's field; the rows are not rearranged in the
// grid. Columns outside the list are ignored. The loop colours every title, so the one marked
// before returns to black.
void TKZWSOASKFrm::KZWSOASKDBGridTitleClick(int column) {
  const auto& columns = BookingReplyColumns();
  if (column < 0 || column >= static_cast<int>(columns.size())) return;
  sortField_ = columns[static_cast<std::size_t>(column)].Field;
  for (int c = 0; c < KZWSOASKDBGrid->columnCount(); ++c)
    KZWSOASKDBGrid->horizontalHeaderItem(c)->setForeground(c == column ? QColor(128, 0, 0)
                                                                       : QColor(Qt::black));
  ShowAllCBoxClick();
}

void TKZWSOASKFrm::ExitBtnClick() { close(); }

// Rows outside the grid are ignored, so the navigator buttons need no checks of their own:
// stepping past either end or using them on an empty grid does nothing. The current column is
// kept, or column 0 taken when there is none.
void TKZWSOASKFrm::MoveTo(int row) {
  if (row < 0 || row >= KZWSOASKDBGrid->rowCount()) return;
  KZWSOASKDBGrid->setCurrentCell(row,
                                 KZWSOASKDBGrid->currentColumn() < 0 ? 0 : KZWSOASKDBGrid->currentColumn());
}

}  // namespace vyr
