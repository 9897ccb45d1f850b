/*
 * Offers the added-print choices as a check list with four ways to use or keep them, and answers
 * the composer through a hook. The hook sets the composer's states, lets LoadSavedSelection lay a
 * stored selection over them, and shows the dialog only when that returns 2. List rows and
 * elements of AddedPrintChecks share one index, so their order must agree. The mode letters Y, N
 * and X belong to the second, third and fourth radio buttons; the first stores nothing.
 */
#include "print/composer/ui/SelAddPrintForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TSelAddPrintForm::TSelAddPrintForm(std::string workFolder, std::string dataFilePath, QWidget* owner)
    : QDialog(owner), workFolder_(std::move(workFolder)), dataFilePath_(std::move(dataFilePath)) {
  setObjectName("TSelAddPrintForm");
  setWindowTitle(Caption("動態選擇加印項目"));
  resize(520, 520);
  auto* layout = new QVBoxLayout(this);
  PrintOneOfAddingCBox =
      new QCheckBox(Caption("貨品名稱及其他申報事項加印選擇 (系統環境參數內的設定)"), this);
  PrintOneOfAddingCBox->setObjectName("PrintOneOfAddingCBox");
  PrintOneOfAddingCBox->setChecked(Global.Settings.On("PrintOneOfAdding"));
  PrintOneOfAddingCBox->setEnabled(AddedPrintSwitchMayChange());
  layout->addWidget(PrintOneOfAddingCBox);
  SelectionListBox = new QListWidget(this);
  SelectionListBox->setObjectName("SelectionListBox");
  // SetChecks and Checks use rows 0 to kAddedPrintCount - 1 without a null test, so there must be
  // at least that many texts.
  for (const std::string& text : AddedPrintChoiceTexts()) {
    auto* item = new QListWidgetItem(QtFromBig5(text), SelectionListBox);
    item->setCheckState(Qt::Unchecked);
  }
  layout->addWidget(SelectionListBox, 1);
  const QString stored = Caption("設定會儲存在表頭尾項次的 <10902>。");
  // The pairs hold the addresses of the pointer fields, so the loop fills the fields themselves.
  const std::pair<QRadioButton**, const char*> saves[] = {
      {&Save1RBtn, "不儲存設定，但是會用本頁的選擇加印"},
      {&Save2RBtn, "儲存設定並利用本頁的選擇加印，下次列印不再確認"},
      {&Save3RBtn, "儲存設定並利用本頁的選擇加印，下次列印會再確認"},
      {&Save4RBtn, "儲存設定但不利用本頁的選擇加印，下次不會再確認"}};
  int n = 1;
  for (const auto& [button, caption] : saves) {
    *button = new QRadioButton(Caption(caption), this);
    (*button)->setObjectName(QStringLiteral("Save%1RBtn").arg(n));
    // The number is compared before it grows: the first button compares 1 and gets no tooltip
    // about storing, the next three compare 2, 3 and 4 and get it.
    if (n++ > 1) (*button)->setToolTip(stored);
    layout->addWidget(*button);
  }
  Save1RBtn->setChecked(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OKBtn = CaptionButton(this, "OKBtn", "確 認(&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)");
  CancelBtn->setToolTip(Caption("沒有儲存設定，也沒有利用本頁的選擇加印"));
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TSelAddPrintForm::SetChecks(const AddedPrintChecks& checks,
                                 const std::array<bool, kAddedPrintCount>& enabled) {
  for (int n = 0; n < kAddedPrintCount; ++n) {
    QListWidgetItem* item = SelectionListBox->item(n);
    // The flags are replaced as a whole; a row left without ItemIsEnabled shows its state but
    // cannot be changed.
    Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    if (enabled[n]) flags |= Qt::ItemIsEnabled;
    // Only the bonded-factory data knows a third, grey state.
    if (n == kCombineB) flags |= Qt::ItemIsUserTristate;
    item->setFlags(flags);
    // 1 is ticked and kSwitchGrey half ticked; other values count as not ticked. Checks turns the
    // states back the same way.
    item->setCheckState(checks[n] == 1             ? Qt::Checked
                        : checks[n] == kSwitchGrey ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
  }
}

// Reads disabled rows too, so a choice the user may not change still comes back with its state.
AddedPrintChecks TSelAddPrintForm::Checks() const {
  AddedPrintChecks checks{};
  for (int n = 0; n < kAddedPrintCount; ++n) {
    const Qt::CheckState state = SelectionListBox->item(n)->checkState();
    checks[n] = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? kSwitchGrey : 0;
  }
  return checks;
}

int TSelAddPrintForm::LoadSavedSelection() {
  std::vector<std::string> lines;
  ReadEntryLinesIn(workFolder_, kAddedPrintEntry, lines, true);
  // Starts from the states now in the list, so SetChecks has to run first.
  AddedPrintChecks checks = Checks();
  const SavedAddedPrint saved = ApplySavedAddedPrint(lines, checks);
  if (saved.Mode == 'X') Save4RBtn->setChecked(true);
  if (saved.Mode == 'Y') Save2RBtn->setChecked(true);
  if (saved.Mode == 'N') Save3RBtn->setChecked(true);
  // Only Y and N bring the merged states back to the list. With X just the fourth button is
  // marked, which the hook reads as not to use the choices.
  if (saved.Mode == 'Y' || saved.Mode == 'N') {
    for (int n = 0; n < kAddedPrintCount; ++n)
      SelectionListBox->item(n)->setCheckState(checks[n] == 1             ? Qt::Checked
                                               : checks[n] == kSwitchGrey ? Qt::PartiallyChecked
                                                                          : Qt::Unchecked);
  }
  if (saved.Outdated) ShowMessageBox(OutdatedAddedPrintMessage(), mtConfirmation, mbOK, 0);
  return saved.Result;
}

// Y stores the choices for use without asking next time, N for use after asking again, X without
// using them for this print.
void TSelAddPrintForm::SaveSetting(char mode) {
  SaveAddedPrintChoice(workFolder_, dataFilePath_, AddedPrintLines(mode, Checks()));
}

void TSelAddPrintForm::OKBtnClick() {
  // Unticking the switch turns the setting off both in memory and in the INI file. The dialog then
  // ends as rejected, so no choice is stored and the hook gives -1.
  if (!PrintOneOfAddingCBox->isChecked()) {
    Global.Settings.Switches["PrintOneOfAdding"] = false;
    WriteSystemINI("System", "PrintOneOfAdding", "No");
    reject();
    return;
  }
  // The radio buttons exclude each other, so at most one of these saves runs; with the first
  // button none does.
  if (Save2RBtn->isChecked()) SaveSetting('Y');
  if (Save3RBtn->isChecked()) SaveSetting('N');
  if (Save4RBtn->isChecked()) SaveSetting('X');
  accept();
}

// The hook gives 1 with checks filled in, or -1 with checks left as they came.
void InstallAddedPrintChooser() {
  InstallHook(&ComposerChoiceHooks::ChooseAddedPrint,
              [](const std::string& workFolder, const std::string& dataFileName, AddedPrintChecks& checks,
                 const std::array<bool, kAddedPrintCount>& enabled) {
                TSelAddPrintForm form(workFolder, dataFileName, QApplication::activeWindow());
                form.SetChecks(checks, enabled);
                const int loaded = form.LoadSavedSelection();
                if (loaded == -1) return -1;
                // With 1 the form is never shown and only merges the stored states into the
                // answer.
                if (loaded == 2 && form.exec() != QDialog::Accepted) return -1;
                // Stored for later, but not used for this print.
                if (form.Save4RBtn->isChecked()) return -1;
                checks = form.Checks();
                return 1;
              });
}

}  // namespace vyr
