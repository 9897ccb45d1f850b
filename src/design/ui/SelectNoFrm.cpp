/*
 * Shows lines of text in a list of two to four columns and moves a data set to the row behind the
 * chosen line. PickRowFromList drives it: it scans the data set for lines and bookmarks, puts the
 * cursor back, runs the dialog and then jumps by the bookmark at the selected index. The column
 * count comes from NoEdit and takes effect through the grid size, which SetColumnCount works out
 * again on a change of the count or of the form's size.
 */
#include "design/ui/SelectNoFrm.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DataSet.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

constexpr int kFewestListColumns = 2;
constexpr int kMostListColumns = 4;

}  // namespace

TSelectNoFrm::TSelectNoFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelectNoFrm");
  setWindowTitle(Caption("選擇 項次 / 欄位 號碼"));
  resize(720, 480);
  auto* layout = new QVBoxLayout(this);
  MainLBox = new QListWidget(this);
  MainLBox->setObjectName("MainLBox");
  // Lines flow top to bottom, then on into the next column.
  MainLBox->setFlow(QListView::TopToBottom);
  MainLBox->setWrapping(true);
  MainLBox->setResizeMode(QListView::Adjust);
  layout->addWidget(MainLBox, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(Caption("顯示列數"), this));
  NoEdit = new QSpinBox(this);
  NoEdit->setObjectName("NoEdit");
  NoEdit->setRange(kFewestListColumns, kMostListColumns);
  NoEdit->setValue(kFewestListColumns);
  bottom->addWidget(NoEdit);
  bottom->addStretch();
  OKBtn = CaptionButton(this, "OKBtn", "選 取 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  layout->addLayout(bottom);
  connect(NoEdit, &QSpinBox::valueChanged, this, [this](int columns) { SetColumnCount(columns); });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(MainLBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // NoEdit got its value before the signal was connected, so the first grid size has to be set by
  // hand.
  SetColumnCount(kFewestListColumns);

  PrepareForm(this);
}

// The count must not be zero; the range of NoEdit keeps it from 2 to 4. A viewport 704 pixels wide
// gives cells of 350 for two columns and 175 for four, and no cell gets narrower than 80.
void TSelectNoFrm::SetColumnCount(int columns) {
  // The column width is a share of the list's width, as with a list box's
  // column count.
  const int width = std::max(80, (MainLBox->viewport()->width() - 4) / columns);
  MainLBox->setGridSize(QSize(width, QFontMetrics(MainLBox->font()).height() + 4));
}

void TSelectNoFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The grid size is in fixed pixels and does not follow the list's width by itself.
  SetColumnCount(NoEdit->value());
}

void TSelectNoFrm::SetLines(const std::vector<std::string>& lines) {
  MainLBox->clear();
  for (const std::string& line : lines) MainLBox->addItem(QtFromBig5(line));
}

int TSelectNoFrm::SelectedIndex() const {
  const QListWidgetItem* item = MainLBox->currentItem();
  return item && item->isSelected() ? MainLBox->currentRow() : -1;
}

bool PickRowFromList(QWidget* owner, DataSet& rows, const std::function<std::string(DataSet&)>& lineOf) {
  std::vector<std::string> lines;
  std::vector<Bookmark> marks;
  // The scan moves the caller's cursor, so its place is kept and restored before the dialog opens;
  // a cancelled pick then leaves it on the row where it was. An empty bookmark means there is no
  // place to go back to.
  const Bookmark here = rows.GetBookmark();
  rows.DisableControls();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    lines.push_back(lineOf(rows));
    marks.push_back(rows.GetBookmark());
  }
  if (!here.empty()) rows.GotoBookmark(here);
  rows.EnableControls();
  TSelectNoFrm picker(owner);
  picker.SetLines(lines);
  // The OK button accepts even with nothing selected, so the index is tested here as well before
  // it is used on marks.
  if (picker.exec() != QDialog::Accepted || picker.SelectedIndex() < 0) return false;
  // lines and marks grow together in the scan, so a line's index is also that of its bookmark.
  rows.GotoBookmark(marks[static_cast<std::size_t>(picker.SelectedIndex())]);
  return true;
}

}  // namespace vyr
