/*
 * Lets the user build a choice of customers for an export and hands it back as the caller's item
 * list. The choice itself lives in choice_; the widgets only show it, so each button changes
 * choice_ and then calls ShowChosen() to redraw the right-hand list. The two customer lists show
 * the same customers row for row, by code and by full line, and a row index means the same
 * customer in both. SetCustomerChoices() should run before the dialog is shown, and CallerItems()
 * is read after it closes.
 */
#include "filemgr/dbexport/ui/SelectCustomerFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/TextCodec.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

TSelectCustomerFrm::TSelectCustomerFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelectCustomerFrm");
  setWindowTitle(Caption("選擇客戶名稱"));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  const auto box = [this](const char* name) {
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
  };
  CustAllListBox = box("CustAllListBox");
  CustOneListBox = box("CustOneListBox");
  SelectedLBox = box("SelectedLBox");
  // Deleting works on the current row alone, so this list drops the extended selection that box()
  // gave it.
  SelectedLBox->setSelectionMode(QAbstractItemView::SingleSelection);
  lists->addWidget(CustAllListBox, 1);
  lists->addWidget(CustOneListBox, 2);
  auto* middle = new QVBoxLayout;
  AddBtn = CaptionButton(this, "AddBtn", "增加(&A)", false);
  DeleteBtn = CaptionButton(this, "DeleteBtn", "刪除(&D)", false);
  ClearBtn = CaptionButton(this, "ClearBtn", "清空(&C)", false);
  AllBtn = CaptionButton(this, "AllBtn", "全部客戶", false);
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全選(&L)", false);
  for (QPushButton* button : {AddBtn, DeleteBtn, ClearBtn, AllBtn, SelectAllBtn}) middle->addWidget(button);
  middle->addStretch(1);
  lists->addLayout(middle);
  lists->addWidget(SelectedLBox, 1);
  layout->addLayout(lists, 1);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(Caption("搜尋名稱或字串："), this));
  SearchEdit = new QLineEdit(this);
  SearchEdit->setObjectName("SearchEdit");
  search->addWidget(SearchEdit, 1);
  PFixRBtn = new QRadioButton(Caption("前導"), this);
  PFixRBtn->setObjectName("PFixRBtn");
  // Radio buttons with one parent exclude each other, so the state of PFixRBtn alone tells
  // SearchBtnClick() which kind of search is wanted.
  PFixRBtn->setChecked(true);
  PartRBtn = new QRadioButton(Caption("部份"), this);
  PartRBtn->setObjectName("PartRBtn");
  SearchBtn = CaptionButton(this, "SearchBtn", "搜 尋 (&S)", false);
  search->addWidget(PFixRBtn);
  search->addWidget(PartRBtn);
  search->addWidget(SearchBtn);
  auto* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  auto* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  search->addWidget(ok);
  search->addWidget(cancel);
  layout->addLayout(search);
  resize(760, 420);
  PrepareForm(this);

  // A click in one customer list selects the same rows in the other.
  const auto mirror = [](QListWidget* from, QListWidget* to) {
    // The shorter count bounds the loop, so to->item(i) exists. setSelected() does not emit
    // itemClicked, so the two lists cannot set each other off in a loop.
    for (int i = 0; i < from->count() && i < to->count(); ++i)
      to->item(i)->setSelected(from->item(i)->isSelected());
  };
  connect(CustAllListBox, &QListWidget::itemClicked, this,
          [this, mirror] { mirror(CustAllListBox, CustOneListBox); });
  connect(CustOneListBox, &QListWidget::itemClicked, this,
          [this, mirror] { mirror(CustOneListBox, CustAllListBox); });
  connect(CustAllListBox, &QListWidget::itemDoubleClicked, this, [this] { AddBtnClick(); });
  connect(CustOneListBox, &QListWidget::itemDoubleClicked, this, [this] { AddBtnClick(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(ClearBtn, &QPushButton::clicked, this, [this] {
    choice_->ChooseAll();
    ShowChosen();
  });
  connect(AllBtn, &QPushButton::clicked, this, [this] {
    choice_->ChooseAll();
    ShowChosen();
  });
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] {
    choice_->SelectAll();
    ShowChosen();
  });
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  // Any edit of the text makes the next search a new one instead of a step to the next hit.
  connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SetSearchFresh(true); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The handlers use choice_ without a null check, so an empty choice stands in until
  // SetCustomerChoices() brings the real lines.
  choice_ = std::make_unique<CustomerChoice>(std::vector<std::string>{}, 8);
}

TSelectCustomerFrm::~TSelectCustomerFrm() = default;

// Replaces the whole choice, so an earlier one is lost. Both lists are filled from the same
// choice_, which keeps their rows in step, and Start() must come before ShowChosen(), which draws
// what it set up.
void TSelectCustomerFrm::SetCustomerChoices(const std::vector<std::string>& lines, int codeWidth,
                                            const std::vector<std::string>& callerItems) {
  choice_ = std::make_unique<CustomerChoice>(lines, codeWidth);
  CustAllListBox->clear();
  CustOneListBox->clear();
  for (const std::string& code : choice_->Codes()) CustAllListBox->addItem(QtFromBig5(code));
  for (const std::string& line : choice_->Lines()) CustOneListBox->addItem(QtFromBig5(line));
  choice_->Start(callerItems);
  // Until OK is pressed the answer is what the caller passed in, so a cancelled dialog changes
  // nothing.
  result_ = callerItems;
  ShowChosen();
  SearchEdit->setFocus();
}

std::vector<std::string> TSelectCustomerFrm::CallerItems() const { return result_; }

// Rebuilds the list from choice_ and sets the current row again, because clear() loses it.
void TSelectCustomerFrm::ShowChosen() {
  SelectedLBox->clear();
  for (const std::string& code : choice_->Chosen()) SelectedLBox->addItem(QtFromBig5(code));
  SelectedLBox->setCurrentRow(choice_->Current());
}

// A row counts when it is selected in either list, and is reported once even when both have it.
// Rows selected by keyboard do not pass through the click mirror, so looking at one list would
// miss some. The second list needs a row for every index of the first.
std::vector<int> TSelectCustomerFrm::SelectedIndexes() const {
  std::vector<int> indexes;
  for (int i = 0; i < CustAllListBox->count(); ++i)
    if (CustAllListBox->item(i)->isSelected() || CustOneListBox->item(i)->isSelected()) indexes.push_back(i);
  return indexes;
}

void TSelectCustomerFrm::AddBtnClick() {
  choice_->Add(SelectedIndexes());
  ShowChosen();
}

void TSelectCustomerFrm::DeleteBtnClick() {
  // The user may have moved the row since the last redraw, so it goes to choice_ first; otherwise
  // another entry would be deleted. It is -1 when no row is current.
  choice_->SetCurrent(SelectedLBox->currentRow());
  choice_->DeleteCurrent();
  ShowChosen();
}

// Keeps the flag and the button caption together: a fresh search reads as search, a continued one
// as next.
void TSelectCustomerFrm::SetSearchFresh(bool fresh) {
  freshSearch_ = fresh;
  SearchBtn->setText(Caption(fresh ? "搜 尋(S)" : "下一個(S)"));
}

void TSelectCustomerFrm::SearchBtnClick() {
  // Search() answers with a row index, -2 when there is no text to look for, or another negative
  // number when nothing matched.
  const int found = choice_->Search(Big5FromQt(SearchEdit->text()), PFixRBtn->isChecked(), freshSearch_,
                                    CustOneListBox->currentRow());
  if (found == -2) {
    ShowMessageBox("請先輸入要搜尋的字串 !"_b5, mtInformation, mbOK);
    return;
  }
  if (found < 0) {
    ShowMessageBox("沒有找到 !"_b5, mtInformation, mbOK);
    // After a miss the next press starts a new search.
    SetSearchFresh(true);
    return;
  }
  // Both lists are moved here because setCurrentRow() does not emit itemClicked, so the mirror
  // would not run.
  CustOneListBox->setCurrentRow(found);
  CustAllListBox->setCurrentRow(found);
  SetSearchFresh(false);
}

void TSelectCustomerFrm::OKBtnClick() {
  // Besides SetCustomerChoices(), this is the one place that changes the answer, and it does so
  // before accept() closes the dialog.
  result_ = choice_->CallerItems();
  accept();
}

void TSelectCustomerFrm::keyPressEvent(QKeyEvent* event) {
  if (ShowHelpOnF1(this, event, 1225)) return;
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
