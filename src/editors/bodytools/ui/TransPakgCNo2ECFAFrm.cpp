#include "editors/bodytools/ui/TransPakgCNo2ECFAFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/db/DatabaseErrors.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

enum CartonColumn { kCartonRangeColumn = 0, kCertificateItemColumn };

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
  grid_ = CartonControl(new QTableWidget(0, 2, this), "CNo2ECFADBGrid");
  grid_->setHorizontalHeaderLabels(
      {QString::fromUtf8("裝箱單的項次範圍：如 (1-2,5,7)"), QString::fromUtf8("產證的項次號碼")});
  grid_->horizontalHeader()->setSectionResizeMode(kCartonRangeColumn, QHeaderView::Stretch);
  layout->addWidget(grid_);

  auto* navigator = CartonControl(new QWidget(this), "CNo2ECFADBNavigator");
  auto* navigation = new QHBoxLayout(navigator);
  auto* insert = CartonControl(new QPushButton(QString::fromUtf8("新增"), navigator), "InsertRowBtn");
  auto* remove = CartonControl(new QPushButton(QString::fromUtf8("刪除"), navigator), "DeleteRowBtn");
  navigation->addWidget(insert);
  navigation->addWidget(remove);
  navigation->addStretch();
  layout->addWidget(navigator);
  connect(insert, &QPushButton::clicked, this, [this] {
    const int row = grid_->currentRow() < 0 ? grid_->rowCount() : grid_->currentRow() + 1;
    grid_->insertRow(row);
    grid_->setCurrentCell(row, kCartonRangeColumn);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (grid_->currentRow() >= 0) grid_->removeRow(grid_->currentRow());
  });

  clearBox_ =
      CartonControl(new QCheckBox(QString::fromUtf8("將包裝件數及種類欄清空再作"), this), "ClearX147CBox");
  clearBox_->setChecked(true);
  layout->addWidget(clearBox_);

  auto* buttons = new QHBoxLayout;
  auto* ok = CartonControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = CartonControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TTransPakgCNo2ECFAFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 400);
}

std::vector<CartonAssignment> TTransPakgCNo2ECFAFrm::GridRows() const {
  std::vector<CartonAssignment> rows;
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? std::string() : Trim(Utf8ToBig5(item->text().toStdString()));
  };
  for (int row = 0; row < grid_->rowCount(); ++row) {
    CartonAssignment assignment;
    assignment.SrcItem = cell(row, kCartonRangeColumn);
    assignment.ObjItem = TextToIntDef(cell(row, kCertificateItemColumn), 0);
    // A row left wholly empty is no row.
    if (assignment.SrcItem.empty() && cell(row, kCertificateItemColumn).empty()) continue;
    rows.push_back(assignment);
  }
  return rows;
}

void TTransPakgCNo2ECFAFrm::OKBtnClick() {
  const std::vector<CartonAssignment> rows = GridRows();
  CartonTransferOutcome outcome;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunWithDBErrorHandler("TTransPakgCNo2ECFAFrm.OKBtnClick",
                        [&] { outcome = TransferCartonNumbers(rows, clearBox_->isChecked()); });
  QApplication::restoreOverrideCursor();
  Changed = Changed || outcome.Changed;
  if (outcome.Close) accept();
}

int RunTransPakgCNo2ECFAForm(PackingToolDialog& dialog) {
  TTransPakgCNo2ECFAFrm form(QApplication::activeWindow());
  const int result = form.exec();
  dialog.Transferred = form.Changed;
  return result == QDialog::Accepted || form.Changed ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
