/*
 * Finds one customer in a list of lines and leaves its code for the caller. The caller supplies
 * the lines before showing the form; one list box shows them whole, the other just the codes, and
 * both share row numbers with the stored lines. Row handlers keep the two selections in step. The
 * search button starts at the top or continues after the selected row, depending on a flag that
 * typing, a failed search and a new selection change.
 */
#include "edi/etrade/ui/SearchCustomerFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "edi/etrade/ETradeSettings.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {
constexpr int kSearchCustomerHelpPage = 1225;
}  // namespace

TSearchCustomerFrm::TSearchCustomerFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("SearchCustomerFrm");
  setWindowTitle(Caption("搜尋客戶名稱"));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  custOneListBox_ = new QListWidget(this);
  custOneListBox_->setObjectName("CustOneListBox");
  custAllListBox_ = new QListWidget(this);
  custAllListBox_->setObjectName("CustAllListBox");
  custAllListBox_->setViewMode(QListView::ListMode);
  lists->addWidget(custOneListBox_, 2);
  lists->addWidget(custAllListBox_, 1);
  layout->addLayout(lists);
  auto* search = new QHBoxLayout;
  searchEdit_ = new QLineEdit(this);
  searchEdit_->setObjectName("SearchEdit");
  partRBtn_ = new QRadioButton(Caption("部份"), this);
  partRBtn_->setObjectName("PartRBtn");
  partRBtn_->setChecked(true);
  auto* prefix = new QRadioButton(Caption("前導"), this);
  prefix->setObjectName("PFixRBtn");
  searchBtn_ = new QPushButton(Caption("搜 尋(&S)"), this);
  searchBtn_->setObjectName("SearchBtn");
  auto* ok = new QPushButton(Caption("確 定"), this);
  ok->setObjectName("OkBtn");
  ok->setDefault(true);
  for (QWidget* widget : std::initializer_list<QWidget*>{searchEdit_, partRBtn_, prefix, searchBtn_, ok})
    search->addWidget(widget);
  layout->addLayout(search);
  connect(searchBtn_, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  // This signal comes from typing and not from text set by code. A new text makes the old position
  // meaningless, so the search begins again at the top.
  connect(searchEdit_, &QLineEdit::textEdited, this, [this] {
    fromTop_ = true;
    searchBtn_->setText(Caption("搜 尋(&S)"));
  });
  // Choosing in one list chooses the same customer in the other.
  connect(custOneListBox_, &QListWidget::currentRowChanged, this, [this](int row) {
    fromTop_ = false;
    // Setting the row fires the other list's handler; the comparison there finds equal rows and
    // ends the exchange.
    if (custAllListBox_->currentRow() != row) custAllListBox_->setCurrentRow(row);
  });
  connect(custAllListBox_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (custOneListBox_->currentRow() != row) custOneListBox_->setCurrentRow(row);
  });
  for (QListWidget* list : {custOneListBox_, custAllListBox_})
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OkBtnClick(); });
}

void TSearchCustomerFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(kSearchCustomerHelpPage);
    return;
  }
  // Passing the other keys on keeps the dialog's own handling of Enter and Escape.
  QDialog::keyPressEvent(event);
}

void TSearchCustomerFrm::SetCustomerList(const std::vector<std::string>& lines) {
  lines_ = lines;
  // A width that is zero or negative falls back to 10, so the cut below never yields empty codes
  // for want of a setting.
  codeWidth_ = Global.CustomerCodeWidth > 0 ? Global.CustomerCodeWidth : 10;
  custOneListBox_->clear();
  custAllListBox_->clear();
  for (const std::string& line : lines) {
    custOneListBox_->addItem(QtFromBig5(line));
    // With a width of 10, a line of "A01", seven blanks, a separator and a name gives "A01". A
    // line shorter than the width is taken whole.
    custAllListBox_->addItem(QtFromBig5(Trim(line.substr(0, static_cast<std::size_t>(codeWidth_)))));
  }
}

void TSearchCustomerFrm::SearchBtnClick() {
  const std::string text = Trim(Utf8ToBig5(searchEdit_->text().toStdString()));
  if (text.empty()) {
    ShowMessageBox("請先輸入要搜尋的字串 !"_b5, mtInformation, mbOK);
    return;
  }
  // Here -1 stands for the place before row 0. With row 4 selected and the flag clear, the search
  // continues behind row 4.
  const int after = fromTop_ ? -1 : custOneListBox_->currentRow();
  const int found = SearchCustomerLines(lines_, codeWidth_, text, partRBtn_->isChecked(), after);
  if (found < 0) {
    // After a miss the next click starts at the top again, so repeated clicks go round the list.
    fromTop_ = true;
    searchBtn_->setText(Caption("搜 尋(&S)"));
    ShowMessageBox("沒有找到 !"_b5, mtInformation, mbOK);
    return;
  }
  // Cleared here as well as in the row handler, because that handler does not run when the row
  // found is already the current one.
  fromTop_ = false;
  custOneListBox_->setCurrentRow(found);
  searchBtn_->setText(Caption("下一個(&S)"));
}

void TSearchCustomerFrm::OkBtnClick() {
  const int row =
      custAllListBox_->currentRow() >= 0 ? custAllListBox_->currentRow() : custOneListBox_->currentRow();
  // This covers an empty list and a form without a selection, where both current rows are -1. The
  // form stays open and the code is unchanged.
  if (row < 0 || row >= static_cast<int>(lines_.size())) {
    ShowMessageBox("沒有選擇客戶名稱"_b5, mtInformation, mbOK);
    return;
  }
  // The code is cut from the stored line with the same width as in the code list, so both give the
  // same text.
  CustomerCode = Trim(lines_[static_cast<std::size_t>(row)].substr(0, static_cast<std::size_t>(codeWidth_)));
  accept();
}

}  // namespace vyr
