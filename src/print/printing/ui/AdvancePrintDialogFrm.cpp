/*
 * Builds a print dialog with one tab for each print class, where a class has a name and two sides,
 * A for the first page and B for the following ones. Classes holds the values in Big5 and the
 * widgets hold what the user sees: ShowPrintClasses copies the first into the second,
 * ReadPrintClassesFromDialog copies them back. Edits stay in the widgets until the user saves or
 * prints, and both of these write all classes to the system INI file. The printer comes first on
 * each side, because its paper sizes and trays fill the other lists.
 */
#include "print/printing/ui/AdvancePrintDialogFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "common/MessageBox.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

std::string Big5Of(const QString& text) { return Utf8ToBig5(text.toStdString()); }

// Puts the class number and the side letter in the middle: "Printer", 1, 'A' and "CBox" give
// "Printer1ACBox".
QString ControlName(const char* base, int k, char side, const char* suffix) {
  return QString::fromLatin1(base) + QString::number(k) + QChar::fromLatin1(side) +
         QString::fromLatin1(suffix);
}

}  // namespace

TAdvancePrintDialogFrm::TAdvancePrintDialogFrm(QWidget* parent, int pageCount, int currentPage,
                                               bool currentAllowed)
    : TPrintDlgForm(parent, pageCount, currentPage, currentAllowed, false) {
  setObjectName(QStringLiteral("AdvancePrintDialogFrm"));
  // The base dialog's single printer choice is hidden, as each side names its own printer.
  PrinterBox->hide();
  // Each side pauses by its own "每頁暫停".
  OfferPause(false);
  PrinterPageControl = new QTabWidget(this);
  PrinterPageControl->setObjectName(QStringLiteral("PrinterPageControl"));
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  for (int i = 0; i < kPrintClassCount; ++i) {
    // The arrays count from 0 and the control names from 1.
    const int k = i + 1;
    auto* tab = new QWidget(PrinterPageControl);
    tab->setObjectName(QStringLiteral("TabSheet%1").arg(k));
    auto* grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("類別名稱"), tab), 0, 0);
    nameEdits_[i] = new QLineEdit(tab);
    nameEdits_[i]->setObjectName(QStringLiteral("KindName%1Edit").arg(k));
    grid->addWidget(nameEdits_[i], 0, 1, 1, 3);
    // Only the tab's caption follows the edit here; the name enters Classes when the dialog is
    // read.
    connect(nameEdits_[i], &QLineEdit::editingFinished, this, [this, i] {
      const QString name = nameEdits_[i]->text().trimmed();
      PrinterPageControl->setTabText(
          i, name.isEmpty() ? QStringLiteral("未定義") : QtDataCaption(Big5FromQt(name)));
    });
    for (int s = 0; s < 2; ++s) {
      const char side = s == 0 ? 'A' : 'B';
      SideControls& c = sides_[i][s];
      // Row 0 holds the class name, side A takes rows 1 to 4 and side B rows 5 to 8.
      const int row = 1 + s * 4;
      grid->addWidget(new QLabel(s == 0 ? QStringLiteral("首頁印表機") : QStringLiteral("次頁印表機"), tab),
                      row, 0);
      c.Printer = new QComboBox(tab);
      c.Printer->setObjectName(ControlName("Printer", k, side, "CBox"));
      c.Printer->addItems(printers);
      // Filling a combo box selects its first entry, which would look like a choice the user never
      // made.
      c.Printer->setCurrentIndex(-1);
      grid->addWidget(c.Printer, row, 1, 1, 3);
      grid->addWidget(new QLabel(QStringLiteral("紙張來源"), tab), row + 1, 0);
      c.PaperSrc = new QComboBox(tab);
      c.PaperSrc->setObjectName(ControlName("PaperSrc", k, side, "CBox"));
      // Editable, so that a tray missing from the printer's list can be typed by name.
      c.PaperSrc->setEditable(true);
      grid->addWidget(c.PaperSrc, row + 1, 1);
      grid->addWidget(new QLabel(QStringLiteral("紙張大小"), tab), row + 1, 2);
      c.PaperSize = new QComboBox(tab);
      c.PaperSize->setObjectName(ControlName("PaperSize", k, side, "CBox"));
      grid->addWidget(c.PaperSize, row + 1, 3);
      grid->addWidget(new QLabel(QStringLiteral("水平調整 (mm)"), tab), row + 2, 0);
      c.HAdj = new QLineEdit(tab);
      c.HAdj->setObjectName(ControlName("PrintHAdj", k, side, "Edit"));
      grid->addWidget(c.HAdj, row + 2, 1);
      grid->addWidget(new QLabel(QStringLiteral("垂直調整 (mm)"), tab), row + 2, 2);
      c.VAdj = new QLineEdit(tab);
      c.VAdj->setObjectName(ControlName("PrintVAdj", k, side, "Edit"));
      grid->addWidget(c.VAdj, row + 2, 3);
      grid->addWidget(new QLabel(QStringLiteral("每頁暫停"), tab), row + 3, 0);
      c.WinWait = new QComboBox(tab);
      c.WinWait->setObjectName(ControlName("WinWait", k, side, "CBox"));
      // The order matters: index 0 is read back as a pause after each page, and index 1 is set for
      // none.
      c.WinWait->addItems({QStringLiteral("是"), QStringLiteral("否")});
      grid->addWidget(c.WinWait, row + 3, 1);
      // Radio buttons exclude each other within one parent, so each side needs a widget of its
      // own; placed directly on the tab, all four would form a single group.
      auto* orientation = new QWidget(tab);
      auto* radios = new QHBoxLayout(orientation);
      radios->setContentsMargins(0, 0, 0, 0);
      c.Portrait = new QRadioButton(QStringLiteral("直印"), orientation);
      c.Portrait->setObjectName(ControlName("Portrait", k, side, "RBtn"));
      c.Landscape = new QRadioButton(QStringLiteral("橫印"), orientation);
      c.Landscape->setObjectName(ControlName("Landscape", k, side, "RBtn"));
      radios->addWidget(c.Portrait);
      radios->addWidget(c.Landscape);
      grid->addWidget(orientation, row + 3, 2);
      c.Detail = NamedButton(ControlName("PrinterDetail", k, side, "Btn").toLatin1().constData(),
                             QStringLiteral("內容"), tab);
      grid->addWidget(c.Detail, row, 4);
      connect(c.Detail, &QPushButton::clicked, this, [this, i, s] { PrinterDetailClick(sides_[i][s]); });
      auto* clear = new QToolButton(tab);
      clear->setObjectName(ControlName("Clear", k, side, "SBtn"));
      clear->setText(QStringLiteral("清除"));
      clear->setToolTip(s == 0 ? QStringLiteral("清除本組設定") : QStringLiteral("清除次頁印表機設定"));
      grid->addWidget(clear, row + 3, 3);
      // The activated signal comes only from the user's choice, so code that sets the printer
      // itself must call FillPaperSizes too.
      connect(c.Printer, &QComboBox::activated, this, [this, i, s] { FillPaperSizes(sides_[i][s]); });
      // Side A's button clears the whole class, side B's only its own side.
      connect(clear, &QToolButton::clicked, this, [this, i, s] { ClearSide(i, s == 0); });
    }
    PrinterPageControl->addTab(tab, QStringLiteral("未定義"));
  }
  Layout->insertWidget(0, PrinterPageControl);
  auto* save = NamedButton("SaveBitBtn", QStringLiteral("儲存設定(&S)"), this);
  Layout->insertWidget(1, save);
  connect(save, &QPushButton::clicked, this, [this] { SavePrintClasses(); });

  // Loaded last, since showing the classes writes into the controls created above.
  Classes = LoadPrintClasses(IniFile(SystemINIPath()));
  ShowPrintClasses();
}

// Tabs are added in the order of Classes, so the tab's index is also the class's index.
int TAdvancePrintDialogFrm::ChosenClass() const { return PrinterPageControl->currentIndex(); }

void TAdvancePrintDialogFrm::FillPaperSizes(SideControls& side) {
  // Remembered because clearing the list loses it. The size stays chosen if the new printer has
  // one of the same name; otherwise findText gives -1 and nothing is chosen.
  const QString chosen = side.PaperSize->currentText();
  side.PaperSize->clear();
  // Every size the printer reports, however many.
  for (const QPageSize& size : QPrinterInfo::printerInfo(side.Printer->currentText()).supportedPageSizes())
    side.PaperSize->addItem(size.name());
  side.PaperSize->setCurrentIndex(side.PaperSize->findText(chosen));
  // The printer's trays to choose from; a tray typed by name stays.
  const QString typed = side.PaperSrc->currentText();
  side.PaperSrc->clear();
  for (const std::string& tray : QueueTrays("lpoptions", Big5Of(side.Printer->currentText())))
    side.PaperSrc->addItem(QtFromBig5(tray));
  side.PaperSrc->setEditText(typed);
}

void TAdvancePrintDialogFrm::ShowPrintClasses() {
  for (int i = 0; i < kPrintClassCount; ++i) {
    const PrintClass& c = Classes[i];
    nameEdits_[i]->setText(QtFromBig5(c.Name));
    PrinterPageControl->setTabText(i, c.Name.empty() ? QStringLiteral("未定義") : QtDataCaption(c.Name));
    for (int s = 0; s < 2; ++s) {
      const PrintClassSide& values = s == 0 ? c.A : c.B;
      SideControls& side = sides_[i][s];
      side.Printer->setCurrentIndex(side.Printer->findText(QtFromBig5(values.Printer)));
      // Has to run between setting the printer and choosing the paper size, as the saved size can
      // be found only in that printer's list.
      FillPaperSizes(side);
      side.PaperSize->setCurrentIndex(side.PaperSize->findText(QtFromBig5(values.PaperSize)));
      side.PaperSrc->setEditText(QtFromBig5(values.PaperSource));
      // Zero is shown as an empty field, which reads back as 0.
      side.HAdj->setText(values.HAdjustMM ? QString::number(values.HAdjustMM) : QString());
      side.VAdj->setText(values.VAdjustMM ? QString::number(values.VAdjustMM) : QString());
      side.WinWait->setCurrentIndex(values.Pause ? 0 : 1);
      (values.Portrait ? side.Portrait : side.Landscape)->setChecked(true);
    }
  }
}

void TAdvancePrintDialogFrm::ReadPrintClassesFromDialog() {
  for (int i = 0; i < kPrintClassCount; ++i) {
    PrintClass& c = Classes[i];
    c.Name = Trim(Big5Of(nameEdits_[i]->text()));
    for (int s = 0; s < 2; ++s) {
      PrintClassSide& values = s == 0 ? c.A : c.B;
      const SideControls& side = sides_[i][s];
      // No chosen printer, index -1, is kept as an empty name.
      values.Printer =
          side.Printer->currentIndex() >= 0 ? Big5Of(side.Printer->currentText()) : std::string();
      values.PaperSize = Big5Of(side.PaperSize->currentText());
      values.PaperSource = Trim(Big5Of(side.PaperSrc->currentText()));
      // An empty field or text that is not a whole number gives 0, so "2.5" counts as no
      // adjustment.
      values.HAdjustMM = side.HAdj->text().trimmed().toInt();
      values.VAdjustMM = side.VAdj->text().trimmed().toInt();
      values.Pause = side.WinWait->currentIndex() == 0;
      // Portrait is the default: only a checked landscape button turns it off.
      values.Portrait = !side.Landscape->isChecked();
    }
  }
}

void TAdvancePrintDialogFrm::SavePrintClasses() {
  ReadPrintClassesFromDialog();
  IniFile ini(SystemINIPath());
  // The namespace must be written out, because inside the class the plain name means this method,
  // which takes no arguments.
  vyr::SavePrintClasses(ini, Classes);
  ini.Save();
}

void TAdvancePrintDialogFrm::ClearSide(int index, bool sideA) {
  SideControls& first = sides_[index][sideA ? 0 : 1];
  // The question is asked only while the side's tray list has entries; otherwise the side is
  // cleared at once.
  if (first.PaperSrc->count() > 0 &&
      ShowMessageBox("確定要清除此列表機的設定嗎 ?"_b5, mtConfirmation, mbYes | mbNo, 0) != mrYes)
    return;
  // Starting from A the loop covers both sides, starting from B only the second.
  for (int s = sideA ? 0 : 1; s < 2; ++s) {
    SideControls& side = sides_[index][s];
    side.PaperSrc->clear();
    side.PaperSize->clear();
    side.Printer->setCurrentIndex(-1);
    side.HAdj->clear();
    side.VAdj->clear();
    // Index 1 is the "否" entry, so a cleared side does not pause.
    side.WinWait->setCurrentIndex(1);
    side.Portrait->setChecked(true);
  }
  // The name belongs to the class as a whole, so it goes only when both sides are cleared. Classes
  // and the INI file keep the old values until the next save or print.
  if (sideA) {
    nameEdits_[index]->clear();
    PrinterPageControl->setTabText(index, QStringLiteral("未定義"));
  }
}

// Works on a temporary QPrinter that starts from the side's printer, paper and orientation, so
// cancelling leaves the side's controls untouched.
void TAdvancePrintDialogFrm::PrinterDetailClick(SideControls& side) {
  QPrinter printer;
  if (side.Printer->currentIndex() >= 0) printer.setPrinterName(side.Printer->currentText());
  for (const QPageSize& size : QPrinterInfo(printer).supportedPageSizes())
    if (size.name() == side.PaperSize->currentText()) printer.setPageSize(size);
  printer.setPageOrientation(side.Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintDialog setup(&printer, this);
  setup.setObjectName(QStringLiteral("PrinterSetupDialog"));
  if (setup.exec() != QDialog::Accepted) return;
  // The printer chosen there, its paper and orientation become the side's.
  side.Printer->setCurrentIndex(side.Printer->findText(printer.printerName()));
  // Setting the index in code does not send activated, so the lists are refilled here before the
  // size is looked up.
  FillPaperSizes(side);
  const int size = side.PaperSize->findText(printer.pageLayout().pageSize().name());
  // A size the list does not name falls back to the first entry, and an empty list to no choice.
  side.PaperSize->setCurrentIndex(size >= 0 ? size : (side.PaperSize->count() > 0 ? 0 : -1));
  (printer.pageLayout().orientation() == QPageLayout::Landscape ? side.Landscape : side.Portrait)
      ->setChecked(true);
}

// Only the class on the open tab is checked, but all classes are saved. A failed check leaves the
// INI file unwritten, although Classes already holds the dialog's values.
bool TAdvancePrintDialogFrm::ReadyToPrint() {
  ReadPrintClassesFromDialog();
  if (!CheckPrintClass(Classes[ChosenClass()])) return false;
  SavePrintClasses();
  return true;
}

}  // namespace vyr
