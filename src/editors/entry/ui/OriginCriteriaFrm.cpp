/*
 * Shows five origin criteria as check boxes and carries the ticks between an entry's lines and the
 * screen. EditOriginCriteriaInWindow copies the caller's lines into the dialog, showEvent turns
 * them into ticks and OKBtnClick writes the ticks back. The caller's lines change only when the
 * dialog is accepted, so Cancel leaves them as they were.
 */
#include "editors/entry/ui/OriginCriteriaFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "editors/entry/OriginCriteria.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

TX101OriginalFrm::TX101OriginalFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("X101OriginalFrm");
  setWindowTitle(Caption("原產地認定標準"));
  auto* layout = new QVBoxLayout(this);
  // Each box with the lines of its caption below it.
  const struct {
    const char* Box;
    std::vector<const char*> Labels;
  } rows[] = {
      {"01 我國完全取得。", {}},
      {"02 我國完全生產。", {}},
      {"03 貨品包含其他國家原料，於我國加工", {"製造後稅則前 6 碼改變。"}},
      {"04 貨品包含其他國家原料，於我國加工", {"製造後稅則前 6 碼不變，但附加價值率", "超過 35%。 "}},
      {"05 貨品包含其他國家原料，於我國加工", {"製造後稅則前 6 碼不變，但符合貿易局", "公告之重要製程。"}},
  };
  // boxes_ sets the count, so rows needs an entry for each box in the same order: one index links
  // caption, box and code. Index 0 gives the name Original1CBox.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    boxes_[i] = new QCheckBox(Caption(rows[i].Box), this);
    boxes_[i]->setObjectName(QStringLiteral("Original%1CBox").arg(i + 1));
    layout->addWidget(boxes_[i]);
    for (const char* text : rows[i].Labels) {
      auto* label = new QLabel(Caption(text), this);
      label->setIndent(22);
      layout->addWidget(label);
    }
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  connect(ok, &QPushButton::clicked, this, &TX101OriginalFrm::OKBtnClick);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  PrepareForm(this);
}

// The ticks are read at each show, not in the constructor, because EntryLines is filled only after
// construction.
void TX101OriginalFrm::showEvent(QShowEvent* event) {
  const OriginCodes codes = ReadOriginCriteria(EntryLines);
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(codes[i]);
  QDialog::showEvent(event);
}

void TX101OriginalFrm::OKBtnClick() {
  OriginCodes codes{};
  for (std::size_t i = 0; i < boxes_.size(); ++i) codes[i] = boxes_[i]->isChecked();
  // A refusal keeps the dialog open with its ticks as they are, ready for another try.
  if (!WriteOriginCriteria(EntryLines, codes)) {
    ShowMessageBox(LocalizeWording("必須至少選擇一項原產地認定標準 !"_b5), mtWarning, mbOK);
    return;
  }
  accept();
}

// The active modal window becomes the parent, which keeps this dialog above it; with none open the
// parent is null.
bool EditOriginCriteriaInWindow(std::vector<std::string>& lines) {
  TX101OriginalFrm form(QApplication::activeModalWidget());
  form.EntryLines = lines;
  if (form.exec() != QDialog::Accepted) return false;
  lines = form.EntryLines;
  return true;
}

}  // namespace vyr
