/*
 * Edits the FTP site book in a grid, one row for each site. Beside the grid, loaded_ holds each
 * row's record as last read or posted, under the same index, so adding or removing a row must
 * change both. Deletion reaches the book at once, while edits and new rows wait for the OK button,
 * which compares each row with its loaded_ record and posts those that differ.
 */
#include "edi/etrade/ui/FtpSitesFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The last name is the number of columns. The header labels and the texts in AddRow follow this
// order.
enum FtpSiteColumn { kSiteCode, kSiteAddress, kSiteUser, kSitePassword, kSiteNote, kSiteColumns };

// The password cell shows "*******" when one is kept; its editor masks what
// is typed and the text itself lives under the user role.
class FtpPasswordDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* editor = new QLineEdit(parent);
    editor->setEchoMode(QLineEdit::Password);
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::UserRole).toString());
  }
  // Both roles are written together: the typed text for RowRecord to read and the stars for
  // display. The stars are seven whatever the length, and an emptied password gives a blank cell.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    model->setData(index, text, Qt::UserRole);
    model->setData(index, text.isEmpty() ? QString() : QStringLiteral("*******"), Qt::DisplayRole);
  }
};

}  // namespace

TFtpSitesFrm::TFtpSitesFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("FtpSitesFrm");
  setWindowTitle(Caption("FTP 站台設定"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, kSiteColumns, this);
  grid_->setObjectName("EMailFTPGrid");
  grid_->setHorizontalHeaderLabels(
      {Caption("站台簡稱"), Caption("FTP 位置"), Caption("帳  號"), Caption("密  碼"), Caption("備  註")});
  grid_->horizontalHeader()->setStretchLastSection(true);
  // A view does not own its delegate, so the grid is made its parent and deletes it.
  grid_->setItemDelegateForColumn(kSitePassword, new FtpPasswordDelegate(grid_));
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name, const char* caption) {
    auto* made = new QPushButton(Caption(caption), this);
    made->setObjectName(name);
    made->setAutoDefault(false);
    buttons->addWidget(made);
    return made;
  };
  connect(button("AddBtn", "新 增"), &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(button("DeleteBtn", "刪 除"), &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  buttons->addStretch(1);
  connect(button("EditOKBtn", "確 定 (&O)"), &QPushButton::clicked, this, [this] { EditOKBtnClick(); });
  layout->addLayout(buttons);
  // A failed read is reported and the form still opens, with an empty grid.
  try {
    for (const auto& record : LoadFtpSiteRecords()) AddRow(record);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  resize(760, 360);
}

// Appends the record to the grid and to loaded_. Each cell must get an item, even an empty one,
// because RowRecord reads the items without testing for null.
void TFtpSitesFrm::AddRow(const FtpSiteRecord& record) {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  const std::string texts[kSiteColumns] = {record.Code, record.Address, record.UserID, {}, record.Note};
  for (int column = 0; column < kSiteColumns; ++column)
    grid_->setItem(row, column, new QTableWidgetItem(QtFromBig5(texts[column])));
  QTableWidgetItem* password = grid_->item(row, kSitePassword);
  password->setData(Qt::UserRole, QtFromBig5(record.Password));
  password->setText(record.Password.empty() ? QString() : QStringLiteral("*******"));
  loaded_.push_back(record);
}

int TFtpSitesFrm::SiteCount() const { return grid_->rowCount(); }

// Builds the record from what the cells hold now. The password comes from the user role, since the
// cell's text is just the stars.
FtpSiteRecord TFtpSitesFrm::RowRecord(int row) const {
  auto text = [this, row](int column) { return Big5FromQt(grid_->item(row, column)->text()); };
  return {text(kSiteCode), text(kSiteAddress), text(kSiteUser),
          Big5FromQt(grid_->item(row, kSitePassword)->data(Qt::UserRole).toString()), text(kSiteNote)};
}

void TFtpSitesFrm::AddBtnClick() {
  // An empty record marks a row that is not in the book yet. Left blank, it equals its loaded_
  // record and OK passes over it.
  AddRow({});
  grid_->setCurrentCell(grid_->rowCount() - 1, kSiteCode);
}

void TFtpSitesFrm::DeleteBtnClick() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The code as last read or posted, not the one in the cell, which may have been retyped. It is
  // empty for a row never posted, and such a row leaves the grid without a call to the book. If
  // the deletion fails, the row stays.
  const std::string code = loaded_[static_cast<std::size_t>(row)].Code;
  if (!code.empty() && !DeleteFtpSite(code)) return;
  grid_->removeRow(row);
  loaded_.erase(loaded_.begin() + row);
}

// Posts row by row and stops at the first duplicate or failure, leaving the dialog open at that
// row. If row 0 is posted and row 1 is a duplicate, row 0 stays posted.
void TFtpSitesFrm::EditOKBtnClick() {
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const FtpSiteRecord record = RowRecord(row);
    FtpSiteRecord& before = loaded_[static_cast<std::size_t>(row)];
    if (record.Code == before.Code && record.Address == before.Address && record.UserID == before.UserID &&
        record.Password == before.Password && record.Note == before.Note)
      continue;
    // The earlier code goes along with the new record, so a changed code can be told from a new
    // site, whose earlier code is empty.
    const FtpSitePost posted = PostFtpSite(before.Code, record);
    if (posted == FtpSitePost::Duplicate || posted == FtpSitePost::Failed) {
      grid_->setCurrentCell(row, kSiteCode);
      return;
    }
    if (posted != FtpSitePost::Posted) continue;
    // Updated at once, so that later comparisons and deletions start from what was posted even if
    // a following row stops the loop.
    before = record;
    before.Code = Trim(record.Code);
  }
  accept();
}

}  // namespace vyr
