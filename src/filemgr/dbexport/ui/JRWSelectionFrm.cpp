/*
 * Lets the user tick export formats in up to two lists, one for header formats and one for item
 * formats. ShowLists fills and shows the lists wanted and hides the other, and TickedCodes then
 * returns the ticked codes of one list. Which lists take part is kept only in the visibility of
 * the boxes, so ShowLists has to run before the codes are read.
 */
#include "filemgr/dbexport/ui/JRWSelectionFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

TJRWSelectionFrm::TJRWSelectionFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TJRWSelectionFrm");
  setWindowTitle(Caption("選擇需要匯出的格式"));
  auto* layout = new QVBoxLayout(this);
  // Sets the label and box members through its reference parameters. Both boxes get the same
  // stretch and so share the height when both are shown.
  const auto list = [this, layout](QLabel*& label, const char* labelName, const char* title,
                                   QListWidget*& box, const char* name) {
    label = new QLabel(Caption(title), this);
    label->setObjectName(labelName);
    box = new QListWidget(this);
    box->setObjectName(name);
    layout->addWidget(label);
    layout->addWidget(box, 1);
  };
  list(EntryLabel, "EntryLabel", "表頭尾資料", EDBCListBox, "EDBCListBox");
  list(ItemLabel, "ItemLabel", "表身資料", IDBCListBox, "IDBCListBox");
  auto* buttons = new QHBoxLayout;
  auto* ok = CaptionButton(this, "OKBtn", "確定(O)");
  auto* cancel = CaptionButton(this, "CancelBtn", "取消(X)", false);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(300, 420);
  PrepareForm(this);
}

// A list that is shown is filled afresh with every entry unticked, so ticks from an earlier call
// are lost. A list not wanted keeps its old entries and is only hidden.
void TJRWSelectionFrm::ShowLists(bool header, bool items) {
  const auto fill = [](QListWidget* box, bool itemFormats) {
    box->clear();
    for (const std::string& code : SelectableDbExportCodes(itemFormats)) {
      auto* entry = new QListWidgetItem(QtFromBig5(code), box);
      entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
      // Qt draws a check box only once an item has a check state, so the unticked state is set
      // explicitly.
      entry->setCheckState(Qt::Unchecked);
    }
  };
  if (header) fill(EDBCListBox, false);
  if (items) fill(IDBCListBox, true);
  // The one list shown takes the room of both.
  EntryLabel->setVisible(header);
  EDBCListBox->setVisible(header);
  ItemLabel->setVisible(items);
  IDBCListBox->setVisible(items);
}

std::vector<std::string> TJRWSelectionFrm::TickedCodes(bool items) const {
  const QListWidget* box = items ? IDBCListBox : EDBCListBox;
  std::vector<std::string> codes;
  // isHidden is true only for a box hidden by ShowLists. isVisible would also be false once the
  // dialog has closed, and the ticks could not be read after it was accepted.
  if (box->isHidden()) return codes;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->checkState() == Qt::Checked) codes.push_back(Big5FromQt(box->item(i)->text()));
  return codes;
}

void TJRWSelectionFrm::keyPressEvent(QKeyEvent* event) {
  // O and X count only together with Alt; without it they go on to QDialog like other keys.
  const bool alt = event->modifiers() & Qt::AltModifier;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || (alt && event->key() == Qt::Key_O)) {
    accept();
  } else if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_X)) {
    reject();
  } else if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, 1126);
  } else {
    QDialog::keyPressEvent(event);
  }
}

}  // namespace vyr
