/*
 * Lets the user pick a code from a database table listed in a grid. The base dialog reads the
 * whole table while being constructed and keeps each row's code in codes_, in grid order, so a row
 * number serves as index into both; selecting, jumping to a code and the size buttons all rely on
 * this. The container type picker adds a search and size buttons when the XML form switch is on,
 * while the loading picker only names its table and size. The chosen code is left in SelectedCode
 * once the dialog is accepted.
 */
#include "editors/entry/ui/ContainerPickers.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/ui/SearchFrm.h"
#include "editors/entry/ContainerRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TContainerCodePicker::TContainerCodePicker(QWidget* parent, const char* name, const char* caption,
                                           const std::string& table, const char* selectCaption,
                                           const char* exitCaption)
    : QDialog(parent), table_(table) {
  setObjectName(name);
  setWindowTitle(Caption(caption));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("SelectDBGrid");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  try {
    Query query("");
    // The table name goes into the statement unchanged between backquotes, so it must be a plain
    // table name, as the derived dialogs pass.
    query.SetSQL("Select * From `" + table + "`");
    query.Open();
    // Columns and titles come from the query, so the grid follows whatever fields the table has.
    // The table needs a Code field in any case, since it is read by name below.
    grid_->setColumnCount(query.FieldCount());
    QStringList titles;
    for (int field = 0; field < query.FieldCount(); ++field)
      titles << QtFromBig5(query.Fields(field).FieldName());
    grid_->setHorizontalHeaderLabels(titles);
    for (query.First(); !query.Eof(); query.Next()) {
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      for (int field = 0; field < query.FieldCount(); ++field)
        grid_->setItem(row, field, new QTableWidgetItem(QtFromBig5(query.Fields(field).AsString())));
      // Entry i belongs to grid row i. Sorting or removing grid rows without doing the same to
      // codes_ would make a selection return another row's code.
      codes_.push_back(query.FieldByName("Code").AsString());
    }
  } catch (const DbError& error) {
    // A missing code table leaves the list empty.
    openError_ = std::make_shared<const DbError>(error);
  }
  // Starting on the first row lets the select button work at once; an empty list has no current
  // row.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);
  layout->addWidget(grid_);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch();
  QPushButton* select = CaptionButton(this, "SelectSBtn", selectCaption);
  select->setDefault(true);
  connect(select, &QPushButton::clicked, this, &TContainerCodePicker::SelectSBtnClick);
  QPushButton* exit = CaptionButton(this, "ExitSBtn", exitCaption);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  buttons_->addWidget(select);
  buttons_->addWidget(exit);
  layout->addLayout(buttons_);
  // The signal's row and column are not used: the double click has already made its row the
  // current one, which the method reads.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &TContainerCodePicker::SelectSBtnClick);
}

void TContainerCodePicker::SelectSBtnClick() {
  const int row = grid_->currentRow();
  // With no current row, or one without a stored code, nothing happens and the dialog stays open.
  if (row < 0 || row >= static_cast<int>(codes_.size())) return;
  SelectedCode = codes_[static_cast<std::size_t>(row)];
  accept();
}

bool TContainerCodePicker::GoToCode(const std::string& code) {
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    // The comparison is exact and codes are kept as read, so blanks and letter case count. The
    // first of several equal codes wins, and without a match the current row does not move.
    if (codes_[i] != code) continue;
    grid_->setCurrentCell(static_cast<int>(i), 0);
    return true;
  }
  return false;
}

// The name column takes the room the code column leaves.
void TContainerCodePicker::FitColumns() {
  grid_->setColumnWidth(0, 70);
  // The 85 is the code column's 70 plus 15 pixels to spare, and the width never drops below 60: a
  // viewport of 400 gives 315, one of 120 gives 60 instead of 35.
  if (grid_->columnCount() > 1) grid_->setColumnWidth(1, std::max(grid_->viewport()->width() - 85, 60));
}

void TContainerCodePicker::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitColumns();
}

void TContainerCodePicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Fitted again on showing, as the viewport's width may differ from the one at the last resize.
  FitColumns();
}

TSelContainStyleFrm::TSelContainStyleFrm(QWidget* parent)
    : TContainerCodePicker(parent, "TSelContainStyleFrm", "選取貨櫃種類",
                           Global.ValueSwitches.XMLForm ? "VYR37A" : "VYR37", "選取(&O)", "離開(&X)") {
  const bool xmlForm = Global.ValueSwitches.XMLForm;
  resize(xmlForm ? 790 : 455, 420);
  // The plain table's dialog ends here, with neither the search button nor the size panel.
  if (!xmlForm) return;
  QPushButton* search = CaptionButton(this, "SearchSBtn", "搜尋(&S)");
  connect(search, &QPushButton::clicked, this, &TSelContainStyleFrm::SearchSBtnClick);
  // Position 0 lies before the stretch added by the base constructor, so the button sits at the
  // left edge, apart from the other two.
  buttons_->insertWidget(0, search);
  // The size panel: each button shows the types from its letter on.
  static const struct {
    const char* Name;
    const char* Caption;
    char Letter;
  } sizes[] = {{"R10RBtn", "10呎", '1'}, {"R20RBtn", "20呎", '2'}, {"R30RBtn", "30呎", '3'},
               {"R40RBtn", "40呎", '4'}, {"R24RBtn", "24呎", 'B'}, {"R246RBtn", "24.6", 'C'},
               {"R41RBtn", "41呎", 'G'}, {"R43RBtn", "43呎", 'H'}, {"R45RBtn", "45呎", 'L'},
               {"R48RBtn", "48呎", 'M'}, {"R49RBtn", "49呎", 'N'}, {"R50RBtn", "其他", '5'},
               {"A_RBtn", "7150", 'A'},  {"D_RBtn", "7450", 'D'},  {"E_RBtn", "7820", 'E'},
               {"F_RBtn", "8100", 'F'},  {"K_RBtn", "13600", 'K'}, {"P_RBtn", "16154", 'P'}};
  auto* panel = new QGridLayout;
  int at = 0;
  for (const auto& size : sizes) {
    auto* radio = new QRadioButton(Caption(size.Caption), this);
    radio->setObjectName(size.Name);
    // Each handler gets its own copy of the letter, independent of the loop variable.
    const char letter = size.Letter;
    connect(radio, &QRadioButton::clicked, this, [this, letter] { SizeBtnClick(letter); });
    // Six buttons to a row: the eighth entry has at = 7 and lands in row 1, column 1. The 18
    // entries fill three rows.
    panel->addWidget(radio, at / 6, at % 6);
    ++at;
  }
  // The cast holds because the base constructor installs a QVBoxLayout; replacing that layout type
  // would break it. Index 0 puts the panel above the grid.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, panel);
}

void TSelContainStyleFrm::SizeBtnClick(char letter) {
  // The returned index is also the grid row; a negative one means no code qualifies, and the list
  // stays where it is.
  const int row = FirstContainerCodeFrom(codes_, letter);
  if (row < 0) return;
  grid_->setCurrentCell(row, 0);
  // Making the cell current would scroll just far enough to show it; this brings it to the top,
  // with the types that follow visible below.
  grid_->scrollToItem(grid_->item(row, 0), QAbstractItemView::PositionAtTop);
}

void TSelContainStyleFrm::SearchSBtnClick() {
  TSearchFrm search(this);
  search.Session.SearchMode = "SelStyle";
  // The same table the grid was filled from: the button that leads here exists only with the XML
  // form switch on.
  search.SetTableName("VYR37A");
  search.SetKeyField("Code");
  const int row = grid_->currentRow();
  // The search starts from the code of the current row, if there is one. After acceptance the same
  // field carries the found code back, and GoToCode moves to it without closing this dialog.
  if (row >= 0 && row < static_cast<int>(codes_.size()))
    search.Session.KeyValue = codes_[static_cast<std::size_t>(row)];
  search.PrepareSearch("", "Code", 0);
  search.OpenSearchQuery();
  if (search.exec() == QDialog::Accepted) GoToCode(search.Session.KeyValue);
}

TSelContainByFrm::TSelContainByFrm(QWidget* parent)
    : TContainerCodePicker(parent, "TSelContainByFrm", "選取貨櫃裝運方式", "VYR36", "選取 (&S)",
                           "離開 (&X)") {
  // Everything else comes from the base class, so this picker has no search and no size panel.
  resize(455, 360);
}

}  // namespace vyr
