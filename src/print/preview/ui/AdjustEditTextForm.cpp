/*
 * Puts a text with its underline, font and colour into edit fields and collects them again on OK.
 * Values is the shared state: loading copies the caller's values there, the font dialog changes
 * the font in it straight away, and OK writes the rest and then accepts. What has no field of its
 * own thus passes through unchanged. Texts are Big5 in Values and are converted for the widgets
 * and back.
 */
#include "print/preview/ui/AdjustEditTextForm.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include <cmath>
#include <iterator>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

namespace {

struct BasicColour {
  const char* Name;
  int Color;  // blue, green, red from the high byte down
};

constexpr BasicColour kBasicColours[] = {
    {"黑色", 0x000000},   {"褐紅色", 0x000080}, {"綠色", 0x008000},   {"橄欖色", 0x008080},
    {"深藍色", 0x800000}, {"紫色", 0x800080},   {"藍綠色", 0x808000}, {"灰色", 0x808080},
    {"銀色", 0xC0C0C0},   {"紅色", 0x0000FF},   {"萊姆色", 0x00FF00}, {"黃色", 0x00FFFF},
    {"藍色", 0xFF0000},   {"紫紅色", 0xFF00FF}, {"淺藍色", 0xFFFF00}, {"白色", 0xFFFFFF}};

// QColor takes red first, while red is the lowest byte here: 0x000080 becomes red 128, green 0,
// blue 0.
QColor ShownColour(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The colour number goes along as item data. Loading finds the entry by it and OK reads it back,
// so the names serve for display only.
void AddColourEntry(QComboBox* box, const QString& name, int color) {
  QPixmap swatch(12, 12);
  swatch.fill(ShownColour(color));
  box->addItem(QIcon(swatch), name, color);
}

}  // namespace

TAdjustEditTextForm::TAdjustEditTextForm(QWidget* parent, const QString& caption) : QDialog(parent) {
  setObjectName(QStringLiteral("AdjustEditTextForm"));
  setWindowTitle(caption);
  auto* grid = new QGridLayout(this);
  auto* title = new QLabel(caption, this);
  grid->addWidget(title, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("列印字串"), this), 1, 0);
  StrEdit = new QPlainTextEdit(this);
  StrEdit->setObjectName(QStringLiteral("StrEdit"));
  grid->addWidget(StrEdit, 2, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("底線字串"), this), 3, 0);
  UnderLineEdit = new QLineEdit(this);
  UnderLineEdit->setObjectName(QStringLiteral("UnderLineEdit"));
  grid->addWidget(UnderLineEdit, 3, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("底線字元"), this), 4, 0);
  UnderCharEdit = new QLineEdit(this);
  UnderCharEdit->setObjectName(QStringLiteral("UnderCharEdit"));
  // One single-byte character: a Chinese one would repeat half of itself.
  UnderCharEdit->setMaxLength(1);
  UnderCharEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]?")), UnderCharEdit));
  grid->addWidget(UnderCharEdit, 4, 1);
  auto* font = new QToolButton(this);
  font->setObjectName(QStringLiteral("SetFontSBtn"));
  font->setText(QStringLiteral("設定字型"));
  font->setToolTip(QStringLiteral("設定字型"));
  grid->addWidget(font, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("色彩"), this), 5, 0);
  FontColorCBox = new QComboBox(this);
  FontColorCBox->setObjectName(QStringLiteral("FontColorCBox"));
  // The basic colours come first, and their number marks where an extra entry stands, so other
  // fixed entries in this box would upset LoadDialogValues.
  for (const BasicColour& colour : kBasicColours)
    AddColourEntry(FontColorCBox, QString::fromUtf8(colour.Name), colour.Color);
  grid->addWidget(FontColorCBox, 5, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  auto* ok = NamedButton("OkBtn", QStringLiteral("確 定(&O)"), this);
  auto* cancel = NamedButton("CancelBtn", QStringLiteral("取 消(&X)"), this);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 6, 0, 1, 3);
  // OK goes through OkBtnClick, not straight to accept, so that an empty text keeps the dialog
  // open.
  connect(ok, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(font, &QToolButton::clicked, this, [this] { SetFontSBtnClick(); });
  PrepareForm(this);
}

void TAdjustEditTextForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1044);
    return;
  }
  // Other keys must reach QDialog, which closes on Escape and presses the default button on Enter.
  QDialog::keyPressEvent(event);
}

void TAdjustEditTextForm::LoadDialogValues(const TextDialogValues& values) {
  // The copy keeps the font's face and style, which no widget here holds, for the font dialog and
  // for OK.
  Values = values;
  std::string text;
  // The break goes before each line but the first, so the lines A and B show as two lines with no
  // empty one after them.
  for (std::size_t i = 0; i < values.Lines.size(); ++i) text += (i ? "\n" : "") + values.Lines[i];
  StrEdit->setPlainText(QtFromBig5(text));
  StrEdit->selectAll();
  UnderLineEdit->setText(QtFromBig5(values.UnderlineText));
  UnderCharEdit->setText(QtFromBig5(values.UnderlineChar));
  // A text in a colour outside the basic ones keeps it as an entry of its own.
  int index = FontColorCBox->findData(values.Font.Color);
  if (index < 0) {
    // With more than the sixteen basic entries, the last one is the extra colour of an earlier
    // load. Removing it first keeps the box to one such entry at most.
    if (FontColorCBox->count() > static_cast<int>(std::size(kBasicColours)))
      FontColorCBox->removeItem(FontColorCBox->count() - 1);
    AddColourEntry(FontColorCBox, QStringLiteral("自訂"), values.Font.Color);
    index = FontColorCBox->count() - 1;
  }
  FontColorCBox->setCurrentIndex(index);
}

void TAdjustEditTextForm::SetFontSBtnClick() {
  bool chosen = false;
  const QFont current = ReportQFont(Values.Font, 1, 96);
  const QFont font = QFontDialog::getFont(&chosen, current, this);
  // Cancelling the font dialog leaves Values.Font as it was.
  if (!chosen) return;
  Values.Font.Name = Utf8ToBig5(font.family().toStdString());
  // The size is rounded to whole points, 10.5 becoming 11. The colour is not taken here but from
  // the colour box on OK.
  Values.Font.Size = std::lround(font.pointSizeF());
  Values.Font.Bold = font.bold();
  Values.Font.Italic = font.italic();
  Values.Font.Underline = font.underline();
  Values.Font.StrikeOut = font.strikeOut();
}

void TAdjustEditTextForm::OkBtnClick() {
  const std::string text = Utf8ToBig5(StrEdit->toPlainText().toStdString());
  // Line breaks alone do not count as text. This method has not yet changed Values when it gives
  // up here, so the user can go on editing.
  if (TrimRight(text).find_first_not_of("\r\n") == std::string::npos) {
    ShowMessageBox("請先輸入字串資料！"_b5, mtWarning, mbOK, 0);
    return;
  }
  Values.Lines.clear();
  std::string line;
  // The Big5 bytes can be split one by one, because the second byte of a Big5 character is never a
  // control code and so cannot pass for a line break.
  for (char c : text) {
    if (c == '\n') {
      Values.Lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // The last line has no break after it and is added here, even when empty: an A followed by a
  // break gives two lines, A and an empty one.
  Values.Lines.push_back(line);
  Values.UnderlineChar = TrimRight(Utf8ToBig5(UnderCharEdit->text().toStdString()));
  Values.UnderlineText = Utf8ToBig5(UnderLineEdit->text().toStdString());
  Values.Font.Color = FontColorCBox->currentData().toInt();
  // Accepting comes last, so whoever reads Values after OK finds it complete.
  accept();
}

}  // namespace vyr
