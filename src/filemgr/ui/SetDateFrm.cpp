/*
 * Builds two small dialogs of the file manager from shared helpers for the buttons, shortcuts and
 * day fields. The date dialog reads the stored defaults of its kind, fills two like panels from
 * them, one for when the window is shown and one for the default button, and on OK gathers both
 * panels again and stores them under the same kind. The EDI dialog stores nothing: it closes with
 * accept and the caller then asks it for the chosen mode.
 */
#include "filemgr/ui/SetDateFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/DateDefaults.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QString WordedCaption(const std::string& big5) { return QtFromBig5(LocalizeWording(big5)); }

// Zero or fewer days show as an empty field, which DaysOf reads back as 0, so an unset value
// survives opening the dialog and pressing OK. Four characters allow at most 9999 days.
QLineEdit* DaysEdit(QWidget* parent, const char* name, int days) {
  auto* edit = new QLineEdit(days > 0 ? QString::number(days) : QString(), parent);
  edit->setObjectName(name);
  edit->setMaxLength(4);
  return edit;
}

// Empty text, or text that is not a whole number, counts as 0 days, so a typing error raises no
// message.
int DaysOf(const QLineEdit* edit) {
  bool ok = false;
  const int days = edit->text().trimmed().toInt(&ok);
  return ok ? days : 0;
}

// Connects only the cancel button. The OK button is returned unconnected because the dialogs
// differ there: one has to store its values before closing, the other accepts at once.
QPushButton* DialogButtons(QDialog* dialog, QVBoxLayout* layout, const char* ok, const char* cancel) {
  auto* row = new QHBoxLayout;
  auto* okButton = new QPushButton(Caption(ok), dialog);
  okButton->setObjectName("OKBtn");
  okButton->setDefault(true);
  auto* cancelButton = new QPushButton(Caption(cancel), dialog);
  cancelButton->setObjectName("ExitBtn");
  row->addStretch();
  row->addWidget(okButton);
  row->addWidget(cancelButton);
  layout->addLayout(row);
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  return okButton;
}

// F1 opens the dialog's help page. altKeys: Alt with each button's letter
// presses it, for captions that name the letter without marking it.
void DialogKeys(QDialog* dialog, int helpNo, QPushButton* ok, bool altKeys) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  help->setObjectName("HelpKey");
  QObject::connect(help, &QShortcut::activated, dialog, [helpNo] { ShowHelpPage(helpNo); });
  // Finds the cancel button by the object name that DialogButtons gave it, so DialogButtons has to
  // run on the dialog first and the name has to stay the same in both.
  const std::pair<const char*, QPushButton*> keys[] = {{"Alt+O", ok},
                                                       {"Alt+X", dialog->findChild<QPushButton*>("ExitBtn")}};
  if (altKeys)
    for (const auto& [key, button] : keys) {
      auto* shortcut = new QShortcut(QKeySequence(key), dialog);
      QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

}  // namespace

TSetDateFrm::TSetDateFrm(const std::string& kind, QWidget* owner) : QDialog(owner), kind_(kind) {
  setObjectName("TSetDateFrm");
  // Every kind other than "Gen" gets the declaration-date wording.
  const std::string word = kind == "Gen" ? "接單日期"_b5 : "報關日期"_b5;
  setWindowTitle(WordedCaption("設定預設"_b5 + word));
  const FileMgrDateDefaults v = ReadFileMgrDateDefaults(kind);
  auto* layout = new QVBoxLayout(this);
  int titles = 0;
  // Builds one panel and hands its widgets back through the pointer references, which here are the
  // dialog's members; OKBtnClick reads the values from them later.
  const auto panel = [&](QCheckBox*& box, const char* boxName, const std::string& caption, bool on,
                         QRadioButton*& today, const char* todayName, QRadioButton*& range,
                         const char* rangeName, bool todayOn, bool rangeOn, QLineEdit*& before,
                         const char* beforeName, int beforeDays, QLineEdit*& after, const char* afterName,
                         int afterDays) {
    // Each panel is headed by the window's title.
    auto* title = new QLabel(WordedCaption("設定預設"_b5 + word), this);
    title->setObjectName("TitleLabel" + QString::number(++titles));
    layout->addWidget(title);
    box = new QCheckBox(WordedCaption(caption), this);
    box->setObjectName(boxName);
    box->setChecked(on);
    layout->addWidget(box);
    // Radio buttons exclude each other among siblings of one parent. A separate parent for each
    // panel keeps the two choices independent; directly on the dialog, all four buttons would form
    // one group.
    auto* group = new QWidget(this);
    auto* grid = new QGridLayout(group);
    today = new QRadioButton(Caption("設為今天"), group);
    today->setObjectName(todayName);
    range = new QRadioButton(Caption("設定日期為今天之前     天，今天之後     天"), group);
    range->setObjectName(rangeName);
    // The stored choice shows only while its switch is on.
    today->setChecked(on && todayOn);
    range->setChecked(on && rangeOn);
    before = DaysEdit(group, beforeName, beforeDays);
    after = DaysEdit(group, afterName, afterDays);
    grid->addWidget(today, 0, 0);
    grid->addWidget(range, 1, 0);
    grid->addWidget(before, 1, 1);
    grid->addWidget(after, 1, 2);
    layout->addWidget(group);
    // Choosing either radio button also turns the panel's switch on. The clicked signal comes from
    // a user's click and not from setChecked, so filling in the stored values above does not
    // trigger it. The pointers are captured by value because the lambda outlives this call.
    for (QRadioButton* radio : {today, range})
      connect(radio, &QRadioButton::clicked, this, [box, radio] {
        if (radio->isChecked()) box->setChecked(true);
      });
  };
  panel(DoShowDateCBox, "DoShowDateCBox", "視窗顯示時"_b5 + word + "的預設值"_b5, v.DoShow,
        SDateDefaultTodayRBox, "SDateDefaultTodayRBox", SDateDefaultRangeRBox, "SDateDefaultRangeRBox",
        v.ShowToday, v.ShowRange, SBEdit, "SBEdit", v.ShowBeforeDays, SAEdit, "SAEdit", v.ShowAfterDays);
  panel(DoPressDateCBox, "DoPressDateCBox", "按 [預設按鈕] 時"_b5 + word + "的預設值"_b5, v.DoPress,
        PDateDefaultTodayRBox, "PDateDefaultTodayRBox", PdateDefaultRangeRBox, "PdateDefaultRangeRBox",
        v.PressToday, v.PressRange, PBEdit, "PBEdit", v.PressBeforeDays, PAEdit, "PAEdit", v.PressAfterDays);
  QPushButton* ok = DialogButtons(this, layout, "確 定 (&O)", "取 消 (&X)");
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  PrepareForm(this);
  // -1 keeps the help page shown last.
  DialogKeys(this, -1, ok, false);
}

// Takes both panels as they stand, whether or not their switches are on. A panel that opened with
// its switch off shows neither radio button checked, so OK without touching it stores both choices
// as false, while its day counts are kept.
void TSetDateFrm::OKBtnClick() {
  FileMgrDateDefaults v;
  v.DoShow = DoShowDateCBox->isChecked();
  v.ShowToday = SDateDefaultTodayRBox->isChecked();
  v.ShowRange = SDateDefaultRangeRBox->isChecked();
  v.ShowBeforeDays = DaysOf(SBEdit);
  v.ShowAfterDays = DaysOf(SAEdit);
  v.DoPress = DoPressDateCBox->isChecked();
  v.PressToday = PDateDefaultTodayRBox->isChecked();
  v.PressRange = PdateDefaultRangeRBox->isChecked();
  v.PressBeforeDays = DaysOf(PBEdit);
  v.PressAfterDays = DaysOf(PAEdit);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  StoreFileMgrDateDefaults(kind_, v);
  QApplication::restoreOverrideCursor();
  accept();
}

TGetEDIDataFrm::TGetEDIDataFrm(bool rowsSelected, QWidget* owner) : QDialog(owner) {
  setObjectName("TGetEDIDataFrm");
  setWindowTitle(Caption("讀取 EDI 通關資訊"));
  auto* layout = new QVBoxLayout(this);
  static const char* const kCaptions[] = {
      "1.只針對目前游標所在的檔案去讀取", "2.針對檔案管理員內被勾選的檔案去讀取",
      "3.針對顯示在檔案管理員的檔案(如同全選)去讀取", "4.針對檔案管理員內的所有檔案去讀取"};
  // The index ties caption, button and the result of Mode together, so reordering the captions
  // changes what callers receive.
  for (int i = 0; i < 4; ++i) {
    modes_[i] = new QRadioButton(Caption(kCaptions[i]), this);
    modes_[i]->setObjectName(QString("Mode%1RBtn").arg(i));
    layout->addWidget(modes_[i]);
  }
  // One button is checked from the start, the second if rows are selected and otherwise the first.
  // As siblings they exclude each other, so a click moves the choice and does not clear it.
  modes_[rowsSelected ? 1 : 0]->setChecked(true);
  QPushButton* ok = DialogButtons(this, layout, "確 定(O)", "取 消(X)");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  PrepareForm(this);
  DialogKeys(this, 0, ok, true);
}

int TGetEDIDataFrm::Mode() const {
  for (int i = 0; i < 4; ++i)
    if (modes_[i]->isChecked()) return i;
  return 0;
}

}  // namespace vyr
