/*
 * Runs one small modal dialog in three variants and hands the user's choice back to the caller.
 * The constructor builds only the groups its kind needs, so the edit and check box pointers stay
 * null for an absent group, and the methods test them before use. Choice is filled either by a
 * list button, which may close the dialog at once, or through OKBtnClick. Keys reach the same two
 * outcomes through SmallDialogKey, called from both the dialog's own key handler and the filter on
 * its children.
 */
#include "editors/entry/ui/EntryChoiceFrms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TEntryChoiceFrm::TEntryChoiceFrm(EntryChoiceDialog kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const char* names[] = {"EntrySwitchFrm", "EntrySortAndSearchModeFrm", "EntrySearchDataFrm"};
  const char* captions[] = {"切換項次名稱顯示方式", "切換項次名稱顯示方式  /  搜尋本檔內表頭尾資料",
                            "搜尋本檔內表頭尾資料"};
  // The enum value indexes both arrays, so the enumerators' order has to match the order of names
  // and captions.
  const int index = static_cast<int>(kind);
  setObjectName(names[index]);
  setWindowTitle(Caption(captions[index]));
  auto* layout = new QVBoxLayout(this);
  if (kind != EntryChoiceDialog::SearchData) {
    auto* group = new QGroupBox(Caption("切換項次名稱顯示方式"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* buttons[] = {"顯示項次號碼、名稱、資料行數及內容。", "以原表單定的順序顯示項次號碼及名稱。",
                             "以項次號碼的順序顯示項次號碼及名稱。", "以項次名稱的順序顯示項次號碼及名稱。",
                             "直接以特定項次號碼或名稱跳至某項次。"};
    for (int code = 0; code < 5; ++code) {
      auto* button = new QRadioButton(Caption(buttons[code]), group);
      button->setObjectName(QStringLiteral("SW%1RBtn").arg(code + 1));
      button->setChecked(code == 4);
      // Connected to clicked, which setChecked does not emit, so preselecting the jump button
      // above cannot answer the dialog.
      connect(button, &QRadioButton::clicked, this, [this, code] { ListButtonClick(code); });
      groupLayout->addWidget(button);
    }
    dataEdit_ = new QLineEdit(group);
    dataEdit_->setObjectName("DataEdit");
    groupLayout->addWidget(dataEdit_);
    layout->addWidget(group);
  }
  if (kind != EntryChoiceDialog::Switch) {
    auto* group = new QGroupBox(Caption("搜尋本檔內表頭尾資料"), this);
    auto* groupLayout = new QVBoxLayout(group);
    dataSearchEdit_ = new QLineEdit(group);
    dataSearchEdit_->setObjectName("DataSearchEdit");
    nextCBox_ = new QCheckBox(Caption("搜尋下一個"), group);
    nextCBox_->setObjectName("NextCBox");
    groupLayout->addWidget(dataSearchEdit_);
    groupLayout->addWidget(nextCBox_);
    layout->addWidget(group);
  }
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Caption("確 定(O)"), this);
  ok->setObjectName("OKBtn");
  // With auto-default off on both buttons, QDialog has no button of its own to press on Enter;
  // that key is left to SmallDialogKey.
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton(Caption("取 消(X)"), this);
  cancel->setObjectName("CancelBtn");
  cancel->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &TEntryChoiceFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  PrepareForm(this);
  // The search is recursive and covers the edits nested in the group boxes, but a widget created
  // after this loop would not be filtered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // The zero timer delays the focus until the event loop runs; with the edit as context, the call
  // is dropped if the edit is destroyed first.
  if (dataEdit_ != nullptr) QTimer::singleShot(0, dataEdit_, [edit = dataEdit_] { edit->setFocus(); });
}

void TEntryChoiceFrm::SetSearchText(const std::string& text) {
  if (dataSearchEdit_ != nullptr) dataSearchEdit_->setText(QtFromBig5(text));
}

// Codes 0 to 3 close the dialog with that mode and an empty text. Code 4 only moves the focus, and
// the dialog stays open until OK.
void TEntryChoiceFrm::ListButtonClick(int code) {
  Choice = {code, {}};
  if (code == 4) {
    if (dataEdit_ != nullptr) dataEdit_->setFocus();
    return;
  }
  accept();
}

void TEntryChoiceFrm::OKBtnClick() {
  const std::string jump = dataEdit_ != nullptr ? Big5FromQt(dataEdit_->text()) : std::string();
  const std::string search = dataSearchEdit_ != nullptr ? Big5FromQt(dataSearchEdit_->text()) : std::string();
  const bool next = nextCBox_ != nullptr && nextCBox_->isChecked();
  // A false answer leaves the dialog open, so the user can correct the input.
  if (DecideEntryChoiceOk(kind_, jump, search, next, Choice)) accept();
}

bool SmallDialogKey(QKeyEvent* event, const std::function<void()>& ok, const std::function<void()>& cancel,
                    int helpNo) {
  // Enter on the numeric keypad carries KeypadModifier; unless it is masked out, the exact
  // NoModifier comparison would miss that key.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) ||
      (key == Qt::Key_O && modifiers == Qt::AltModifier)) {
    ok();
    return true;
  }
  if ((key == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
      (key == Qt::Key_X && modifiers == Qt::AltModifier)) {
    cancel();
    return true;
  }
  if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
    ShowHelpPage(helpNo);
    return true;
  }
  return false;
}

void TEntryChoiceFrm::keyPressEvent(QKeyEvent* event) {
  if (SmallDialogKey(
          event, [this] { OKBtnClick(); }, [this] { reject(); }, 1036))
    return;
  // Alt+O or Alt+X with another modifier does nothing.
  if (event->modifiers() & Qt::AltModifier) return;
  QDialog::keyPressEvent(event);
}

// Returning true keeps the key from the child widget, so Enter, Esc and F1 work the same wherever
// the focus is.
bool TEntryChoiceFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (SmallDialogKey(
            key, [this] { OKBtnClick(); }, [this] { reject(); }, 1036))
      return true;
    // Alt+O or Alt+X with another modifier does nothing, in an edit box too.
    const int letter = key->key();
    if ((key->modifiers() & Qt::AltModifier) && (letter == Qt::Key_O || letter == Qt::Key_X)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool RunEntryChoiceDialog(EntryChoiceDialog kind, QWidget* owner, const std::string& searchText,
                          EntryChoice& choice) {
  TEntryChoiceFrm form(kind, owner);
  form.SetSearchText(searchText);
  if (form.exec() != QDialog::Accepted) return false;
  // Copied only after acceptance; on cancel the caller's choice stays as it was.
  choice = form.Choice;
  return true;
}

}  // namespace vyr
