/*
 * Lets the user change the program's screen colours on a working copy that is stored only on OK.
 * The constructor builds the pages, opens the tables and fills the miniatures; the first show
 * loads copy_ from the global colours and paints them. A click on a sample comes back through
 * PickColor, which asks for a colour, changes copy_ and repaints, and a whole scheme is applied in
 * the same manner. OK and Cancel both end in done, which closes the tables.
 */
#include "shell/colors/ui/SetColorFrm.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"
#include "shell/settings/ui/SettingsFormParts.h"

namespace vyr {

using namespace vyr::literals;
using C = ScreenColor;

namespace {

constexpr int kHelpPage = 1165;

}  // namespace

TSetColorFrm::TSetColorFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("SetColorFrm");
  setWindowTitle(ColorCaption("設定螢幕顏色"));
  resize(860, 480);
  // PickColor asks for a colour through this member and not through RunColorDialog directly, so
  // what is assigned here decides the answer to a pick.
  chooser_ = [this](std::int32_t current, const std::array<std::int32_t, kCustomColorCount>& custom) {
    return RunColorDialog(current, custom);
  };
  // Has to exist before BuildControls, which calls its Build functions and registers the samples
  // of each page with it.
  samples_ = new ColorSamples(this, [this](ScreenColor color) { PickColor(color); });
  BuildControls();
  PrepareForm(this, true, true, true);
  // Opened after the controls exist, as Fill writes straight into the grids. If this throws, the
  // constructor is left and the destructor's body does not run.
  tables_.Open();
  samples_->Fill(tables_);
  SelectColorCBox->setCurrentIndex(0);
  PageControl->setCurrentIndex(0);
  // Done last so that the children created above are all covered; a widget added later would not
  // pass its keys through eventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// After a normal end done has closed the tables already, so Close must accept being called twice.
TSetColorFrm::~TSetColorFrm() { tables_.Close(); }

// Puts the miniature beside a list of captions and swatches, moving it from the dialog to the
// page. Caption and swatch both pick the colour, but only the swatch shows it. Their object names
// come from the colour's key, so each colour should be listed once.
QWidget* TSetColorFrm::BuildPage(QWidget* miniature,
                                 std::initializer_list<std::pair<const char*, ScreenColor>> samples) {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  miniature->setParent(page);
  row->addWidget(miniature, 1);
  auto* list = new QGridLayout;
  int line = 0;
  for (const auto& [text, color] : samples) {
    const std::string key = ScreenColorOf(color).Key;
    auto* label = new QLabel(ColorCaption(text), page);
    label->setObjectName(QString::fromStdString(key + "Label"));
    auto* sample = new QFrame(page);
    sample->setObjectName(QString::fromStdString(key + "Panel"));
    sample->setFrameShape(QFrame::Box);
    sample->setFixedSize(48, 18);
    if (color == C::SysGridDoneColor) {
      const QString hint = ColorCaption("使用在通關資料轉換、進階資料互傳...等功能");
      label->setToolTip(hint);
      sample->setToolTip(hint);
    }
    samples_->Show(sample, color);
    samples_->Clickable(label, color);
    samples_->Clickable(sample, color);
    list->addWidget(label, line, 0);
    list->addWidget(sample, line, 1);
    ++line;
  }
  // After the loop, line is the first free row; giving it the stretch keeps the samples together
  // at the top.
  list->setRowStretch(line, 1);
  row->addLayout(list);
  return page;
}

void TSetColorFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  PageControl->addTab(
      BuildPage(samples_->BuildMainWindow(this), {{"背景顏色", C::MainBackColor},
                                                  {"主選單框架底色", C::MainMasterPanelColor},
                                                  {"已選取的按鈕", C::MainSelectedBtnColor},
                                                  {"已選取的按鈕字型", C::MainSelectedFNTColor},
                                                  {"按鈕底色", C::MainMasterBtnColor},
                                                  {"按鈕字型顏色", C::MainMasterFNTColor},
                                                  {"檔名框架底色", C::MainBottomPanelColor},
                                                  {"檔名字型顏色", C::MainTitleFontColor},
                                                  {"進出口字樣顏色", C::MainIETitleFontColor},
                                                  {"唯讀檔名顏色", C::MainReadOnlyColor}}),
      ColorCaption("主選單視窗"));
  // Some listed colours, such as SysHintColor, are not painted in the miniature, so the swatch is
  // the only place that shows them.
  PageControl->addTab(
      BuildPage(samples_->BuildCurrencyScreen(this), {{"視窗底色", C::SysBackColor},
                                                      {"資料框底色", C::SysPanelColor},
                                                      {"編輯區底色", C::SysEditColor},
                                                      {"編輯區抬頭", C::SysGridTitleColor},
                                                      {"編輯區已傳輸的資料", C::SysGridDoneColor},
                                                      {"系統提示框底色", C::SysHintColor}}),
      ColorCaption("系統顏色"));
  PageControl->addTab(BuildPage(samples_->BuildItemScreen(this), {{"資料編輯區", C::BodyDataGridColor},
                                                                  {"資料編輯區抬頭", C::BodyDataTitleColor},
                                                                  {"有項次的資料行", C::BodyHasItemNoColor},
                                                                  {"無項次的資料行", C::BodyItemDataColor},
                                                                  {"空資料行", C::BodyEmptyDataColor},
                                                                  {"唯讀時的抬頭", C::BodyReadOnlyColor},
                                                                  {"表單區", C::BodyFormGridColor},
                                                                  {"表單區抬頭", C::BodyFormTitleColor},
                                                                  {"基底", C::BodyBaseColor},
                                                                  {"外框", C::BodyBoxColor},
                                                                  {"編輯區資料區段", C::BodyMarkColor},
                                                                  {"編輯區用固定色", C::BodyFixGridColor},
                                                                  {"按鈕", C::BodyButtonColor},
                                                                  {"必要欄位", C::BodyIsMColor}}),
                      ColorCaption("表身顏色"));
  PageControl->addTab(
      BuildPage(samples_->BuildHeaderScreen(this), {{"項次資訊顯示區", C::EntryDataGridColor},
                                                    {"資訊顯示區抬頭", C::EntryDataTitleColor},
                                                    {"編輯時的資料行", C::EntryIndicatorColor},
                                                    {"資料編輯區", C::EntryDataMemoColor},
                                                    {"表單區", C::EntryFormGridColor},
                                                    {"唯讀時的抬頭", C::EntryReadOnlyColor},
                                                    {"表單區抬頭", C::EntryFormTitleColor},
                                                    {"基底", C::EntryBaseColor},
                                                    {"外框", C::EntryBoxColor},
                                                    {"按鈕", C::EntryButtonColor},
                                                    {"必要欄位", C::EntryIsMColor}}),
      ColorCaption("表頭尾顏色"));
  layout->addWidget(PageControl, 1);

  auto* buttons = new QHBoxLayout;
  auto* schemeLabel = new QLabel(ColorCaption("選擇色系"), this);
  schemeLabel->setObjectName("SelectColorLabel");
  SelectColorCBox = new QComboBox(this);
  SelectColorCBox->setObjectName("SelectColorCBox");
  // The blank entry shifts the schemes by one: entry 1 is scheme 0. It also gives the box a state
  // in which no scheme is chosen.
  SelectColorCBox->addItem(QString());
  for (int scheme = 0; scheme < kColorSchemeCount; ++scheme)
    SelectColorCBox->addItem(QtFromBig5(LocalizeWording(ColorSchemeName(scheme))));
  buttons->addWidget(schemeLabel);
  buttons->addWidget(SelectColorCBox);
  buttons->addStretch();
  const auto [ok, cancel] = AddOkCancelButtons(this, buttons);
  layout->addLayout(buttons);
  // activated is emitted only for a choice by the user, so setting the index in the constructor
  // does not bring up the question.
  connect(SelectColorCBox, &QComboBox::activated, this, [this](int index) { SelectColorCBoxClick(index); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  // The picker's banner lies over the pages while the colour dialog is open.
  SetPanel = new QFrame(this);
  SetPanel->setObjectName("SetPanel");
  SetPanel->setFrameShape(QFrame::Panel);
  SetPanel->setFrameShadow(QFrame::Raised);
  // No layout holds the banner, so it needs a fixed place; it covers x 27 to 455 and y 295 to 423
  // of the dialog.
  SetPanel->setGeometry(27, 295, 429, 129);
  SetPanel->setAutoFillBackground(true);
  auto* banner = new QVBoxLayout(SetPanel);
  SetLabel = new QLabel(SetPanel);
  SetLabel->setObjectName("SetLabel");
  SetShowPanel = new QFrame(SetPanel);
  SetShowPanel->setObjectName("SetShowPanel");
  SetShowPanel->setFrameShape(QFrame::Box);
  SetShowPanel->setAutoFillBackground(true);
  banner->addWidget(SetLabel);
  banner->addWidget(SetShowPanel, 1);
  SetPanel->hide();
}

void TSetColorFrm::SetLogoImage(const QPixmap& logo) { samples_->SetLogo(logo); }

// Only the first show loads the colours; loading again on a later show would discard changes that
// are not stored yet.
void TSetColorFrm::showEvent(QShowEvent* event) {
  if (!shown_) FormShow();
  QDialog::showEvent(event);
}

void TSetColorFrm::FormShow() {
  shown_ = true;
  copy_.LoadFromGlobal();
  samples_->Paint(copy_);
}

std::optional<std::int32_t> TSetColorFrm::RunColorDialog(
    std::int32_t current, const std::array<std::int32_t, kCustomColorCount>& custom) {
  // QColorDialog keeps its custom colours in static storage shared by its instances, so the slots
  // are filled before the dialog is created.
  for (int i = 0; i < kCustomColorCount; ++i) QColorDialog::setCustomColor(i, QtColor(custom[i]));
  // Created after the key filters were installed, so Enter and Escape in it act on the colour
  // dialog and not on this form.
  QColorDialog dialog(QtColor(current), this);
  dialog.setObjectName("ColorDialog");
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return PlatformColor(dialog.selectedColor());
}

// Shows the banner with the colour's name and present value, then waits for the chooser. Without a
// choice the copy stays as it was and nothing is repainted.
void TSetColorFrm::PickColor(ScreenColor color) {
  SetLabel->setText(QtFromBig5(LocalizeWording("選取要更改的顏色是 ["_b5 + ScreenColorName(color) + "]")));
  QPalette palette = SetShowPanel->palette();
  palette.setColor(QPalette::Window, QtColor(copy_.Value(color)));
  SetShowPanel->setPalette(palette);
  SetPanel->show();
  SetPanel->raise();
  const std::optional<std::int32_t> chosen = chooser_(copy_.Value(color), copy_.CustomColors());
  SetPanel->hide();
  if (!chosen) return;
  copy_.Set(color, *chosen);
  // Must come before Paint, which reads this mark to decide whether the formula label leaves
  // black.
  if (color == C::EntryIsMColor) samples_->MarkEntryIsMPicked();
  samples_->Paint(copy_);
}

void TSetColorFrm::SelectColorCBoxClick(int index) {
  // Rejects the blank entry at index 0, so index - 1 below lies between 0 and kColorSchemeCount -
  // 1.
  if (index < 1 || index > kColorSchemeCount) return;
  const std::string question = "全部使用 ["_b5 + ColorSchemeName(index - 1) + "] 的顏色嗎 ?"_b5;
  if (ShowMessageBox(LocalizeWording(question), mtConfirmation, mbYes | mbNo) != mrYes) return;
  copy_.ApplyScheme(index - 1);
  samples_->Paint(copy_);
}

void TSetColorFrm::OKBtnClick() {
  // Stored before the dialog ends, so the caller finds the new colours in place when exec returns.
  copy_.Store();
  done(QDialog::Accepted);
}

void TSetColorFrm::CancelBtnClick() { done(QDialog::Rejected); }

// Closing the window also arrives here, through QDialog's reject, so the tables are closed on that
// path as well.
void TSetColorFrm::done(int result) {
  tables_.Close();
  QDialog::done(result);
}

// Returns true when the key was used. O and X count only together with Alt; without it they return
// false and stay with the focused widget.
bool TSetColorFrm::FormKeyDown(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: OKBtnClick(); return true;
    case Qt::Key_Escape: CancelBtnClick(); return true;
    case Qt::Key_F1: ShowHelpPage(kHelpPage); return true;
    case Qt::Key_O:
      if (!alt) return false;
      OKBtnClick();
      return true;
    case Qt::Key_X:
      if (!alt) return false;
      CancelBtnClick();
      return true;
    default: return false;
  }
}

// The filter is installed on the children only, so this handles keys sent to the dialog itself.
void TSetColorFrm::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyDown(event)) QDialog::keyPressEvent(event);
}

// The form sees every key first, as its keys work wherever the focus is.
bool TSetColorFrm::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the key from the focused child, so Enter confirms even while the Cancel
  // button has the focus.
  if (event->type() == QEvent::KeyPress && isVisible() && FormKeyDown(static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
