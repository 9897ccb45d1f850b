#include "editors/bodytools/ui/SumNetWeightFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/HookSet.h"
#include "common/db/DatabaseErrors.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

enum NetWeightColumn { kSrcItemColumn = 0, kSrcQtyColumn, kObjItemColumn, kObjQtyColumn };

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

  navigator_ = NetWeightControl(new QWidget(this), "SumNetWDBNavigator");
  auto* navigation = new QHBoxLayout(navigator_);
  auto* insert = NetWeightControl(new QPushButton(QString::fromUtf8("新增"), navigator_), "InsertRowBtn");
  auto* remove = NetWeightControl(new QPushButton(QString::fromUtf8("刪除"), navigator_), "DeleteRowBtn");
  navigation->addWidget(insert);
  navigation->addWidget(remove);
  navigation->addStretch();
  layout->addWidget(navigator_);
  connect(insert, &QPushButton::clicked, this, [this] {
    const int row = grid_->currentRow() < 0 ? grid_->rowCount() : grid_->currentRow() + 1;
    grid_->insertRow(row);
    grid_->setCurrentCell(row, kSrcItemColumn);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (grid_->currentRow() >= 0) grid_->removeRow(grid_->currentRow());
  });

  specifyNetBox_ =
      NetWeightControl(new QCheckBox(QString::fromUtf8("結果用指定淨重(+)"), this), "SpecifyNetCBox");
  clearNetBox_ =
      NetWeightControl(new QCheckBox(QString::fromUtf8("將報單淨重欄清空再作"), this), "ClearNetCBox");
  layout->addWidget(specifyNetBox_);
  layout->addWidget(clearNetBox_);

  auto* buttons = new QHBoxLayout;
  auto* ok = NetWeightControl(new QPushButton(QString::fromUtf8("確 定(&O)"), this), "OKBtn");
  auto* cancel = NetWeightControl(new QPushButton(QString::fromUtf8("取 消(&X)"), this), "CancelBtn");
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
  ApplyMode();
  resize(600, 420);
}

void TSumNetWeightFrm::ApplyMode() {
  const bool byHand = itemBtn_->isChecked() && !oneByOneBox_->isChecked();
  oneByOneBox_->setVisible(itemBtn_->isChecked());
  grid_->setEnabled(byHand);
  navigator_->setEnabled(byHand);
  if (byHand) grid_->setFocus();
}

std::vector<NetWeightAssignment> TSumNetWeightFrm::GridRows() const {
  std::vector<NetWeightAssignment> rows;
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? std::string() : Trim(Utf8ToBig5(item->text().toStdString()));
  };
  for (int row = 0; row < grid_->rowCount(); ++row) {
    NetWeightAssignment assignment;
    assignment.SrcItem = cell(row, kSrcItemColumn);
    assignment.ObjItem = TextToIntDef(cell(row, kObjItemColumn), 0);
    // A row left wholly empty is no row.
    if (assignment.SrcItem.empty() && cell(row, kObjItemColumn).empty()) continue;
    rows.push_back(assignment);
  }
  return rows;
}

void TSumNetWeightFrm::ShowRows(const std::vector<NetWeightAssignment>& rows) {
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const NetWeightAssignment& assignment = rows[static_cast<std::size_t>(row)];
    grid_->setItem(row, kSrcItemColumn, new QTableWidgetItem(QtFromBig5(assignment.SrcItem)));
    grid_->setItem(
        row, kObjItemColumn,
        new QTableWidgetItem(assignment.ObjItem > 0 ? QString::number(assignment.ObjItem) : QString()));
  }
}

void TSumNetWeightFrm::OKBtnClick() {
  const NetWeightFill fill = markBtn_->isChecked()       ? NetWeightFill::BigProductNames
                             : oneByOneBox_->isChecked() ? NetWeightFill::OneByOne
                                                         : NetWeightFill::ByHand;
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
  Changed = Changed || outcome.Changed;
  if (outcome.Close) accept();
}

int RunSumNetWeightForm(PackingToolDialog& dialog) {
  TSumNetWeightFrm form(QApplication::activeWindow());
  const int result = form.exec();
  dialog.Transferred = form.Changed;
  // The caller reformats what was written even when the window was cancelled.
  return result == QDialog::Accepted || form.Changed ? kDialogOK : kDialogCancel;
}

void InstallSumNetWeightForm() { InstallHook(&BodyToolHooks::SumNetWeight, RunSumNetWeightForm); }

}  // namespace vyr
