/*
 * Edits the text, font, size, alignment and position of one printed text, and supplies font and
 * button helpers that other report dialogs can share. The constructor fills the controls from a
 * ReportElementProperties and Values builds a new one from them. The font takes a longer way: the
 * picker changes sampleFont_ and the sample label, and only OkBtnClick moves it to ChosenFont,
 * which Values returns. EditReportElementProperties runs the whole cycle and reads Values only
 * after the dialog was accepted.
 */
#include "filemgr/userreports/ui/SetReportFontFrm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/forms/ui/FontColourDialog.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QFont ElementQFont(const ReportElementFont& font) {
  QFont qfont;
  qfont.setFamilies(FontFamiliesFor(font.Name));
  // Qt takes only point sizes above 0, so a font without a size keeps the default of QFont.
  if (font.Size > 0) qfont.setPointSize(font.Size);
  // Style is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. A Style of 5 is thus bold
  // and underlined. PickReportFont packs the same bits, so both places must change together.
  qfont.setBold((font.Style & 1) != 0);
  qfont.setItalic((font.Style & 2) != 0);
  qfont.setUnderline((font.Style & 4) != 0);
  qfont.setStrikeOut((font.Style & 8) != 0);
  return qfont;
}

// Blanks around the number are dropped before it is read, so " 12 " gives 12; an empty edit gives
// 0.
int EditNumber(const QLineEdit* edit) { return TextToIntDef(Trim(Big5FromQt(edit->text())), 0); }

QLineEdit* NumberEdit(QWidget* parent, const char* name, int value) {
  auto* edit = new QLineEdit(QString::number(value), parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(70);
  return edit;
}

// Makes a check box, not a frame, from a checked and enabled pair. Values reads the same pair
// back, so a disabled box returns the state it came with.
QCheckBox* GroupBox(QWidget* parent, const char* name, const char* caption, const GroupChoice& choice) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  box->setChecked(choice.Checked);
  box->setEnabled(choice.Enabled);
  return box;
}

}  // namespace

TSetReportFontFrm::TSetReportFontFrm(const ReportElementProperties& values, QWidget* parent)
    : QDialog(parent), ChosenFont(values.Font) {
  setObjectName("SetReportFontFrm");
  QString caption = Caption("設定報表的字串參數");
  if (!values.CaptionNote.empty()) caption += " (" + QtFromBig5(values.CaptionNote) + ")";
  setWindowTitle(caption);
  // The default picker uses this dialog as its parent. A replacement has to be set after
  // construction, since this line fills ChooseFont.
  ChooseFont = [this](ReportElementFont& font) { return PickReportFont(this, font); };

  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(QtFromBig5(values.Text), this);
  TitleLabel->setObjectName("TitleLabel");
  TitleLabel->setAutoFillBackground(true);
  TitleLabel->setMinimumHeight(40);
  TitleLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(TitleLabel);

  auto* textRow = new QHBoxLayout;
  TitleEdit = new QLineEdit(QtFromBig5(values.Text), this);
  TitleEdit->setObjectName("TitleEdit");
  TitleEdit->setEnabled(values.TextEditable);
  textRow->addWidget(TitleEdit, 1);
  auto* fontButton = new QToolButton(this);
  fontButton->setObjectName("SetFontSBtn");
  fontButton->setText(Caption("字型"));
  fontButton->setToolTip(Caption("設定字型"));
  textRow->addWidget(fontButton);
  layout->addLayout(textRow);

  auto* sizeRow = new QHBoxLayout;
  AutoSizeCBox = new QCheckBox(Caption("自動調整大小"), this);
  AutoSizeCBox->setObjectName("AutoSizeCBox");
  AutoSizeCBox->setChecked(values.AutoSize);
  AutoSizeCBox->setEnabled(values.AutoSizeEnabled);
  sizeRow->addWidget(AutoSizeCBox);
  SizePanel = new QWidget(this);
  SizePanel->setObjectName("SizePanel");
  auto* sizeLayout = new QHBoxLayout(SizePanel);
  sizeLayout->setContentsMargins(0, 0, 0, 0);
  WidthEdit = NumberEdit(SizePanel, "WidthEdit", values.Width);
  HeightEdit = NumberEdit(SizePanel, "HeightEdit", values.Height);
  sizeLayout->addWidget(new QLabel(Caption("寬"), SizePanel));
  sizeLayout->addWidget(WidthEdit);
  sizeLayout->addWidget(new QLabel(Caption("高"), SizePanel));
  sizeLayout->addWidget(HeightEdit);
  sizeLayout->addWidget(new QLabel(Caption("點"), SizePanel));
  sizeRow->addWidget(SizePanel);
  sizeRow->addStretch();
  layout->addLayout(sizeRow);
  GroupSizeCBox = GroupBox(this, "GroupSizeCBox", "將群組之自動調整設成相同", values.GroupSize);
  layout->addWidget(GroupSizeCBox);

  auto* alignBox = new QGroupBox(Caption("顯示方式"), this);
  auto* alignLayout = new QHBoxLayout(alignBox);
  LeftRBtn = new QRadioButton(Caption("靠左"), alignBox);
  LeftRBtn->setObjectName("LeftRBtn");
  CenterRBtn = new QRadioButton(Caption("靠中"), alignBox);
  CenterRBtn->setObjectName("CenterRBtn");
  RightRBtn = new QRadioButton(Caption("靠右"), alignBox);
  RightRBtn->setObjectName("RightRBtn");
  for (QRadioButton* button : {LeftRBtn, CenterRBtn, RightRBtn}) alignLayout->addWidget(button);
  (values.Alignment == 1 ? CenterRBtn : values.Alignment == 2 ? RightRBtn : LeftRBtn)->setChecked(true);
  GroupAlignCBox = GroupBox(alignBox, "GroupAlignCBox", "群組設成相同", values.GroupAlign);
  alignLayout->addWidget(GroupAlignCBox);
  layout->addWidget(alignBox);

  auto* places = new QGridLayout;
  TopEdit = NumberEdit(this, "TopEdit", values.Top);
  LeftEdit = NumberEdit(this, "LeftEdit", values.Left);
  places->addWidget(new QLabel(Caption("垂直位置"), this), 0, 0);
  places->addWidget(TopEdit, 0, 1);
  places->addWidget(new QLabel(Caption("水平位置"), this), 0, 2);
  places->addWidget(LeftEdit, 0, 3);
  places->addWidget(new QLabel(Caption("點"), this), 0, 4);
  RowEdit = NumberEdit(this, "RowEdit", values.Row);
  ColumnEdit = NumberEdit(this, "ColumnEdit", values.Column);
  places->addWidget(new QLabel(Caption("匯出至 Excel 的位置  垂直"), this), 1, 0);
  places->addWidget(RowEdit, 1, 1);
  places->addWidget(new QLabel(Caption("列  水平"), this), 1, 2);
  places->addWidget(ColumnEdit, 1, 3);
  places->addWidget(new QLabel(Caption("欄"), this), 1, 4);
  layout->addLayout(places);
  GroupFontCBox = GroupBox(this, "GroupFontCBox", "群組的字型參數設成相同", values.GroupFont);
  layout->addWidget(GroupFontCBox);

  AddReportDialogButtons(this, layout, [this] { OkBtnClick(); });

  // The signals are connected after the controls are filled, so filling them runs no handler. The
  // check box uses clicked, which setChecked does not send.
  connect(TitleEdit, &QLineEdit::textChanged, this, [this] { TitleEditChange(); });
  connect(fontButton, &QToolButton::clicked, this, [this] { SetFontSBtnClick(); });
  connect(AutoSizeCBox, &QCheckBox::clicked, this, [this] { AutoSizeCBoxClick(); });
  PrepareForm(this);

  // Background and font of the sample are set after PrepareForm, so they have the last word on the
  // label's look. ShowSample also gives sampleFont_ its first value, which OkBtnClick would
  // otherwise copy unset over the font passed in.
  QPalette sample = TitleLabel->palette();
  sample.setColor(QPalette::Window, ReportQColor(Global.SysEditColor));
  TitleLabel->setPalette(sample);
  ShowSample(ChosenFont);
  // Width and height show only when automatic sizing is off and the user may change it. Hidden
  // edits keep their numbers, and Values still returns them.
  SizePanel->setVisible(!AutoSizeCBox->isChecked() && AutoSizeCBox->isEnabled());
}

// Keeps sampleFont_ and the label in step; changing one without the other would let OK store a
// font the user did not see.
void TSetReportFontFrm::ShowSample(const ReportElementFont& font) {
  sampleFont_ = font;
  ShowReportFont(TitleLabel, font);
}

// Can be called at any time, but Font is the one passed in until OK was pressed. CaptionNote is
// not set here, so a caller that still needs it must keep its own copy.
ReportElementProperties TSetReportFontFrm::Values() const {
  ReportElementProperties values;
  values.Text = Big5FromQt(TitleEdit->text());
  values.TextEditable = TitleEdit->isEnabled();
  values.Font = ChosenFont;
  values.AutoSize = AutoSizeCBox->isChecked();
  values.AutoSizeEnabled = AutoSizeCBox->isEnabled();
  // Reverses the constructor's choice: 1 is centre, 2 is right, and any other number was shown as
  // left and comes back as 0.
  values.Alignment = CenterRBtn->isChecked() ? 1 : RightRBtn->isChecked() ? 2 : 0;
  values.Top = EditNumber(TopEdit);
  values.Left = EditNumber(LeftEdit);
  values.Width = EditNumber(WidthEdit);
  values.Height = EditNumber(HeightEdit);
  values.Row = EditNumber(RowEdit);
  values.Column = EditNumber(ColumnEdit);
  values.GroupFont = {GroupFontCBox->isChecked(), GroupFontCBox->isEnabled()};
  values.GroupAlign = {GroupAlignCBox->isChecked(), GroupAlignCBox->isEnabled()};
  values.GroupSize = {GroupSizeCBox->isChecked(), GroupSizeCBox->isEnabled()};
  return values;
}

void TSetReportFontFrm::TitleEditChange() { TitleLabel->setText(TitleEdit->text()); }

void TSetReportFontFrm::SetFontSBtnClick() {
  // The picker works on a copy of the font now shown, so a second pick continues from the first
  // and a cancelled one changes nothing. The test for an empty ChooseFont matters because calling
  // an empty std::function throws.
  ReportElementFont font = sampleFont_;
  if (ChooseFont && ChooseFont(font)) ShowSample(font);
}

// No test for an enabled box is needed as in the constructor, because a disabled box cannot be
// clicked.
void TSetReportFontFrm::AutoSizeCBoxClick() { SizePanel->setVisible(!AutoSizeCBox->isChecked()); }

void TSetReportFontFrm::OkBtnClick() {
  // Must come before accept, since callers read ChosenFont through Values once the dialog has
  // closed.
  ChosenFont = sampleFont_;
  accept();
}

void ShowReportFont(QLabel* label, const ReportElementFont& font) {
  label->setFont(ElementQFont(font));
  // Only the text colour is replaced in a copy of the palette, so a background set earlier, such
  // as that of the sample label, stays.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ReportQColor(font.Color));
  label->setPalette(palette);
}

bool PickReportFont(QWidget* parent, ReportElementFont& font) {
  QFont start = ElementQFont(font);
  QColor colour = ReportQColor(font.Color);
  if (!PickFontAndColour(parent, start, colour)) return false;
  // A stored name can stand for several families. If the picked family is one of them, the stored
  // name stays; otherwise the picked family becomes the new name.
  if (!FontFamiliesFor(font.Name).contains(start.family())) font.Name = Big5FromQt(start.family());
  // QFont reports -1 as its point size when it is sized in pixels; the old size is then kept.
  if (start.pointSize() > 0) font.Size = start.pointSize();
  font.Style = (start.bold() ? 1 : 0) | (start.italic() ? 2 : 0) | (start.underline() ? 4 : 0) |
               (start.strikeOut() ? 8 : 0);
  font.Color = ColorNumberOf(colour);
  return true;
}

QPushButton* AddReportDialogButtons(QDialog* dialog, QBoxLayout* layout, std::function<void()> ok,
                                    const char* okCaption, const char* cancelCaption) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* okButton = CaptionButton(dialog, "OkBtn", okCaption);
  QPushButton* cancelButton = CaptionButton(dialog, "CancelBtn", cancelCaption, false);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  // The OK button does not close the dialog by itself: the handler must call accept, which lets it
  // keep the dialog open on bad input, as TSetPaperSizeFrm does. With the dialog as context, the
  // connection ends when the dialog is destroyed.
  QObject::connect(okButton, &QPushButton::clicked, dialog, std::move(ok));
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
  return okButton;
}

bool EditReportElementProperties(QWidget* parent, ReportElementProperties& values) {
  TSetReportFontFrm dialog(values, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

}  // namespace vyr
