/*
 * Pairs ranges of packing rows with item numbers of the certificate in a grid and passes the pairs
 * to TransferCartonNumbers on OK. Rows are typed, picked through the ellipsis button or written by
 * MatchByGoods, and GridRows turns what the grid shows at that moment into assignments for both
 * printing and transfer. A mark on the range cell records that a matching wrote the row; editing
 * the row or picking a new range removes it. Changed gathers over repeated OKs whether something
 * was transferred, and the run function reports it even after a cancel.
 */
#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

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

// Used as indexes into the grid's two columns, so the order has to follow the header labels.
enum CartonColumn { kCartonRangeColumn = 0, kCertificateItemColumn };

// Marks a row that a goods matching wrote: it is taken as it stands until
// the user edits it.
constexpr int kMatchedCartonRowRole = Qt::UserRole + 1;

template <class Widget>
Widget* CartonControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TTransPakgCNo2ECFAFrm::TTransPakgCNo2ECFAFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("TransPakgCNo2ECFAFrm");
  setWindowTitle(QString::fromUtf8("傳裝箱單箱號至產證"));
  auto* layout = new QVBoxLayout(this);
  auto* title = CartonControl(new QLabel(QString::fromUtf8("傳裝箱單箱號至產證"), this), "TitleLabel");
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  grid_ = CartonControl(new QTableWidget(0, 2, this), "CNo2ECFADBGrid");
  grid_->setHorizontalHeaderLabels(
      {QString::fromUtf8("裝箱單的項次範圍：如 (1-2,5,7)"), QString::fromUtf8("產證的項次號碼")});
  grid_->horizontalHeader()->setSectionResizeMode(kCartonRangeColumn, QHeaderView::Stretch);
  layout->addWidget(grid_);

  auto* navigatorRow = new QHBoxLayout;
  auto* navigator = EditingToolGridNavigator(this, "CNo2ECFADBNavigator", grid_);
  WarnBeforePost(navigator, [this](int row) {
    return AssignmentRowWarning(grid_, row, kCertificateItemColumn, "產證的項次號碼必須輸入 !");
  });
  // The range cell's ellipsis button picks the packing rows of the range.
  grid_->setItemDelegateForColumn(kCartonRangeColumn,
                                  new EllipsisCellDelegate([this](int row) { PickPackingRows(row); }, grid_));
  doLabel_ = CartonControl(new QLabel(this), "DoLabel");
  doLabel_->hide();  // shows the progress of a goods matching only
  navigatorRow->addWidget(navigator, 1);
  navigatorRow->addWidget(doLabel_);
  layout->addLayout(navigatorRow);
  // Editing the item number also makes the row an entered one, because the mark on the range cell
  // stands for the whole row. The test for a set mark ends the recursion: setData raises
  // itemChanged once more, and that call finds nothing to clear.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    QTableWidgetItem* first = grid_->item(item->row(), kCartonRangeColumn);
    if (first != nullptr && first->data(kMatchedCartonRowRole).toBool())
      first->setData(kMatchedCartonRowRole, false);
  });

  clearBox_ =
      CartonControl(new QCheckBox(QString::fromUtf8("將包裝件數及種類欄清空再作"), this), "ClearX147CBox");
  clearBox_->setChecked(true);
  layout->addWidget(clearBox_);
  equalLenBox_ = CartonControl(new QCheckBox(QString::fromUtf8("只比開頭等長的部份"), this), "EqualLenCBox");
  layout->addWidget(equalLenBox_);

  auto* buttons = new QHBoxLayout;
  auto* ok = CartonControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = CartonControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  auto* byGoods = CartonControl(new QPushButton(QString::fromUtf8("以貨名比對(&A)"), this), "ByGoodsBtn");
  auto* byNumber = CartonControl(new QPushButton(QString::fromUtf8("以編號比對(&B)"), this), "ByGoodsNo");
  printBtn_ = CartonControl(new QPushButton(QString::fromUtf8("列 印(&P)"), this), "PrintBBtn");
  printBtn_->hide();  // until a matching has filled the list
  buttons->addWidget(byGoods);
  buttons->addWidget(byNumber);
  buttons->addWidget(printBtn_);
  connect(byGoods, &QPushButton::clicked, this, [this] { MatchByGoods(false); });
  connect(byNumber, &QPushButton::clicked, this, [this] { MatchByGoods(true); });
  connect(printBtn_, &QPushButton::clicked, this, &TTransPakgCNo2ECFAFrm::PrintBBtnClick);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TTransPakgCNo2ECFAFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 400);
  PrepareForm(this);
}

// Rebuilds the list from the cells on each call, so callers get the present text and not the
// result of the last matching. Rows keep their grid order.
std::vector<CartonAssignment> TTransPakgCNo2ECFAFrm::GridRows() const {
  std::vector<CartonAssignment> rows;
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? std::string() : Trim(Utf8ToBig5(item->text().toStdString()));
  };
  for (int row = 0; row < grid_->rowCount(); ++row) {
    CartonAssignment assignment;
    const QTableWidgetItem* first = grid_->item(row, kCartonRangeColumn);
    assignment.Entered = first == nullptr || !first->data(kMatchedCartonRowRole).toBool();
    assignment.SrcItem = cell(row, kCartonRangeColumn);
    // A number that cannot be read gives 0, but the row stays in the list as long as either cell
    // has text: the range "1-2" with a blank number is returned with ObjItem 0.
    assignment.ObjItem = TextToIntDef(cell(row, kCertificateItemColumn), 0);
    // A row left wholly empty is no row.
    if (assignment.SrcItem.empty() && cell(row, kCertificateItemColumn).empty()) continue;
    rows.push_back(assignment);
  }
  return rows;
}

// Puts a range chosen from the packing rows into the given row. An empty choice changes nothing,
// and a row number outside the grid is ignored.
void TTransPakgCNo2ECFAFrm::PickPackingRows(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  std::vector<std::string> taken;
  // Inside this loop row is an assignment and hides the parameter; after it, row is the grid's row
  // number again.
  for (const CartonAssignment& row : GridRows()) taken.push_back(row.SrcItem);
  const std::string range = PickPackingRange(this, taken);
  if (range.empty()) return;
  // Replacing the item drops the old one together with its mark, so the row counts as entered from
  // here on.
  grid_->setItem(row, kCartonRangeColumn, new QTableWidgetItem(QtFromBig5(range)));
}

// Overwrites the grid with the pairs found by goods name or, with byNumber, by goods number. Rows
// typed before are lost, and nothing is transferred until OK.
void TTransPakgCNo2ECFAFrm::MatchByGoods(bool byNumber) {
  // The options stay out of reach while they are in use; the progress shows
  // the place reached in each pass and in the sort.
  const std::vector<QWidget*> optionBoxes{clearBox_, equalLenBox_, printBtn_};
  for (QWidget* box : optionBoxes) box->hide();
  doLabel_->setText(QString());
  doLabel_->show();
  const auto progress = [this](int done, int total) {
    doLabel_->setText(QString::number(done) + " / " + QString::number(total));
    // Painted at once, as the event loop does not run during the matching; at place 3 of 40 the
    // label reads "3 / 40".
    doLabel_->repaint();
  };
  // The matching delivers the row type of the net-weight window; only its range and item number
  // are used here.
  std::vector<NetWeightAssignment> rows;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TTransPakgCNo2ECFAFrm.MatchByGoods",
                        [&] { rows = MatchCartonGoods(byNumber, equalLenBox_->isChecked(), progress); });
  QApplication::restoreOverrideCursor();
  doLabel_->hide();
  for (QWidget* box : optionBoxes) box->show();
  // Filling the second column would otherwise raise itemChanged and clear the mark set on the
  // first, making matched rows look entered.
  const QSignalBlocker quiet(grid_);
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const NetWeightAssignment& assignment = rows[static_cast<std::size_t>(row)];
    auto* range = new QTableWidgetItem(QtFromBig5(assignment.SrcItem));
    range->setData(kMatchedCartonRowRole, true);
    grid_->setItem(row, kCartonRangeColumn, range);
    grid_->setItem(
        row, kCertificateItemColumn,
        new QTableWidgetItem(assignment.ObjItem > 0 ? QString::number(assignment.ObjItem) : QString()));
  }
  printBtn_->show();
}

// AssignmentListLines works on net-weight rows, so each carton row is converted with 0 in both
// quantity places: the range "1-2,5" entered for item 3 becomes {"1-2,5", 0, 3, 0, true}. The
// false passed with the list matches the lack of quantity columns in this grid.
void TTransPakgCNo2ECFAFrm::PrintBBtnClick() {
  std::vector<NetWeightAssignment> rows;
  for (const CartonAssignment& row : GridRows())
    rows.push_back({row.SrcItem, 0, row.ObjItem, 0, row.Entered});
  // The list goes to a print preview in a fixed-pitch font, so its columns stand in line.
  PreviewReport(
      MemoPrintDocument("傳裝箱單箱號至產證"_b5, {}, AssignmentListLines(rows, false), 0, "Courier New"),
      this);
}

// Takes the rows as they stand in the grid, then closes the window only if the outcome asks for
// it; otherwise the user can correct the list and press OK again.
void TTransPakgCNo2ECFAFrm::OKBtnClick() {
  const std::vector<CartonAssignment> rows = GridRows();
  CartonTransferOutcome outcome;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TTransPakgCNo2ECFAFrm.OKBtnClick",
                        [&] { outcome = TransferCartonNumbers(rows, clearBox_->isChecked()); });
  QApplication::restoreOverrideCursor();
  // Kept once true, so a later OK that transfers nothing does not hide an earlier one that did.
  Changed = Changed || outcome.Changed;
  if (outcome.Close) accept();
}

// Cancelling after a transfer still returns kDialogOK, so the caller does not take the data for
// unchanged. An OK without a transfer also returns kDialogOK, and Transferred tells the two apart.
int RunTransPakgCNo2ECFAForm(PackingToolDialog& dialog) {
  TTransPakgCNo2ECFAFrm form(QApplication::activeWindow());
  const int result = form.exec();
  dialog.Transferred = form.Changed;
  return result == QDialog::Accepted || form.Changed ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
