/*
 * Converts a date text from one chosen format to another and shows the result while the dialog is
 * open. Showing the dialog puts InputText into the edit and runs ReadInput, which sets date_ and
 * then calls WriteOutput; a new output format needs only WriteOutput, because date_ is kept. A
 * caller sets InputText before exec() and takes OutputText after OK. The flag showing_ silences
 * the combo handlers during showEvent, and formatsChanged_ tells OK whether the formats have to be
 * stored.
 */
#include "editors/entry/ui/ToDateFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/entry/DateConversion.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/ui/EntryChoiceFrms.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/settings/EnvironmentSettings.h"

namespace vyr {

using namespace literals;

namespace {

// Fills the combo and selects the item of the stored format (the first
// when none is).
void FillFormats(QComboBox* box, const std::vector<std::string>& items, const std::string& stored) {
  // The comparison uses what ToDateFormatOf makes of an item, not the item's full text. If two
  // items match, the later one is selected, as the loop runs to the end.
  int chosen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    box->addItem(QtFromBig5(items[i]));
    if (ToDateFormatOf(items[i]) == stored) chosen = static_cast<int>(i);
  }
  box->setCurrentIndex(chosen);
}

// Reduces the item as FillFormats does, so a format stored by OK is found again when the combos
// are next filled.
std::string FormatOfBox(const QComboBox* box) { return ToDateFormatOf(Big5FromQt(box->currentText())); }

}  // namespace

TToDateFrm::TToDateFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ToDateFrm");
  setWindowTitle(Caption("日期轉換小幫手"));
  auto* layout = new QGridLayout(this);
  dateEdit_ = new QLineEdit(this);
  dateEdit_->setObjectName("DateEdit");
  inDateCBox_ = new QComboBox(this);
  inDateCBox_->setObjectName("InDateCBox");
  outDateCBox_ = new QComboBox(this);
  outDateCBox_->setObjectName("OutDateCBox");
  inDateLabel_ = new QLabel(this);
  inDateLabel_->setObjectName("InDateLabel");
  outDateLabel_ = new QLabel(this);
  outDateLabel_->setObjectName("OutDateLabel");
  const std::string inStored = Global.Settings.Text("InDateFormat");
  const std::string outStored = Global.Settings.Text("OutDateFormat");
  // The combos are filled before their signals are connected, so the initial selection does not
  // count as a change by the user.
  FillFormats(inDateCBox_, ToDateInputFormats(), inStored.empty() ? "yy/mm/dd" : inStored);
  FillFormats(outDateCBox_, ToDateOutputFormats(), outStored.empty() ? "mmm dd, yyyy" : outStored);
  layout->addWidget(dateEdit_, 0, 0);
  layout->addWidget(inDateCBox_, 0, 1);
  layout->addWidget(inDateLabel_, 1, 0, 1, 2);
  layout->addWidget(outDateLabel_, 2, 0);
  layout->addWidget(outDateCBox_, 2, 1);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Caption("確 定(O)"), this);
  ok->setObjectName("OKSBtn");
  // Without autoDefault, Enter in the date field does not press a button by itself; the keys are
  // handled in keyPressEvent.
  ok->setAutoDefault(false);
  auto* cancel = new QPushButton(Caption("取 消(X)"), this);
  cancel->setObjectName("CancelSBtn");
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons, 3, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &TToDateFrm::OKSBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(inDateCBox_, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    formatsChanged_ = true;
    ReadInput();
  });
  connect(outDateCBox_, &QComboBox::currentIndexChanged, this, [this] {
    if (showing_) return;
    formatsChanged_ = true;
    WriteOutput();
  });
  // Fires on Enter or when the focus leaves, so a half-typed date is not reported as wrong.
  connect(dateEdit_, &QLineEdit::editingFinished, this, &TToDateFrm::ReadInput);
  PrepareForm(this);
}

void TToDateFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  showing_ = true;
  dateEdit_->setText(QtFromBig5(InputText));
  // Called by hand because setText does not emit editingFinished.
  ReadInput();
  showing_ = false;
}

void TToDateFrm::ReadInput() {
  const std::string text = Big5FromQt(dateEdit_->text());
  TDateTime date = 0;
  // All three branches set date_, so WriteOutput has a date to show even when the input is empty
  // or cannot be read.
  if (text.empty()) {
    date_ = Today();
    inDateLabel_->setText(Caption("(沒有輸入資料 -> 使用今天的日期)"));
  } else if (ReadToDateInput(text, FormatOfBox(inDateCBox_), date)) {
    date_ = date;
    inDateLabel_->clear();
  } else {
    date_ = Today();
    // The two readers of the input word their failure apart.
    const bool yearDigits = FormatOfBox(inDateCBox_).find("yy") != std::string::npos;
    inDateLabel_->setText(
        Caption(yearDigits ? "(資料錯誤 -> 使用今天的日期)" : "(資料錯誤->使用今天的日期)"));
  }
  WriteOutput();
}

void TToDateFrm::WriteOutput() {
  outDateLabel_->setText(QtFromBig5(WriteToDateOutput(date_, FormatOfBox(outDateCBox_))));
}

void TToDateFrm::OKSBtnClick() {
  if (formatsChanged_) {
    // Both formats are stored even when one changed, in the settings held in memory and through
    // WriteSettingValue.
    for (const auto& [key, box] : {std::pair{"InDateFormat", inDateCBox_}, {"OutDateFormat", outDateCBox_}}) {
      Global.Settings.Texts[key] = FormatOfBox(box);
      WriteSettingValue(key, FormatOfBox(box));
    }
  }
  // The result is taken from the label, so the caller gets exactly the text the user saw.
  OutputText = Big5FromQt(outDateLabel_->text());
  accept();
}

void TToDateFrm::keyPressEvent(QKeyEvent* event) {
  if (SmallDialogKey(
          event, [this] { OKSBtnClick(); }, [this] { reject(); }, 1037))
    return;
  QDialog::keyPressEvent(event);
}

void InstallToDateForm() {
  InstallHook(&EntryToolHooks::ToDate, [](std::string& line) {
    // The active modal window becomes the parent, which keeps the helper in front of it.
    TToDateFrm form(QApplication::activeModalWidget());
    form.InputText = line;
    // After a cancel the caller's line is untouched, because it is replaced only below.
    if (form.exec() != QDialog::Accepted) return false;
    line = form.OutputText;
    return true;
  });
}

}  // namespace vyr
