/*
 * Lists the forms of a form table and returns the one picked. The dialog works on its own copy of
 * the request: FillList queries with it, TitleClick changes its order and lists again, and
 * OKBtnClick writes the picked number and name into it. rows_ and the grid share their row
 * numbers, which is how a grid row leads back to its form. RunFormDescriptions copies the request
 * out only on OK.
 */
#include "editors/entry/dialogs/ui/FormDescFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TFormDescFrm::TFormDescFrm(const FormDescRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
  setObjectName("FormDescFrm");
  setWindowTitle(Caption("顯示表單說明"));
  auto* layout = new QVBoxLayout(this);
  formNoDBGrid_ = new QTableWidget(0, 3, this);
  formNoDBGrid_->setObjectName("FormNoDBGrid");
  formNoDBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  formNoDBGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  formNoDBGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  formNoDBGrid_->verticalHeader()->hide();
  formNoDBGrid_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(formNoDBGrid_);
  auto* buttons = new QHBoxLayout;
  // The empty callbacks give the navigator nothing to run for adding or deleting, as the list is
  // only for choosing.
  buttons->addWidget(new GridRowNavigator(this, "FormNoDBNavigator", formNoDBGrid_, {}, {}));
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確定(O)", false);
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離開(X)", false);
  buttons->addWidget(ok);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TFormDescFrm::OKBtnClick);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  // Same slot as the OK button; the double click has already made its row current.
  connect(formNoDBGrid_, &QTableWidget::cellDoubleClicked, this, &TFormDescFrm::OKBtnClick);
  connect(formNoDBGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormDescFrm::TitleClick);
  FillList();
  PrepareForm(this);
  resize(520, 400);
}

// Runs at the start and after each title click, so it resets titles, row count and cells together.
// The widget must not sort by itself, or its rows would no longer match rows_.
void TFormDescFrm::FillList() {
  rows_ = ListFormDescriptions(request_);
  // Listed by name, the name stands first.
  const int numberColumn = request_.SortByNumber ? 0 : 1;
  // The two columns swap places: by number gives 0 and 1, by name gives 1 for the number and 0 for
  // the name. The description stays in column 2.
  const int nameColumn = 1 - numberColumn;
  QStringList titles(3);
  titles[numberColumn] = Caption("表單號碼");
  titles[nameColumn] = Caption("表單名稱");
  titles[2] = Caption("表  單  說  明");
  formNoDBGrid_->setHorizontalHeaderLabels(titles);
  formNoDBGrid_->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const int at = static_cast<int>(row);
    formNoDBGrid_->setItem(at, numberColumn, new QTableWidgetItem(QString::number(rows_[row].FormNo)));
    formNoDBGrid_->setItem(at, nameColumn, new QTableWidgetItem(QtFromBig5(rows_[row].FormName)));
    formNoDBGrid_->setItem(at, 2, new QTableWidgetItem(QtFromBig5(rows_[row].FormDesc)));
  }
  if (!rows_.empty()) formNoDBGrid_->setCurrentCell(FormDescStartRow(rows_, request_), 0);
}

void TFormDescFrm::OKBtnClick() {
  const int row = formNoDBGrid_->currentRow();
  // An empty list has the current row -1; OK then does nothing and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  request_.FormNo = rows_[static_cast<std::size_t>(row)].FormNo;
  request_.FormName = rows_[static_cast<std::size_t>(row)].FormName;
  accept();
}

void TFormDescFrm::TitleClick() {
  const int row = formNoDBGrid_->currentRow();
  // The current row goes along with the switch of order. Without one the order stays as it is and
  // the list is merely read again.
  if (row >= 0 && row < static_cast<int>(rows_.size()))
    SwitchFormDescOrder(request_, rows_[static_cast<std::size_t>(row)]);
  FillList();
}

void TFormDescFrm::keyPressEvent(QKeyEvent* event) {
  // A key handled here must not reach QDialog, which has its own treatment of Enter and Esc.
  if (SmallDialogKey(
          event, [this] { OKBtnClick(); }, [this] { reject(); }, request_.HelpNo))
    return;
  QDialog::keyPressEvent(event);
}

// On cancel the caller's request stays as it was, including the sort order, even if titles were
// clicked meanwhile.
int RunFormDescriptions(FormDescRequest& request, QWidget* parent) {
  TFormDescFrm form(request, parent);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  request = form.Request();
  return kDialogOK;
}

}  // namespace vyr
