/*
 * Runs the dialog in which the user settles a printer-font job. InstallPrinterFontDialogs
 * registers a hook that builds the dialog, has SetLayoutMode load the stored settings and hide
 * what the mode does not need, and then runs it modally. Printing passes the raw entries through
 * ConfirmPrinterFontChoice into Choice, which the hook copies out only when the dialog was
 * accepted. The page count given to SetLayoutMode bounds the page numbers, supplies the default
 * last page and goes into the confirmation, so that call has to come before the dialog is shown. A
 * second hook keeps one connection window for the whole program.
 */
#include "print/dialogs/ui/SetFontPrtForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WaitMessageForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "print/printing/ui/PrintDlgForm.h"
#include "shell/settings/SettingsAccess.h"

namespace vyr {

using namespace literals;

// Lays out the controls and connects them; the stored model, port and speed appear only once
// SetLayoutMode runs. The widgets belong to their Qt parents, so the public pointers are valid
// only as long as the dialog.
TSetFontPrtForm::TSetFontPrtForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetFontPrtForm"));
  setWindowTitle(Caption("設定實體字列表機參數"));
  auto* layout = new QVBoxLayout(this);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("MainPanel"));
  auto* grid = new QGridLayout(main);
  PrtModelCBox = new QComboBox(main);
  PrtModelCBox->setObjectName(QStringLiteral("PrtModelCBox"));
  // The order of these names is the stored value: the index chosen goes into "PrinterModel" and is
  // read back as an index, so reordering them would change the meaning of settings already saved.
  for (const char* model : {"普美印表機", "富士通 DL 系列印表機", "EPSON 系列印表機"})
    PrtModelCBox->addItem(Caption(model));
  OutPortCBox = new QComboBox(main);
  OutPortCBox->setObjectName(QStringLiteral("OutPortCBox"));
  for (const char* port : kPrinterFontPorts) OutPortCBox->addItem(QString::fromLatin1(port));
  BaudRateCBox = new QComboBox(main);
  BaudRateCBox->setObjectName(QStringLiteral("BaudRateCBox"));
  // The entries must keep the order of kPrinterFontBaudRates, because a chosen index is turned
  // back into a speed through the same array.
  for (int rate : kPrinterFontBaudRates) BaudRateCBox->addItem(QString::number(rate));
  BaudRateLabel = new QLabel(Caption("輸出速率"), main);
  grid->addWidget(new QLabel(Caption("印表機"), main), 0, 0);
  grid->addWidget(PrtModelCBox, 0, 1, 1, 3);
  grid->addWidget(new QLabel(Caption("輸出埠"), main), 1, 0);
  grid->addWidget(OutPortCBox, 1, 1);
  grid->addWidget(BaudRateLabel, 1, 2);
  grid->addWidget(BaudRateCBox, 1, 3);
  CopyNoPanel = new QWidget(main);
  CopyNoPanel->setObjectName(QStringLiteral("CopyNoPanel"));
  auto* copies = new QHBoxLayout(CopyNoPanel);
  copies->setContentsMargins(0, 0, 0, 0);
  CopyUpDown = NumberUpDown(CopyNoPanel, "CopyUpDown", "CopyNoEdit", 99);
  // This is the edit inside the spin box, which owns it. Entries reads its text as typed rather
  // than the spin box's number.
  CopyNoEdit = CopyUpDown->findChild<QLineEdit*>();
  copies->addWidget(new QLabel(Caption("列印份數"), CopyNoPanel));
  copies->addWidget(CopyUpDown);
  grid->addWidget(CopyNoPanel, 2, 0, 1, 4);
  layout->addWidget(main);

  PrtParamPanel = new QWidget(this);
  PrtParamPanel->setObjectName(QStringLiteral("PrtParamPanel"));
  auto* param = new QVBoxLayout(PrtParamPanel);
  RangePanel = new QWidget(PrtParamPanel);
  RangePanel->setObjectName(QStringLiteral("PrtRangeRGroup"));
  auto* range = new QHBoxLayout(RangePanel);
  range->addWidget(new QLabel(Caption(" 列印範圍 "), RangePanel));
  AllRBtn = new QRadioButton(Caption("全部"), RangePanel);
  AllRBtn->setObjectName(QStringLiteral("AllRBtn"));
  PagesRBtn = new QRadioButton(Caption("頁數"), RangePanel);
  PagesRBtn->setObjectName(QStringLiteral("PagesRBtn"));
  // Checked before the toggled handler below is connected, so the page panel has to be hidden
  // separately further down. The two radio buttons exclude each other because they share
  // RangePanel as their parent.
  AllRBtn->setChecked(true);
  range->addWidget(AllRBtn);
  range->addWidget(PagesRBtn);
  param->addWidget(RangePanel);
  PageRangePanel = new QWidget(PrtParamPanel);
  PageRangePanel->setObjectName(QStringLiteral("PageRangePanel"));
  auto* pages = new QHBoxLayout(PageRangePanel);
  FromPageUpDown = NumberUpDown(PageRangePanel, "FromPageUpDown", "FromPageEdit", 99);
  FromPageEdit = FromPageUpDown->findChild<QLineEdit*>();
  ToPageUpDown = NumberUpDown(PageRangePanel, "ToPageUpDown", "ToPageEdit", 99);
  ToPageEdit = ToPageUpDown->findChild<QLineEdit*>();
  pages->addWidget(new QLabel(Caption("從"), PageRangePanel));
  pages->addWidget(FromPageUpDown);
  pages->addWidget(new QLabel(Caption("至"), PageRangePanel));
  pages->addWidget(ToPageUpDown);
  pages->addWidget(new QLabel(Caption("頁"), PageRangePanel));
  PageRangePanel->hide();
  param->addWidget(PageRangePanel);
  PrtWaitCBox = new QCheckBox(Caption("換頁時是否要暫停列印"), PrtParamPanel);
  PrtWaitCBox->setObjectName(QStringLiteral("PrtWaitCBox"));
  param->addWidget(PrtWaitCBox);
  layout->addWidget(PrtParamPanel);

  auto* buttons = new QHBoxLayout;
  QPushButton* print = CaptionButton(this, "PrintBtn", "列 印(&O)");
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addWidget(print);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(print, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(OutPortCBox, &QComboBox::currentIndexChanged, this, [this] { OutPortCBoxChange(); });
  // The model and the speed are the program's settings from the moment they
  // are chosen, whether the job then prints or not.
  connect(PrtModelCBox, &QComboBox::activated, this,
          [](int index) { SetSettingNumberOf("PrinterModel", index); });
  // The activated signal comes only from a choice by the user, so SetLayoutMode can select the
  // stored entries without writing them back. An index outside 0 to 3 stores the fourth speed.
  connect(BaudRateCBox, &QComboBox::activated, this, [](int index) {
    SetSettingNumberOf("ComBaudRate", kPrinterFontBaudRates[index >= 0 && index < 4 ? index : 3]);
  });
  // Choosing the page range starts it at the whole job again: with 12 pages it shows 1 to 12,
  // whatever was entered before. Going back to all pages only hides the panel.
  connect(PagesRBtn, &QRadioButton::toggled, this, [this](bool on) {
    PageRangePanel->setVisible(on);
    if (!on) return;
    FromPageUpDown->setValue(1);
    ToPageUpDown->setValue(pageCount_);
  });
  PrepareForm(this, true);
}

// Can be called again on the same dialog, since visibility is worked out afresh from the mode.
// Mode 1 leaves the pause box as the only visible job option, and mode 2 hides that as well. A
// page count of 0 or less counts as 1, which keeps the spin box ranges from being reversed.
void TSetFontPrtForm::SetLayoutMode(int mode, int pageCount) {
  pageCount_ = std::max(pageCount, 1);
  const bool oneForm = mode != 1 && mode != 2;
  CopyNoPanel->setVisible(oneForm);
  RangePanel->setVisible(oneForm);
  // The range panel depends on the radio button too; showing it for the mode alone would offer
  // page numbers while all pages are selected.
  PageRangePanel->setVisible(oneForm && PagesRBtn->isChecked());
  PrtParamPanel->setVisible(mode != 2);
  if (oneForm) {
    FromPageUpDown->setRange(1, pageCount_);
    ToPageUpDown->setRange(1, pageCount_);
  }
  PrtWaitCBox->setChecked(SettingSwitchOf("ToWait"));
  const int model = static_cast<int>(SettingNumberOf("PrinterModel"));
  // A stored model outside the three entries selects the first one, where an invalid index would
  // leave the box without a selection.
  PrtModelCBox->setCurrentIndex(model >= 0 && model <= 2 ? model : 0);
  OutPortCBox->setCurrentIndex(PrinterFontPortIndex(SettingTextOf("LocalPrinterPort")));
  // Called directly because currentIndexChanged stays silent when the stored port is the one
  // already selected, and the speed controls would then keep their old visibility.
  OutPortCBoxChange();
  BaudRateCBox->setCurrentIndex(PrinterFontBaudIndex(static_cast<int>(SettingNumberOf("ComBaudRate"))));
}

void TSetFontPrtForm::OutPortCBoxChange() {
  const bool serial = PortHasSpeed(OutPortCBox->currentIndex());
  BaudRateCBox->setVisible(serial);
  BaudRateLabel->setVisible(serial);
}

// Collects the controls as they stand, including those hidden by the layout mode. Copies and page
// numbers stay text here; ConfirmPrinterFontChoice receives them along with the page count.
PrinterFontEntries TSetFontPrtForm::Entries() const {
  PrinterFontEntries entries;
  entries.Copies = CopyNoEdit->text().toStdString();
  entries.Model = PrtModelCBox->currentIndex();
  entries.PortIndex = OutPortCBox->currentIndex();
  entries.BaudIndex = BaudRateCBox->currentIndex();
  entries.Pause = PrtWaitCBox->isChecked();
  entries.PageRange = PagesRBtn->isChecked();
  entries.FromPage = FromPageEdit->text().toStdString();
  entries.ToPage = ToPageEdit->text().toStdString();
  return entries;
}

// Choice has to be filled before accept, since accept ends exec and the caller then reads it.
void TSetFontPrtForm::PrintBtnClick() {
  Choice = ConfirmPrinterFontChoice(Entries(), pageCount_);
  accept();
}

// Return and Enter print at once and are not passed on, so QDialog does not also press its default
// button. Other keys go to QDialog, where Escape cancels.
void TSetFontPrtForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    PrintBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1041);
    return;
  }
  QDialog::keyPressEvent(event);
}

namespace {

// Holds the one connection window between calls of the hook; the pointer is empty while no window
// exists.
std::unique_ptr<TPrtMsgForm>& ConnectionWindow() {
  static std::unique_ptr<TPrtMsgForm> window;
  return window;
}

}  // namespace

void InstallPrinterFontDialogs() {
  InstallHook(&PrintingHooks::ChoosePrinterFonts,
              [](const std::string& caption, int layoutMode, int pageCount, PrinterFontChoice& choice) {
                TSetFontPrtForm dialog(QApplication::activeWindow());
                dialog.setWindowTitle(QtFromBig5(caption));
                dialog.SetLayoutMode(layoutMode, pageCount);
                // On cancel the caller's choice stays untouched, and false tells it that nothing
                // was chosen.
                if (dialog.exec() != QDialog::Accepted) return false;
                choice = dialog.Choice;
                return true;
              });
  InstallHook(&PrintingHooks::ShowConnectionWindow, [](bool show) {
    // Repeated calls to show reuse the same window, and hiding destroys it, so the next show
    // builds a new one. Hiding when there is none does nothing.
    std::unique_ptr<TPrtMsgForm>& window = ConnectionWindow();
    if (!show) {
      window.reset();
      return;
    }
    if (!window) window = std::make_unique<TPrtMsgForm>();
    window->ShowWaiting();
  });
}

}  // namespace vyr
