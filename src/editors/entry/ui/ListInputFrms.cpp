#include "editors/entry/ui/ListInputFrms.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/NumberTexts.h"
#include "common/SearchResults.h"
#include "common/Wording.h"
#include "common/ui/WordingCaption.h"
#include "editors/entry/ContainerImport.h"
#include "editors/entry/ui/SetContainerDBaseFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

QCheckBox* OptionBox(QWidget* parent, const char* name, const char* caption, bool on) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

}  // namespace

TListInputFrm::TListInputFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             const char* gridName, const QStringList& titles, int helpPage, QWidget* parent)
    : QDialog(parent), lines_(lines), helpPage_(helpPage) {
  setObjectName(QString::fromStdString(request.Form));
  setWindowTitle(QtFromBig5(LocalizeWording(request.Caption)));
  auto* layout = new QVBoxLayout(this);
  optionArea_ = new QVBoxLayout;
  layout->addLayout(optionArea_);
  grid_ = new QTableWidget(0, static_cast<int>(titles.size()), this);
  grid_->setObjectName(gridName);
  grid_->setHorizontalHeaderLabels(titles);
  grid_->verticalHeader()->hide();
  layout->addWidget(grid_);
  auto* navigator = new QHBoxLayout;
  QPushButton* insert = CaptionButton(this, "InsertBtn", "新增");
  connect(insert, &QPushButton::clicked, this, [this] {
    AddRow({});
    grid_->setCurrentCell(grid_->rowCount() - 1, 0);
  });
  QPushButton* remove = CaptionButton(this, "DeleteBtn", "刪除");
  connect(remove, &QPushButton::clicked, this, &TListInputFrm::DeleteRow);
  recordLabel_ = new QLabel(this);
  recordLabel_->setObjectName("RecordLabel");
  navigator->addWidget(insert);
  navigator->addWidget(remove);
  navigator->addWidget(recordLabel_);
  navigator->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確定(&O)");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Close(kWindowOk); });
  QPushButton* back = CaptionButton(this, "ReturnBtn", "儲存並回原項次");
  back->setVisible(request.ReturnShown);
  connect(back, &QPushButton::clicked, this, [this] { Close(kWindowYes); });
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取消(&X)");
  connect(cancel, &QPushButton::clicked, this, [this] { done(kWindowCancel); });
  navigator->addWidget(ok);
  navigator->addWidget(back);
  navigator->addWidget(cancel);
  layout->addLayout(navigator);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelpPage(helpPage_); });
  connect(grid_, &QTableWidget::currentCellChanged, this, &TListInputFrm::UpdateRecordLabel);
  resize(620, 400);
}

std::string TListInputFrm::Cell(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row, column);
  return item ? Trim(Big5FromQt(item->text())) : std::string();
}

std::vector<int> TListInputFrm::FilledRows() const {
  std::vector<int> rows;
  for (int row = 0; row < grid_->rowCount(); ++row) {
    for (int column = 0; column < grid_->columnCount(); ++column) {
      if (!Cell(row, column).empty()) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

void TListInputFrm::SetRow(int row, const std::vector<std::string>& cells) {
  for (int column = 0; column < grid_->columnCount(); ++column) {
    const std::size_t at = static_cast<std::size_t>(column);
    grid_->setItem(row, column, new QTableWidgetItem(at < cells.size() ? QtFromBig5(cells[at]) : QString()));
  }
}

void TListInputFrm::AddRow(const std::vector<std::string>& cells) {
  grid_->insertRow(grid_->rowCount());
  SetRow(grid_->rowCount() - 1, cells);
  UpdateRecordLabel();
}

void TListInputFrm::UpdateRecordLabel() {
  const int count = grid_->rowCount();
  recordLabel_->setText(
      count == 0 ? QString() : QStringLiteral("%1/%2").arg(std::max(grid_->currentRow(), 0) + 1).arg(count));
}

void TListInputFrm::Close(int result) {
  if (Save(result == kWindowOk)) done(result);
}

void TListInputFrm::DeleteRow() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  grid_->removeRow(row);
  UpdateRecordLabel();
}

TAppInvoiceFrm::TAppInvoiceFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                               QWidget* parent)
    : TListInputFrm(request, lines, "EDIAppDBGrid", {Caption("發票號碼"), Caption("金額")}, 1035, parent) {
  for (const InvoiceRow& row : ReadInvoiceLines(lines))
    AddRow({row.Invoice, row.Amount ? GeneralFloatText(*row.Amount) : std::string()});
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  grid_->setFocus();
}

bool TAppInvoiceFrm::Save(bool) {
  std::vector<InvoiceRow> rows;
  for (int row : FilledRows()) {
    InvoiceRow invoice{Cell(row, 0), std::nullopt};
    if (!Cell(row, 1).empty()) invoice.Amount = TextToFloatOrDefault(Cell(row, 1), 0);
    rows.push_back(invoice);
  }
  if (!DuplicateInvoice(rows).empty()) {
    ShowMessageBox("發票號碼重複 !"_b5, mtWarning, mbOK);
    return false;
  }
  lines_ = InvoiceLines(rows);
  return true;
}

TContainerFrm::TContainerFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                             QWidget* parent)
    : TListInputFrm(
          request, lines, "ContainerMKGrid",
          {Caption("貨櫃號碼"), Caption("種類"), Caption("裝運"), Caption("件 數"), Caption("單位")}, 1034,
          parent),
      options_(ReadContainerOptions()) {
  auto* row = new QHBoxLayout;
  ascending_ = OptionBox(this, "SortMS2BCBox", "由小至大", options_.Ascending);
  descending_ = OptionBox(this, "SortMB2SCBox", "由大至小", options_.Descending);
  qtyUnit_ = OptionBox(this, "QtyUnitCBox", "帶出件數", options_.QtyUnit);
  checkNumbers_ = OptionBox(this, "CheckContainerCBox", "檢查貨櫃號碼", options_.CheckNumbers);
  elevenOnly_ = new QRadioButton(Caption("僅11碼"), this);
  elevenOnly_->setObjectName("Only11RBtn");
  auto* byLength = new QRadioButton(Caption("按長度"), this);
  byLength->setObjectName("Include12RBtn");
  (options_.ElevenOnly ? elevenOnly_ : byLength)->setChecked(true);
  checkCount_ = OptionBox(this, "CheckCBox", "檢查貨櫃數量", options_.CheckCount);
  count_ = new QLineEdit(this);
  count_->setObjectName("ContainerEdit");
  for (QWidget* widget : std::initializer_list<QWidget*>{ascending_, descending_, qtyUnit_, checkNumbers_,
                                                         elevenOnly_, byLength, checkCount_})
    row->addWidget(widget);
  row->addWidget(new QLabel(Caption("貨櫃數量"), this));
  row->addWidget(count_);
  QPushButton* copy = CaptionButton(this, "CopyBtn", "複製(&J)");
  connect(copy, &QPushButton::clicked, this, &TContainerFrm::CopyBtnClick);
  row->addWidget(copy);
  if (Global.Settings.On("ImportContainer")) AddContainerImport(row);
  optionArea_->addLayout(row);
  connect(ascending_, &QCheckBox::clicked, this, [this] { SortBoxClick(ascending_); });
  connect(descending_, &QCheckBox::clicked, this, [this] { SortBoxClick(descending_); });
  std::vector<ContainerRow> rows = ReadContainerLines(lines, options_);
  ReadContainerDetails(rows);
  details_ = rows;
  ShowRows(rows);
  count_->setText(rows.empty() ? QString() : QString::number(rows.size()));
  grid_->setFocus();
}

// Containers another system keeps for the declaration join the list once
// the window is up, and again after their settings were changed.
void TContainerFrm::AddContainerImport(QHBoxLayout* row) {
  auto* settings = new QToolButton(this);
  settings->setObjectName("ContainerSBtn");
  settings->setText("...");
  settings->setToolTip(Caption("設定轉入櫃號的檔案及欄位名稱"));
  row->addWidget(settings);
  connect(settings, &QToolButton::clicked, this, [this] {
    TSetContainerDBaseFrm dialog(this);
    if (dialog.exec() == QDialog::Accepted) ImportContainers();
  });
  QTimer::singleShot(0, this, [this] { ImportContainers(); });
}

void TContainerFrm::ImportContainers() {
  std::vector<std::string> listed;
  for (const ContainerRow& row : Rows()) listed.push_back(row.Container);
  for (const ContainerRow& row :
       ImportContainerNumbers(ReadContainerImportSettings(), ReadContainerDeclarationKeys(), listed))
    AddRow({row.Container, row.Style, row.By, row.Qty > 0 ? GeneralFloatText(row.Qty) : std::string(),
            row.QtyUnit});
}

std::vector<ContainerRow> TContainerFrm::Rows() const {
  std::vector<ContainerRow> rows;
  for (int row : FilledRows()) {
    ContainerRow container;
    const std::string number = Cell(row, 0);
    auto kept = std::find_if(details_.begin(), details_.end(),
                             [&number](const ContainerRow& detail) { return detail.Container == number; });
    if (kept != details_.end()) container = *kept;
    container.Container = number;
    container.Style = Cell(row, 1);
    container.By = Cell(row, 2);
    container.Qty = TextToFloatOrDefault(Cell(row, 3), 0);
    container.QtyUnit = Cell(row, 4);
    rows.push_back(container);
  }
  return rows;
}

void TContainerFrm::ShowRows(const std::vector<ContainerRow>& rows) {
  grid_->setRowCount(0);
  for (const ContainerRow& row : rows)
    AddRow({row.Container, row.Style, row.By, row.Qty > 0 ? GeneralFloatText(row.Qty) : std::string(),
            row.QtyUnit});
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
}

void TContainerFrm::TakeOptions() {
  options_.Ascending = ascending_->isChecked();
  options_.Descending = descending_->isChecked();
  options_.QtyUnit = qtyUnit_->isChecked();
  options_.CheckNumbers = checkNumbers_->isChecked();
  options_.ElevenOnly = elevenOnly_->isChecked();
  options_.CheckCount = checkCount_->isChecked();
  options_.Count = Big5FromQt(count_->text().trimmed());
}

// One order at a time; both boxes may be off, which keeps the rows as entered.
void TContainerFrm::SortBoxClick(QCheckBox* box) {
  if (box->isChecked()) (box == ascending_ ? descending_ : ascending_)->setChecked(false);
  TakeOptions();
  std::vector<ContainerRow> rows = Rows();
  SortContainers(rows, options_);
  ShowRows(rows);
}

// A copy of the row above the cursor (of the last row at the end), inserted
// under the cursor.
void TContainerFrm::CopyBtnClick() {
  const int count = grid_->rowCount();
  if (count == 0) return;
  const int current = std::max(grid_->currentRow(), 0);
  const int source = current == count - 1 ? current : std::max(current - 1, 0);
  std::vector<std::string> cells;
  for (int column = 0; column < grid_->columnCount(); ++column) cells.push_back(Cell(source, column));
  const int target = current == count - 1 ? count : std::max(current, 1);
  grid_->insertRow(target);
  SetRow(target, cells);
  grid_->setCurrentCell(target, 0);
  UpdateRecordLabel();
}

bool TContainerFrm::Save(bool checked) {
  TakeOptions();
  // The rows stand in the order of the list's index, wherever they were typed.
  std::vector<ContainerRow> rows = Rows();
  SortContainers(rows, options_);
  if (checked) {
    if (!CheckContainerRows(rows, options_)) return false;
    count_->setText(QtFromBig5(options_.Count));
  }
  WriteContainerOptions(options_);
  lines_ = SaveContainerEntries(rows, options_);
  return true;
}

}  // namespace vyr
