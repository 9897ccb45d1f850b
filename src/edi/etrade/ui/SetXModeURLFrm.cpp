/*
 * Edits the agencies' query pages: the grid lists the XIDPSW rows, the edits below hold the
 * current one, and saving writes them back by message kind. LoadSites fills the grid and ShowSite
 * copies the current row into the edits; a successful post or delete reads the grid again from the
 * table. Passwords take a separate path through ReadAgencyPassword and WriteAgencyPassword, under
 * the same kind. EditsPending compares the edits with the grid and the stored password, and done
 * uses it to decide whether to post before the dialog closes.
 */
#include "edi/etrade/ui/SetXModeURLFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/etrade/browser/AgencySites.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

QLineEdit* AgencySiteEdit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  return edit;
}

// Trims the text, so a typed kind matches the trimmed keys of LocateAgencySite and LoadSites. The
// password is not read through here, since its blanks count.
std::string AgencyEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

// Positions the table on the kind's row; false when there is none.
bool LocateAgencySite(Table& sites, const std::string& key) {
  for (sites.First(); !sites.Eof(); sites.Next())
    if (Trim(sites.FieldByName("XID").AsString()) == key) return true;
  return false;
}

}  // namespace

TSetXModeURLFrm::TSetXModeURLFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("SetXModeURLFrm");
  setWindowTitle(Caption("設定各機關的網站及登入帳號密碼"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName("XIDPSWDBGrid");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setHorizontalHeaderLabels(
      {Caption("訊息種類"), Caption("網  頁  名  稱"), Caption("登入帳號"), Caption("登入密碼")});
  layout->addWidget(grid_);

  auto* edits = new QFormLayout;
  xidEdit_ = AgencySiteEdit(this, "XIDEdit");
  cnameEdit_ = AgencySiteEdit(this, "CNameEdit");
  urlEdit_ = AgencySiteEdit(this, "URLEdit");
  idEdit_ = AgencySiteEdit(this, "IDEdit");
  pswEdit_ = AgencySiteEdit(this, "PSWEdit");
  pswEdit_->setEchoMode(QLineEdit::Password);
  edits->addRow(Caption("訊息種類"), xidEdit_);
  edits->addRow(Caption("網頁名稱"), cnameEdit_);
  edits->addRow("URL", urlEdit_);
  edits->addRow(Caption("登入帳號"), idEdit_);
  edits->addRow(Caption("登入密碼"), pswEdit_);
  layout->addLayout(edits);

  // The browser agency pages open in; a click takes effect at once, the
  // exit button stores it.
  browserBefore_ = AgencyBrowser();
  auto* browsers = new QHBoxLayout;
  ownBrowserBtn_ = new QRadioButton(Caption("使用 VYR 內建瀏覽器"), this);
  ownBrowserBtn_->setObjectName("OwnBrowserRBtn");
  desktopBrowserBtn_ = new QRadioButton(Caption("使用 MS IE 瀏覽器"), this);
  desktopBrowserBtn_->setObjectName("DesktopBrowserRBtn");
  (browserBefore_ == "1" ? ownBrowserBtn_ : desktopBrowserBtn_)->setChecked(true);
  browsers->addWidget(ownBrowserBtn_);
  browsers->addWidget(desktopBrowserBtn_);
  browsers->addStretch();
  layout->addLayout(browsers);
  connect(ownBrowserBtn_, &QRadioButton::clicked, this, [] { AgencyBrowser() = "1"; });
  connect(desktopBrowserBtn_, &QRadioButton::clicked, this, [] { AgencyBrowser() = "2"; });

  auto* buttons = new QHBoxLayout;
  auto* insertBtn = CaptionButton(this, "InsertBtn", "新增(&I)");
  auto* postBtn = CaptionButton(this, "PostBtn", "儲存(&S)");
  auto* deleteBtn = CaptionButton(this, "DeleteBtn", "刪除(&D)");
  auto* exitBtn = CaptionButton(this, "ExitBtn", "離  開(&X)");
  for (QPushButton* button : {insertBtn, postBtn, deleteBtn, exitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowSite(); });
  connect(insertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
  connect(postBtn, &QPushButton::clicked, this, [this] { PostBtnClick(); });
  connect(deleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(exitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  LoadSites({});
}

void TSetXModeURLFrm::ExitBtnClick() {
  // The choice is saved before accept, whose done may still keep the dialog open when a pending
  // row cannot be posted.
  SaveAgencyBrowser(ownBrowserBtn_->isChecked() ? "1" : "2", browserBefore_);
  accept();
}

// Tells whether the edits differ from what is stored. With no current row, as after
// InsertBtnClick, a field that is not blank counts as a change, so an untouched new row lets the
// dialog close. With a row, four fields are compared trimmed with the grid, but the password
// exactly with the store, as the grid shows just a mask.
bool TSetXModeURLFrm::EditsPending() const {
  const int row = grid_->currentRow();
  if (row < 0 || !grid_->item(row, 0)) {
    for (const QLineEdit* edit : {xidEdit_, cnameEdit_, urlEdit_, idEdit_, pswEdit_})
      if (!edit->text().trimmed().isEmpty()) return true;
    return false;
  }
  const QString key = grid_->item(row, 0)->text();
  return xidEdit_->text().trimmed() != key ||
         cnameEdit_->text().trimmed() != grid_->item(row, 1)->text().trimmed() ||
         idEdit_->text().trimmed() != grid_->item(row, 2)->text().trimmed() ||
         urlEdit_->text().trimmed() != grid_->item(row, 0)->data(Qt::UserRole).toString().trimmed() ||
         Big5FromQt(pswEdit_->text()) != ReadAgencyPassword(Big5FromQt(key));
}

// A post that fails keeps the dialog open: a page name typed without a kind brings the warning and
// stays there to be completed.
void TSetXModeURLFrm::done(int result) {
  // Closing keeps a row being typed, as leaving a row of a table does.
  if (EditsPending() && !PostBtnClick()) return;
  QDialog::done(result);
}

int TSetXModeURLFrm::RowCount() const { return grid_->rowCount(); }

void TSetXModeURLFrm::ChooseRow(int row) { grid_->setCurrentCell(row, 0); }

// Rebuilds the grid and makes the row of kind select current, or the first row when none matches.
// With rows N101, N102 and N302 and select N302, chosen becomes 2. After a database error the rows
// read so far stay listed.
void TSetXModeURLFrm::LoadSites(const std::string& select) {
  // The block lasts to the end of the method, so clearing the grid and choosing a row do not run
  // ShowSite; the call at the end does it once.
  QSignalBlocker block(grid_);
  grid_->setRowCount(0);
  int chosen = 0;
  try {
    Table sites("XIDPSW");
    sites.Open();
    for (sites.First(); !sites.Eof(); sites.Next()) {
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      const std::string key = Trim(sites.FieldByName("XID").AsString());
      if (key == select) chosen = row;
      const std::string cells[] = {key, sites.FieldByName("CName").AsString(),
                                   sites.FieldByName("ID").AsString(),
                                   ReadAgencyPassword(key).empty() ? "" : "********"};
      for (int c = 0; c < 4; ++c) grid_->setItem(row, c, new QTableWidgetItem(QtFromBig5(cells[c])));
      // The URL has no column: it travels on the first cell, where ShowSite and EditsPending look
      // for it.
      grid_->item(row, 0)->setData(Qt::UserRole, QtFromBig5(sites.FieldByName("URL").AsString()));
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  if (grid_->rowCount() > 0) grid_->setCurrentCell(chosen, 0);
  ShowSite();
}

void TSetXModeURLFrm::ShowSite() {
  const int row = grid_->currentRow();
  auto cell = [this, row](int column) {
    return row >= 0 && grid_->item(row, column) ? grid_->item(row, column)->text() : QString();
  };
  xidEdit_->setText(cell(0));
  cnameEdit_->setText(cell(1));
  idEdit_->setText(cell(2));
  urlEdit_->setText(row >= 0 && grid_->item(row, 0) ? grid_->item(row, 0)->data(Qt::UserRole).toString()
                                                    : "");
  pswEdit_->setText(QtFromBig5(ReadAgencyPassword(Big5FromQt(cell(0)))));
}

void TSetXModeURLFrm::InsertBtnClick() {
  grid_->clearSelection();
  // Leaving the current row runs ShowSite through the signal, so the edits are cleared after it. A
  // current row of -1 also makes EditsPending treat the edits as a new row.
  grid_->setCurrentCell(-1, -1);
  for (QLineEdit* edit : {xidEdit_, cnameEdit_, urlEdit_, idEdit_, pswEdit_}) edit->clear();
  xidEdit_->setFocus();
}

bool TSetXModeURLFrm::PostBtnClick() {
  const std::string key = AgencyEditText(xidEdit_);
  if (key.empty()) {
    ShowMessageBox("請輸入訊息種類 !"_b5, mtWarning, mbOK);
    return false;
  }
  try {
    Table sites("XIDPSW");
    sites.Open();
    // The typed kind picks the row, not the grid: changing N101 to N102 on the current row updates
    // N102 if it exists, else appends it, and leaves the N101 row as it was.
    if (LocateAgencySite(sites, key))
      sites.Edit();
    else
      sites.Append();
    sites.FieldByName("XID").SetAsString(key);
    sites.FieldByName("CName").SetAsString(AgencyEditText(cnameEdit_));
    sites.FieldByName("URL").SetAsString(AgencyEditText(urlEdit_));
    sites.FieldByName("ID").SetAsString(AgencyEditText(idEdit_));
    sites.FieldByName("PSW").SetAsString("");
    sites.Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  // Written after the row is posted, so a database error leaves the stored password as it was. It
  // is passed untrimmed, as EditsPending compares it.
  WriteAgencyPassword(key, Big5FromQt(pswEdit_->text()));
  LoadSites(key);
  return true;
}

void TSetXModeURLFrm::DeleteBtnClick() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const std::string key = Big5FromQt(grid_->item(row, 0)->text());
  try {
    Table sites("XIDPSW");
    sites.Open();
    if (LocateAgencySite(sites, key)) sites.Delete();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  // The password goes after the row, so a failed delete keeps both, and a kind entered again later
  // does not start with the old one.
  WriteAgencyPassword(key, "");
  LoadSites({});
}

}  // namespace vyr
