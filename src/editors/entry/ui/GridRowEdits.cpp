/*
 * Builds a panel of labelled boxes bound to columns of a table and keeps the two in step in both
 * directions. Typing in a box writes into the current row's cell; the table's change signals then
 * run ShowRow, which copies the cells back into the boxes. The circle ends there, because setText
 * on a box does not emit textEdited and equal texts are skipped. The grid comes from the caller
 * and holds the data; the boxes are only a view of one row.
 */
#include "editors/entry/ui/GridRowEdits.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "common/forms/ui/WordingCaption.h"

namespace vyr {

GridRowEdits::GridRowEdits(QWidget* parent, QTableWidget* grid, const std::vector<GridRowEdit>& edits,
                           int shownColumns)
    : QWidget(parent), grid_(grid) {
  setObjectName("SubPanel");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  int at = 0;
  for (const GridRowEdit& edit : edits) {
    auto* label = new QLabel(Caption(edit.Caption), this);
    QWidget* widget = nullptr;
    QLineEdit* box = nullptr;
    if (edit.Items.empty()) {
      box = new QLineEdit(this);
      widget = box;
    } else {
      auto* combo = new QComboBox(this);
      combo->setEditable(true);
      for (const char* item : edit.Items) combo->addItem(QString::fromUtf8(item));
      box = combo->lineEdit();
      widget = combo;
    }
    widget->setObjectName(edit.Name);
    if (edit.Hint != nullptr) widget->setToolTip(Caption(edit.Hint));
    label->setBuddy(widget);
    layout->addWidget(label, at / 2, (at % 2) * 2);
    layout->addWidget(widget, at / 2, (at % 2) * 2 + 1);
    ++at;
    edits_[edit.Column] = box;
    labels_[edit.Column] = label;
    const int column = edit.Column;
    const auto typed = [this, column](const QString& text) {
      const int row = grid_->currentRow();
      if (row < 0) return;
      if (QTableWidgetItem* item = grid_->item(row, column))
        item->setText(text);
      else
        grid_->setItem(row, column, new QTableWidgetItem(text));
    };
    connect(box, &QLineEdit::textEdited, this, typed);
    // Picking an item from the list is not typing and emits no textEdited, so it needs its own
    // signal.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      connect(combo, &QComboBox::textActivated, this, typed);
  }
  for (int column = shownColumns; column < grid_->columnCount(); ++column)
    grid_->setColumnHidden(column, true);
  connect(grid_, &QTableWidget::currentCellChanged, this, &GridRowEdits::ShowRow);
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->row() == grid_->currentRow()) ShowRow();
  });
  ShowRow();
}

QLabel* GridRowEdits::LabelOf(int column) const {
  const auto found = labels_.find(column);
  return found == labels_.end() ? nullptr : found->second;
}

QLineEdit* GridRowEdits::EditOf(int column) const {
  const auto found = edits_.find(column);
  return found == edits_.end() ? nullptr : found->second;
}

void GridRowEdits::SetReadOnly(bool readOnly) {
  for (const auto& [column, box] : edits_) box->setReadOnly(readOnly);
}

void GridRowEdits::ShowRow() {
  const int row = grid_->currentRow();
  // The map holds a combo box by its line edit, whose parent is the combo; that parent is what
  // gets enabled.
  for (const auto& [column, box] : edits_) {
    const QTableWidgetItem* item = row >= 0 && row < grid_->rowCount() ? grid_->item(row, column) : nullptr;
    const QString text = item != nullptr ? item->text() : QString();
    // Setting an equal text again would throw the cursor to the end while the user types in the
    // middle.
    if (box->text() != text) box->setText(text);
    (box->parentWidget() == this ? static_cast<QWidget*>(box) : box->parentWidget())->setEnabled(row >= 0);
  }
}

}  // namespace vyr
