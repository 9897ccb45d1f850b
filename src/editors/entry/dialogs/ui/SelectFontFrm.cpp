/*
 * Lets the user choose the editor font from named fonts or one of their own, for now or for good.
 * The radio buttons, captions_ and NamedEditorFonts share one index, with kOwnFontChoice standing
 * for the font held in own_. Both accepting buttons call Answer, which puts the choice into
 * FontName and FontSize, and the permanent one also stores it. The installed hook runs the form
 * and passes the answer to the line-item editor.
 */
#include "editors/entry/dialogs/ui/SelectFontFrm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/body/BodyToolHooks.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Ordered as the radio buttons are, with the own font last at kOwnFontChoice.
constexpr std::array<const char*, kOwnFontChoice + 1> kFontCaptions{
    "使用系統預設字體", "使用細明體", "使用新細明體", "使用標楷體", "使用微軟正黑體", "自選字體"};

// Changes font only when the font dialog is confirmed; the dialog opens on the font passed in.
bool PickFontInDialog(QWidget* parent, EditorFontChoice& font) {
  bool ok = false;
  const QFont picked = QFontDialog::getFont(&ok, QFont(QtFromBig5(font.Name), font.Size), parent,
                                            Caption("選擇字型"), QFontDialog::ScalableFonts);
  if (!ok) return false;
  font.Name = Big5FromQt(picked.family());
  // Qt reports -1 as the point size of a font sized in pixels; the former size is kept then.
  font.Size = picked.pointSize() > 0 ? picked.pointSize() : font.Size;
  return true;
}

}  // namespace

// Turns a stored name into a drawable font. An empty name and the first named font both stand for
// the platform's fixed-pitch font, and a size of 0 or less leaves the default size.
QFont EditorQFont(const std::string& name, int size) {
  QFont font = name.empty() || name == NamedEditorFonts()[0].Name
                   ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                   : QFont(QtFromBig5(name));
  if (size > 0) font.setPointSize(size);
  return font;
}

TSelectFontFrm::TSelectFontFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectFontFrm");
  setWindowTitle(Caption("選擇編輯區的字體"));
  // Held in a member so that the picking step can be replaced; SetFontSBtnClick does nothing when
  // it is empty.
  PickFont = [this](EditorFontChoice& font) { return PickFontInDialog(this, font); };
  auto* layout = new QVBoxLayout(this);
  for (int choice = 0; choice <= kOwnFontChoice; ++choice) {
    // captions_ keeps the plain text, so that ShowKeptSuffix can rebuild a button's text without
    // piling up suffixes.
    captions_[static_cast<std::size_t>(choice)] = Caption(kFontCaptions[static_cast<std::size_t>(choice)]);
    auto* button = new QRadioButton(captions_[static_cast<std::size_t>(choice)], this);
    button->setObjectName(QString("SetFont%1RBtn").arg(choice));
    buttons_[static_cast<std::size_t>(choice)] = button;
    if (choice < kOwnFontChoice) {
      layout->addWidget(button);
      continue;
    }
    auto* own = new QHBoxLayout;
    own->addWidget(button);
    QPushButton* pick = CaptionButton(this, "SetFontSBtn", "...", false);
    pick->setToolTip(Caption("選擇字型"));
    own->addWidget(pick);
    layout->addLayout(own);
    connect(pick, &QPushButton::clicked, this, &TSelectFontFrm::SetFontSBtnClick);
    // The own font is chosen in the font dialog the first time.
    connect(button, &QRadioButton::clicked, this, [this] {
      // clicked comes from the user and not from setChecked, so restoring a stored own font below
      // does not open the font dialog.
      if (!ownChosen_) SetFontSBtnClick();
    });
  }
  const std::string keptName = Global.Settings.Text("CustomerEditorFont");
  const int keptSize =
      Global.Settings.Number("CustomerEditorSize") > 0 ? Global.Settings.Number("CustomerEditorSize") : 12;
  const int kept = StoredEditorFontChoice(keptName, keptSize);
  own_ = keptName.empty() ? EditorFontChoice{"新細明體"_b5, 12} : EditorFontChoice{keptName, keptSize};
  if (kept == kOwnFontChoice) {
    // The stored font already counts as chosen, so a click on its button does not ask again.
    ownChosen_ = true;
    ShowOwnFont();
  }
  buttons_[static_cast<std::size_t>(kept)]->setChecked(true);
  // Comes after ShowOwnFont, which replaces the caption the suffix is added to. Without a stored
  // name no button is marked as permanent.
  if (!keptName.empty()) ShowKeptSuffix(kept);
  auto* bar = new QHBoxLayout;
  QPushButton* temp = CaptionButton(this, "TempUseBtn", "暫時使用", false);
  QPushButton* always = CaptionButton(this, "AlwaysUseBtn", "永久使用", false);
  QPushButton* forget = CaptionButton(this, "CancelAwaysUseBtn", "取消永久使用", false);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  for (QPushButton* button : {temp, always, forget, cancel}) bar->addWidget(button);
  layout->addLayout(bar);
  connect(temp, &QPushButton::clicked, this, &TSelectFontFrm::TempUseBtnClick);
  connect(always, &QPushButton::clicked, this, &TSelectFontFrm::AlwaysUseBtnClick);
  connect(forget, &QPushButton::clicked, this, &TSelectFontFrm::CancelAwaysUseBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

// The index of the checked button, or 0 if none is checked, so the result can be used as an index.
int TSelectFontFrm::Choice() const {
  for (int choice = 0; choice <= kOwnFontChoice; ++choice)
    if (buttons_[static_cast<std::size_t>(choice)]->isChecked()) return choice;
  return 0;
}

void TSelectFontFrm::ShowOwnFont() {
  QRadioButton* button = buttons_[kOwnFontChoice];
  captions_[kOwnFontChoice] = QtDataCaption(OwnEditorFontCaption(own_));
  button->setText(captions_[kOwnFontChoice]);
  // Shows the family on the button but keeps the button's own size, so a large font does not
  // stretch the form.
  button->setFont(EditorQFont(own_.Name, button->font().pointSize()));
}

// Rewrites every button's text, which also clears a former mark; an index matching no button, such
// as -1, clears the mark altogether.
void TSelectFontFrm::ShowKeptSuffix(int kept) {
  for (int choice = 0; choice <= kOwnFontChoice; ++choice)
    buttons_[static_cast<std::size_t>(choice)]->setText(
        captions_[static_cast<std::size_t>(choice)] + (choice == kept ? Caption(" - 永久使用") : QString()));
}

void TSelectFontFrm::SetFontSBtnClick() {
  // Picks into a copy, so cancelling leaves own_ and ownChosen_ as they were.
  EditorFontChoice font = own_;
  if (!PickFont || !PickFont(font)) return;
  own_ = font;
  ownChosen_ = true;
  ShowOwnFont();
  buttons_[kOwnFontChoice]->setChecked(true);
}

// Must run before the form closes or stores the font, since both use FontName and FontSize. The
// own font comes from own_, the others from the named list at the same index.
void TSelectFontFrm::Answer() {
  const int choice = Choice();
  const EditorFontChoice font =
      choice == kOwnFontChoice ? own_ : NamedEditorFonts()[static_cast<std::size_t>(choice)];
  FontName = font.Name;
  FontSize = font.Size;
}

void TSelectFontFrm::TempUseBtnClick() {
  Answer();
  accept();
}

void TSelectFontFrm::AlwaysUseBtnClick() {
  Answer();
  // Stores the values Answer has just set, together with the index of the choice.
  KeepEditorFont(Choice(), {FontName, FontSize});
  accept();
}

// Removes the stored font and its mark but leaves the dialog open and the selection as it is, so a
// font can still be chosen for now.
void TSelectFontFrm::CancelAwaysUseBtnClick() {
  ClearKeptEditorFont();
  ShowKeptSuffix(-1);
}

void InstallSelectFontForm() {
  InstallHook(&BodyToolHooks::ChooseFont, [](FontDialog& dialog) {
    TSelectFontFrm form(QApplication::activeModalWidget());
    // On cancel the caller's name and size stay untouched.
    if (form.exec() != QDialog::Accepted) return kDialogCancel;
    // The line-item grid is drawn by family name: the system default is
    // named by the platform's fixed-pitch family.
    dialog.Name = Big5FromQt(EditorQFont(form.FontName, form.FontSize).family());
    dialog.Size = form.FontSize;
    return kDialogOK;
  });
}

}  // namespace vyr
