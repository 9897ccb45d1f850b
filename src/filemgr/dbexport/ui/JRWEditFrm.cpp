#include "filemgr/dbexport/ui/JRWEditFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"

namespace vyr {

TJRWEditFrm::TJRWEditFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TJRWEditFrm");
  setWindowTitle(Caption("匯出的資料庫維護"));
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  layout->addWidget(TitleLabel);
  DataDBGrid = new QTableWidget(this);
  DataDBGrid->setObjectName("DataDBGrid");
  DataDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(DataDBGrid, 1);
  auto* buttons = new QHBoxLayout;
  auto* exit = CaptionButton(this, "ExitBitBtn", "離 開 (&X)");
  buttons->addStretch(1);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  connect(DataDBGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { ShowMemo(row, column); });
  resize(1000, 520);
}

bool TJRWEditFrm::SetTarget(const std::string& folder, const std::string& fileName,
                            const std::string& formatTable) {
  std::string error;
  TitleLabel->setText(QtFromBig5(folder + fileName));
  if (!ReadExportTargetView(folder + fileName, formatTable, View, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  DataDBGrid->setColumnCount(static_cast<int>(View.FieldNames.size()));
  DataDBGrid->setRowCount(static_cast<int>(View.Rows.size()));
  for (std::size_t c = 0; c < View.Titles.size(); ++c) {
    auto* head = new QTableWidgetItem(QtFromBig5(View.Titles[c]));
    head->setTextAlignment(Qt::AlignCenter);
    DataDBGrid->setHorizontalHeaderItem(static_cast<int>(c), head);
  }
  for (std::size_t r = 0; r < View.Rows.size(); ++r)
    for (std::size_t c = 0; c < View.Rows[r].size(); ++c)
      DataDBGrid->setItem(static_cast<int>(r), static_cast<int>(c),
                          new QTableWidgetItem(QtFromBig5(View.Memo[c] ? "(Memo)" : View.Rows[r][c])));
  return true;
}

void TJRWEditFrm::ShowMemo(int row, int column) {
  if (row < 0 || column < 0 || static_cast<std::size_t>(column) >= View.Memo.size() || !View.Memo[column])
    return;
  ShowMessageBox(View.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], mtInformation,
                 mbOK);
}

}  // namespace vyr
