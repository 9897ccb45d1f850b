/*
 * Asks for font, paper and orientation, then takes the rows of a shown data set to the report
 * preview. PrintHubTable runs the dialog, measures the columns on the shown rows, and opens the
 * table a second time with the same filter to build, prepare and preview the report. The dialog
 * keeps the font in choice_, while paper and orientation live in the radio buttons until Choice()
 * joins them.
 */
#include "dbadmin/ui/DBaseReportFrm.h"

#include <QApplication>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/Table.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TDBasePrintSelFontFrm::TDBasePrintSelFontFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("DBasePrintSelFontFrm");
  setWindowTitle(Caption("選擇資料庫列印的字型"));
  auto* layout = new QVBoxLayout(this);
  auto* fontRow = new QHBoxLayout;
  FontLabel = new QLabel(Caption("列印資料庫"), this);
  FontLabel->setObjectName("FontLabel");
  SetFontSBtn = new QToolButton(this);
  SetFontSBtn->setObjectName("SetFontSBtn");
  SetFontSBtn->setText(Caption("字型"));
  SetFontSBtn->setToolTip(Caption("選擇字型及其大小"));
  fontRow->addWidget(FontLabel, 1);
  fontRow->addWidget(SetFontSBtn);
  layout->addLayout(fontRow);
  auto* paper = new QGroupBox(Caption(" 紙張大小 "), this);
  paper->setObjectName("PaperSizeRGroup");
  auto* paperLayout = new QHBoxLayout(paper);
  // Each set of radio buttons has its own group box as parent, so choosing a paper does not clear
  // the orientation.
  PaperA4 = new QRadioButton(QStringLiteral("A4"), paper);
  PaperA3 = new QRadioButton(QStringLiteral("A3"), paper);
  PaperB4 = new QRadioButton(QStringLiteral("B4"), paper);
  for (QRadioButton* button : {PaperA4, PaperA3, PaperB4}) paperLayout->addWidget(button);
  PaperA4->setChecked(true);
  layout->addWidget(paper);
  auto* direction = new QGroupBox(Caption(" 列印方式 "), this);
  direction->setObjectName("PrinterDirRGroup");
  auto* directionLayout = new QHBoxLayout(direction);
  Portrait = new QRadioButton(Caption("直印"), direction);
  Landscape = new QRadioButton(Caption("橫印"), direction);
  directionLayout->addWidget(Portrait);
  directionLayout->addWidget(Landscape);
  Portrait->setChecked(true);
  layout->addWidget(direction);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = CaptionButton(this, "Button1", "確 定(&O)");
  Button2 = CaptionButton(this, "Button2", "取 消(&X)", false);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(SetFontSBtn, &QToolButton::clicked, this, &TDBasePrintSelFontFrm::SetFontSBtnClick);
  PrepareForm(this);
  ShowFont();
}

// Sets the sample label in the font of choice_. The constructor calls it too, so the label starts
// out showing the default font.
void TDBasePrintSelFontFrm::ShowFont() {
  QFont font(QtFromBig5(choice_.Font.Name));
  font.setPointSizeF(choice_.Font.Size);
  font.setBold(choice_.Font.Bold);
  font.setItalic(choice_.Font.Italic);
  FontLabel->setFont(font);
}

void TDBasePrintSelFontFrm::SetFontSBtnClick() {
  QFont start(QtFromBig5("細明體"_b5));
  start.setPointSize(10);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, start, this);
  // Cancelling leaves choice_ and the sample as they were.
  if (!ok) return;
  choice_.Font.Name = Big5FromQt(chosen.family());
  choice_.Font.Size = chosen.pointSizeF();
  choice_.Font.Bold = chosen.bold();
  choice_.Font.Italic = chosen.italic();
  choice_.Font.Underline = chosen.underline();
  ShowFont();
}

PrintoutChoice TDBasePrintSelFontFrm::Choice() const {
  PrintoutChoice choice = choice_;
  // A4 is what remains when neither A3 nor B4 is checked.
  choice.Paper = PaperA3->isChecked() ? PaperKind::A3 : PaperB4->isChecked() ? PaperKind::B4 : PaperKind::A4;
  choice.Landscape = Landscape->isChecked();
  return choice;
}

void PrintHubTable(QWidget* parent, DataSet& shown, const std::vector<bool>& chosen,
                   const std::string& databaseName, const std::string& tableName) {
  TDBasePrintSelFontFrm font(parent);
  if (font.exec() != QDialog::Accepted) return;
  const PrintoutChoice choice = font.Choice();
  // The hourglass shows while the rows are measured and laid out.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Tells the catch block whether the wait cursor is still set. Override cursors stack, so
  // restoring twice could take away one set by a caller.
  bool waiting = true;
  const std::vector<PrintColumnMeasure> measures = MeasurePrintColumns(shown, chosen);
  try {
    // The printing table is an object of its own, so reading through it does not move the current
    // row of the shown one.
    Table rows(tableName, databaseName);
    rows.SetOpenMode(OpenMode::ReadOnly);
    // The filter text and its switch are both copied: a filter that is set but turned off in the
    // shown rows must stay off here.
    rows.SetFilter(shown.Filter(), shown.FilterParameters());
    rows.SetFiltered(shown.Filtered());
    rows.Open();
    QtTextMeasurer measurer;
    Report report = BuildTablePrintout(rows, chosen, measures, choice, measurer);
    DataSetRowSource source(rows);
    auto prepared = PrepareReport(report, &source, measurer);
    // The layout is finished, so the normal cursor returns before the preview opens. Clearing
    // waiting keeps an error in the preview from restoring the cursor a second time.
    QApplication::restoreOverrideCursor();
    waiting = false;
    // The preview runs inside the block, while rows and source still exist.
    PreviewReport(std::move(prepared), parent);
  } catch (const std::exception& error) {
    if (waiting) QApplication::restoreOverrideCursor();
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

}  // namespace vyr
