/*
 * Lets the user choose one line from a list of names and hands its text back in Big5.
 * InstallTablePicker registers a function that builds the form, fills it with SetLines, runs it
 * and copies Result out after OK. The OK button and a double click both go through OKBtnClick,
 * which refuses to close without a selection.
 */
#include "design/ui/SelectTableFrm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TSelectTableFrm::TSelectTableFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSelectTableFrm");
  setWindowTitle(Caption("選擇資料表名稱"));
  resize(320, 400);
  auto* layout = new QVBoxLayout(this);
  DataListBox = new QListWidget(this);
  DataListBox->setObjectName("DataListBox");
  layout->addWidget(DataListBox, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取消 (&X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(DataListBox, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });

  PrepareForm(this);
}

void TSelectTableFrm::SetLines(const std::vector<std::string>& lines) {
  DataListBox->clear();
  for (const std::string& line : lines) DataListBox->addItem(QtFromBig5(line));
}

// Title is a plain field that can be set any time after construction, so it is applied only when
// the form is shown. An empty one keeps the constructor's caption.
void TSelectTableFrm::showEvent(QShowEvent* event) {
  if (!Title.empty()) setWindowTitle(QtFromBig5(Title));
  QDialog::showEvent(event);
}

void TSelectTableFrm::OKBtnClick() {
  const QListWidgetItem* item = DataListBox->currentItem();
  if (!item || !item->isSelected()) {
    ShowMessageBox("沒有選擇資料 !"_b5, mtWarning, mbOK);
    return;
  }
  // The result is the line's own text converted back from Qt, not an index into the lines given.
  Result = Big5FromQt(item->text());
  accept();
}

void InstallTablePicker() {
  InstallSelectTableDialog([](const std::vector<std::string>& names, std::string& chosen) {
    TSelectTableFrm form(nullptr);
    form.SetLines(names);
    // On cancel, chosen keeps the value the caller passed in.
    if (form.exec() != QDialog::Accepted) return false;
    chosen = form.Result;
    return true;
  });
}

}  // namespace vyr
