/*
 * Shows the special requests of an export declaration in line edits and writes them back into a
 * list of seven values. The position in that list ties everything together: values 0 to 5 belong
 * to the answer boxes in order, and value 6 holds the copy counts of the sheets. Both OK and the
 * return button store the boxes before closing with their own result code, while Cancel closes
 * without storing.
 */
#include "editors/entry/dialogs/lists/ui/ExportSpecialFrm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/WordingCaption.h"
#include "editors/entry/dialogs/lists/ExportSpecialValues.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TExportSpecialFrm::TExportSpecialFrm(const EntryWindowRequest& request,
                                     const std::vector<std::string>& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  // Loading and storing index values 0 to 6 without checks, so a shorter list is filled up with
  // empty texts and a longer one is cut.
  values_.resize(7);
  setObjectName("TExportSpecialFrm");
  setWindowTitle(QtFromBig5(LocalizeWording(request.Caption)));
  auto* layout = new QVBoxLayout(this);
  auto* answers = new QFormLayout;
  // The order is part of the data: the index of a box is the index of its value. The first four
  // are stored in upper case, and the third is the answer that FollowCopyRequest receives.
  const std::array<std::pair<const char*, const char*>, 6> answerBoxes{{
      {"E16112Edit", "檢附外銷品使用原料及其供應商資料表"},
      {"E16044Edit", "申請沖退原料稅"},
      {"E16086Edit", "申請核發報單副本"},
      {"E16090Edit", "簽證情形"},
      {"E16084Edit", "抽驗成數"},
      {"E10828Edit", "退稅清表張數"},
  }};
  for (std::size_t i = 0; i < answerBoxes.size(); ++i) {
    answers_[i] = new QLineEdit(this);
    answers_[i]->setObjectName(answerBoxes[i].first);
    answers->addRow(Caption(answerBoxes[i].second), answers_[i]);
  }
  layout->addLayout(answers);
  auto* sheets = new QGroupBox(Caption("副報單聯別用途及申請份數"), this);
  auto* sheetRows = new QFormLayout(sheets);
  const std::array<const char*, 5> sheetCaptions{"第3聯--沖退原料稅聯", "第4聯--退內地稅用聯",
                                                 "第5聯--出口證明用聯", "第6聯--留底聯", "第7聯--其他聯"};
  // Index 0 stands for sheet 3, which is why the object names add 3; SheetCopies uses the same
  // offset.
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    copies_[i] = new QLineEdit(sheets);
    copies_[i]->setObjectName(QStringLiteral("E16088_%1Edit").arg(i + 3));
    sheetRows->addRow(Caption(sheetCaptions[i]), copies_[i]);
  }
  layout->addWidget(sheets);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Must run before the window closes, because Values returns only what has been stored, not the
    // current text of the boxes.
    StoreSpecialValues();
    done(kWindowOk);
  });
  QPushButton* back = CaptionButton(this, "ReturnBtn", "儲存並回原項次");
  back->setVisible(request.ReturnShown);
  connect(back, &QPushButton::clicked, this, [this] {
    StoreSpecialValues();
    done(kWindowYes);
  });
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  connect(cancel, &QPushButton::clicked, this, [this] { done(kWindowCancel); });
  buttons->addWidget(ok);
  buttons->addWidget(back);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  LoadSpecialValues();
}

void TExportSpecialFrm::LoadSpecialValues() {
  for (std::size_t i = 0; i < answers_.size(); ++i) answers_[i]->setText(QtFromBig5(values_[i]));
  const SheetCopies copies = ReadSheetCopies(values_[6]);
  for (std::size_t i = 0; i < copies_.size(); ++i) copies_[i]->setText(QtFromBig5(copies[i]));
}

// The four yes-or-no answers are stored upper-cased; the sampling ratio and
// the number of drawback lists as typed.
void TExportSpecialFrm::StoreSpecialValues() {
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    const std::string typed = Big5FromQt(answers_[i]->text());
    values_[i] = i < 4 ? Big5UpperCase(typed) : typed;
  }
  SheetCopies copies;
  for (std::size_t i = 0; i < copies_.size(); ++i) copies[i] = Big5FromQt(copies_[i]->text());
  // Sheets with a blank count are left out of the text, and it is empty when none has a count.
  values_[6] = SheetCopiesText(copies);
  // The answer has been converted to upper case by now, so a typed "y" also counts as a request.
  // This changes the work entry directly, not just the values of the window, and is therefore
  // reached only when storing.
  FollowCopyRequest(Trim(values_[2]));
}

}  // namespace vyr
