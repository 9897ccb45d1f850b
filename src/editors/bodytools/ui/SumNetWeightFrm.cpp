/*
 * Lets the user pair ranges of packing rows with declaration item numbers and hands the pairs to
 * SumPackingNetWeights on OK. The pairs are typed, picked with the ellipsis button or written by
 * MatchByGoods. ShowRows puts rows into the grid and GridRows reads them back, so the grid itself
 * holds the list between steps. A mark on the range cell tells matched rows from entered ones
 * until an edit clears it. ApplyMode opens the grid only while the list is filled by hand, and
 * Changed remembers across repeated OKs that something was written.
 */
#include "editors/bodytools/ui/SumNetWeightFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/HookSet.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/EllipsisCellDelegate.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/PackingGoodsMatching.h"
#include "editors/bodytools/PackingRangeTexts.h"
#include "editors/bodytools/ui/ShowPackingFrm.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

namespace {

// The order must match the header labels set in the constructor, whose grid is created with
// exactly these four columns.
enum NetWeightColumn { kSrcItemColumn = 0, kSrcQtyColumn, kObjItemColumn, kObjQtyColumn };

// Marks a row that a goods matching wrote: it is taken as it stands until
// the user edits it.
constexpr int kMatchedRowRole = Qt::UserRole + 1;

// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression.
template <class Widget>
Widget* NetWeightControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TSumNetWeightFrm::TSumNetWeightFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SumNetWeightFrm");
  setWindowTitle(QString::fromUtf8("相加裝箱單淨重至報單"));
  auto* layout = new QVBoxLayout(this);
  markBtn_ = NetWeightControl(new QRadioButton(QString::fromUtf8("以大品名分別計算"), this), "MarkRBtn");
  itemBtn_ = NetWeightControl(new QRadioButton(QString::fromUtf8("以項次號碼計算"), this), "ItemRBtn");
  oneByOneBox_ = NetWeightControl(new QCheckBox(QString::fromUtf8("從裝箱單按原項次號碼轉入報單"), this),
                                  "OneByOneCBtn");
  markBtn_->setChecked(true);
  layout->addWidget(markBtn_);
  layout->addWidget(itemBtn_);
  layout->addWidget(oneByOneBox_);

  grid_ = NetWeightControl(new QTableWidget(0, 4, this), "SumNetWDBGrid");
  grid_->setHorizontalHeaderLabels({QString::fromUtf8("裝箱單的項次範圍：如 (1-2,5,7)"),
                                    QString::fromUtf8("數 量"), QString::fromUtf8("報單的項次號碼"),
                                    QString::fromUtf8("數 量")});
  // The quantities show only with the goods matching, which fills them.
  grid_->setColumnHidden(kSrcQtyColumn, true);
  grid_->setColumnHidden(kObjQtyColumn, true);
  grid_->horizontalHeader()->setSectionResizeMode(kSrcItemColumn, QHeaderView::Stretch);
  layout->addWidget(grid_);

  auto* navigatorRow = new QHBoxLayout;
  // The local variable keeps the type that WarnBeforePost needs; navigator_ holds the same object
  // as a plain QWidget, which is enough for ApplyMode to enable and disable it.
  auto* navigator = EditingToolGridNavigator(this, "SumNetWDBNavigator", grid_);
  WarnBeforePost(navigator, [this](int row) {
    return AssignmentRowWarning(grid_, row, kObjItemColumn, "報單的項次號碼必須輸入 !");
  });
  navigator_ = navigator;
  // The range cell's ellipsis button picks the packing rows of the range.
  grid_->setItemDelegateForColumn(kSrcItemColumn,
                                  new EllipsisCellDelegate([this](int row) { PickPackingRows(row); }, grid_));
  DoLabel = NetWeightControl(new QLabel(this), "DoLabel");
  DoLabel->hide();  // shows the progress of a goods matching only
  navigatorRow->addWidget(navigator_, 1);
  navigatorRow->addWidget(DoLabel);
  layout->addLayout(navigatorRow);
  // An edit in any column turns the whole row into an entered one, as the mark sits on the range
  // cell alone. Clearing the mark changes an item too and so raises itemChanged again; the second
  // call finds the mark false and stops there.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    QTableWidgetItem* first = grid_->item(item->row(), kSrcItemColumn);
    if (first != nullptr && first->data(kMatchedRowRole).toBool()) first->setData(kMatchedRowRole, false);
  });

  specifyNetBox_ =
      NetWeightControl(new QCheckBox(QString::fromUtf8("結果用指定淨重(+)"), this), "SpecifyNetCBox");
  clearNetBox_ =
      NetWeightControl(new QCheckBox(QString::fromUtf8("將報單淨重欄清空再作"), this), "ClearNetCBox");
  layout->addWidget(specifyNetBox_);
  layout->addWidget(clearNetBox_);
  equalLenBox_ =
      NetWeightControl(new QCheckBox(QString::fromUtf8("只比對開頭等長的部份"), this), "EqualLenCBox");
  quantityBox_ = NetWeightControl(new QCheckBox(QString::fromUtf8("增加比對數量"), this), "QTYCBox");
  showTextBox_ = NetWeightControl(new QCheckBox(QString::fromUtf8("顯示比對內容"), this), "ShowTextCBox");
  layout->addWidget(equalLenBox_);
  layout->addWidget(quantityBox_);
  layout->addWidget(showTextBox_);
  connect(quantityBox_, &QCheckBox::toggled, this, &TSumNetWeightFrm::ApplyQuantityLayout);

  auto* buttons = new QHBoxLayout;
  auto* ok = NetWeightControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = NetWeightControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  auto* byGoods = NetWeightControl(new QPushButton(QString::fromUtf8("以貨名相加(&A)"), this), "ByGoodsBtn");
  auto* byNumber = NetWeightControl(new QPushButton(QString::fromUtf8("以編號相加(&B)"), this), "ByGoodsNo");
  printBtn_ = NetWeightControl(new QPushButton(QString::fromUtf8("列 印(&P)"), this), "PrintBBtn");
  printBtn_->hide();  // until a matching has filled the list
  buttons->addWidget(byGoods);
  buttons->addWidget(byNumber);
  buttons->addWidget(printBtn_);
  connect(byGoods, &QPushButton::clicked, this, [this] { MatchByGoods(false); });
  connect(byNumber, &QPushButton::clicked, this, [this] { MatchByGoods(true); });
  connect(printBtn_, &QPushButton::clicked, this, &TSumNetWeightFrm::PrintBBtnClick);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TSumNetWeightFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QAbstractButton* mode :
       {static_cast<QAbstractButton*>(markBtn_), static_cast<QAbstractButton*>(itemBtn_),
        static_cast<QAbstractButton*>(oneByOneBox_)})
    connect(mode, &QAbstractButton::toggled, this, &TSumNetWeightFrm::ApplyMode);
  // markBtn_ was checked before the signals were connected, so the starting state has to be
  // applied by a direct call.
  ApplyMode();
  resize(600, 460);
  PrepareForm(this);
}

// Only the width follows the quantity columns, 747 with them and 600 without; a height the user
// has chosen stays.
void TSumNetWeightFrm::ApplyQuantityLayout() {
  const bool shown = quantityBox_->isChecked();
  grid_->setColumnHidden(kSrcQtyColumn, !shown);
  grid_->setColumnHidden(kObjQtyColumn, !shown);
  resize(shown ? 747 : 600, height());
}

// The ranges already in the list go to the picker along with the request, the range of this row
// included. An empty result leaves the cell as it was.
void TSumNetWeightFrm::PickPackingRows(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  std::vector<std::string> taken;
  for (const NetWeightAssignment& assignment : GridRows()) taken.push_back(assignment.SrcItem);
  const std::string range = PickPackingRange(this, taken);
  if (range.empty()) return;
  // The new item carries no mark, and a missing mark reads as false, so a picked range counts as
  // entered even in a row that a matching wrote.
  grid_->setItem(row, kSrcItemColumn, new QTableWidgetItem(QtFromBig5(range)));
}

// Replaces the whole list with the result of a matching. The options are read before their boxes
// are hidden, and the window is left in the by-hand mode so that the user can correct the rows and
// OK takes them as listed.
void TSumNetWeightFrm::MatchByGoods(bool byNumber) {
  GoodsMatchOptions options;
  options.CompareQuantities = quantityBox_->isChecked();
  options.ShowText = showTextBox_->isChecked();
  options.EqualLength = equalLenBox_->isChecked();
  // The options stay out of reach while they are in use; the progress shows
  // the place reached in each pass and in the sort.
  const std::vector<QWidget*> optionBoxes{clearNetBox_, specifyNetBox_, printBtn_,
                                          equalLenBox_, quantityBox_,   showTextBox_};
  for (QWidget* box : optionBoxes) box->hide();
  DoLabel->setText(QString());
  DoLabel->show();
  options.Progress = [this](int done, int total) {
    DoLabel->setText(QString::number(done) + " / " + QString::number(total));
    // The matching runs inside this click without going back to the event loop, so the label must
    // be painted at once; an ordinary update would wait until the matching is over.
    DoLabel->repaint();
  };
  // These two settings are what ApplyMode and OKBtnClick read as by hand. Left in another mode, OK
  // would choose a different fill and show its rows over the matched ones.
  itemBtn_->setChecked(true);
  oneByOneBox_->setChecked(false);
  // setChecked raises no toggled signal when the state stays the same, so the mode is applied
  // directly as well.
  ApplyMode();
  std::vector<NetWeightAssignment> rows;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TSumNetWeightFrm.MatchByGoods",
                        [&] { rows = MatchNetWeightGoods(byNumber, options); });
  QApplication::restoreOverrideCursor();
  // The matched list is checked and corrected by hand.
  quantitiesCompared_ = options.CompareQuantities;
  ShowRows(rows);
  DoLabel->hide();
  // printBtn_ is among these boxes, so the print button hidden by the constructor first appears
  // here, after the first matching.
  for (QWidget* box : optionBoxes) box->show();
}

// Reads the grid at the moment of the click, so corrections made by hand are printed. Whether
// quantities are listed follows the last matching, not the present state of quantityBox_, which
// may have been toggled since.
void TSumNetWeightFrm::PrintBBtnClick() {
  // The list goes to a print preview in a fixed-pitch font, so its columns stand in line.
  PreviewReport(MemoPrintDocument("相加裝箱單淨重至報單"_b5, {},
                                  AssignmentListLines(GridRows(), quantitiesCompared_), 0, "Courier New"),
                this);
}

// The list is editable in one case only: itemBtn_ checked and oneByOneBox_ unchecked. oneByOneBox_
// keeps its tick while hidden under markBtn_, which does no harm because OKBtnClick tests markBtn_
// first.
void TSumNetWeightFrm::ApplyMode() {
  const bool byHand = itemBtn_->isChecked() && !oneByOneBox_->isChecked();
  oneByOneBox_->setVisible(itemBtn_->isChecked());
  grid_->setEnabled(byHand);
  navigator_->setEnabled(byHand);
  // The titles fade to white while the list fills itself at OK.
  const QBrush title(byHand ? Qt::black : Qt::white);
  for (int column = 0; column < grid_->columnCount(); ++column)
    if (QTableWidgetItem* header = grid_->horizontalHeaderItem(column)) header->setForeground(title);
  if (byHand) grid_->setFocus();
}

std::vector<NetWeightAssignment> TSumNetWeightFrm::GridRows() const {
  std::vector<NetWeightAssignment> rows;
  // A cell that was never filled has no item at all, so a null pointer is read as empty text.
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? std::string() : Trim(Utf8ToBig5(item->text().toStdString()));
  };
  for (int row = 0; row < grid_->rowCount(); ++row) {
    NetWeightAssignment assignment;
    const QTableWidgetItem* first = grid_->item(row, kSrcItemColumn);
    // Entered is the reverse of the stored mark, and a row without a range item counts as entered.
    assignment.Entered = first == nullptr || !first->data(kMatchedRowRole).toBool();
    // A matched row keeps the blanks before its shown text: without a range
    // it starts with one.
    assignment.SrcItem = assignment.Entered || first == nullptr
                             ? cell(row, kSrcItemColumn)
                             : TrimRight(Utf8ToBig5(first->text().toStdString()));
    assignment.SrcQty = TextToFloatOrDefault(cell(row, kSrcQtyColumn), 0);
    // Text that is no number becomes 0, yet the row is not lost: the test below looks at the
    // cell's text. An empty range with "abc" as item number gives ObjItem 0 and is kept, while a
    // row holding nothing but quantities is dropped.
    assignment.ObjItem = TextToIntDef(cell(row, kObjItemColumn), 0);
    assignment.ObjQty = TextToFloatOrDefault(cell(row, kObjQtyColumn), 0);
    // A row left wholly empty is no row.
    if (assignment.SrcItem.empty() && cell(row, kObjItemColumn).empty()) continue;
    rows.push_back(assignment);
  }
  return rows;
}

void TSumNetWeightFrm::ShowRows(const std::vector<NetWeightAssignment>& rows) {
  // Without the blocker, setting the later cells of a row would raise itemChanged and clear the
  // mark just put on its range cell. It lasts to the end of the function.
  const QSignalBlocker quiet(grid_);
  grid_->setRowCount(static_cast<int>(rows.size()));
  // Zero is shown as a blank cell, and GridRows turns a blank back into 0, so a row survives being
  // shown and read again. The item number below is treated the same way.
  auto quantity = [](double value) {
    return new QTableWidgetItem(value > 0 ? QtFromBig5(GeneralFloatText(value)) : QString());
  };
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const NetWeightAssignment& assignment = rows[static_cast<std::size_t>(row)];
    auto* range = new QTableWidgetItem(QtFromBig5(assignment.SrcItem));
    range->setData(kMatchedRowRole, !assignment.Entered);
    grid_->setItem(row, kSrcItemColumn, range);
    grid_->setItem(row, kSrcQtyColumn, quantity(assignment.SrcQty));
    grid_->setItem(
        row, kObjItemColumn,
        new QTableWidgetItem(assignment.ObjItem > 0 ? QString::number(assignment.ObjItem) : QString()));
    grid_->setItem(row, kObjQtyColumn, quantity(assignment.ObjQty));
  }
}

// Runs the sum with the fill the mode controls ask for. The window stays open unless the outcome
// says to close, so OK may run several times in one session.
void TSumNetWeightFrm::OKBtnClick() {
  const NetWeightFill fill = markBtn_->isChecked()       ? NetWeightFill::BigProductNames
                             : oneByOneBox_->isChecked() ? NetWeightFill::OneByOne
                                                         : NetWeightFill::ByHand;
  // The rows are passed in for each fill, but only ByHand takes them from the user. For the other
  // two they are shown again after the call, so the grid presents the list that was used.
  std::vector<NetWeightAssignment> rows = GridRows();
  SumNetWeightOptions options;
  options.SpecifiedNet = specifyNetBox_->isChecked();
  options.ClearFirst = clearNetBox_->isChecked();
  Qty2NetWWeights units;
  SumNetWeightOutcome outcome;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TSumNetWeightFrm.OKBtnClick",
                        [&] { outcome = SumPackingNetWeights(fill, rows, options, &units); });
  QApplication::restoreOverrideCursor();
  if (fill != NetWeightFill::ByHand) ShowRows(rows);
  // The flag is only ever raised. If a first OK writes weights and leaves the window open, and a
  // second writes nothing and closes it, Changed is still true for the caller.
  Changed = Changed || outcome.Changed;
  if (outcome.Close) accept();
}

int RunSumNetWeightForm(PackingToolDialog& dialog) {
  TSumNetWeightFrm form(QApplication::activeWindow());
  const int result = form.exec();
  // Set on both ways out, since the result code alone does not tell what happened: cancelling
  // after a write gives kDialogOK with Transferred true, and an OK that wrote nothing gives
  // kDialogOK with Transferred false.
  dialog.Transferred = form.Changed;
  // The caller reformats what was written even when the window was cancelled.
  return result == QDialog::Accepted || form.Changed ? kDialogOK : kDialogCancel;
}

void InstallSumNetWeightForm() { InstallHook(&BodyToolHooks::SumNetWeight, RunSumNetWeightForm); }

}  // namespace vyr
