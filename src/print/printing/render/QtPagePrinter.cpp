/*
 * Carries out the steps of a print sequence on a QPrinter. RenderPage loads a page into page_ and
 * notes which offsets apply, RenderBackSide switches to the back of that same page, and Print
 * opens, advances or ends the job and draws what is loaded. A page must therefore be rendered
 * before the step that prints it, above all before StartJob, which takes orientation and paper
 * from page_. UseSide ends the running job, because a printer can be changed only between jobs. A
 * job that cannot start or a page that cannot be turned is thrown as a runtime_error with Big5
 * text.
 */
#include "print/printing/render/QtPagePrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/printing/PrintUnits.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/preview/render/PageDrawing.h"

namespace vyr {

using namespace literals;

PrinterMetrics ReadPrinterMetrics(const QPrinter& printer) {
  PrinterMetrics metrics;
  const int dpi = printer.resolution();
  // Without a usable resolution the default metrics go back, so no pixel rectangles are worked out
  // from it.
  if (dpi <= 0) return metrics;
  metrics.DpiX = metrics.DpiY = dpi;
  // Qt draws from the printable area's corner, as the device context of a
  // Windows printer does: its offset from the paper's corner is the
  // physical offset.
  const QPageLayout layout = printer.pageLayout();
  const QRect paint = layout.paintRectPixels(dpi), full = layout.fullRectPixels(dpi);
  // In full-page mode Qt draws from the paper's own corner, so the offsets keep their defaults.
  if (!printer.fullPage()) {
    metrics.OffsetX = paint.left() - full.left();
    metrics.OffsetY = paint.top() - full.top();
  }
  return metrics;
}

bool IsFaxPrinter(const QPrinter& printer) {
  return IsFaxPrinterName(Utf8ToBig5(printer.printerName().toStdString()));
}

// Only a reference to the printer is kept, and the destructor still uses it, so the printer must
// outlive this object.
QtPagePrinter::QtPagePrinter(QPrinter& printer, PageLoader load)
    : printer_(printer), load_(std::move(load)) {}

QtPagePrinter::~QtPagePrinter() {
  // Ending the painter finishes an open job; the file name can be set only while the printer is
  // not active.
  if (painter_.isActive()) painter_.end();
  // The chosen file stays the printer's target for the next print.
  if (!chosenPdfFile_.isEmpty() && printer_.printerState() != QPrinter::Active)
    printer_.setOutputFileName(chosenPdfFile_);
}

// Runs before each job begins, and does nothing for a print queue or for a PDF printer without a
// file name.
void QtPagePrinter::ChooseJobPdfFile() {
  if (printer_.outputFormat() != QPrinter::PdfFormat || printer_.outputFileName().isEmpty()) return;
  // Remembered once, since the printer's own file name is replaced for later jobs: numbering from
  // that would turn "form-2.pdf" into "form-2-3.pdf".
  if (chosenPdfFile_.isEmpty()) chosenPdfFile_ = printer_.outputFileName();
  // The list is filled only after a job has started, so an empty list means this is the first job
  // and keeps the chosen name.
  if (pdfFiles_.empty()) return;
  const QFileInfo chosen(chosenPdfFile_);
  const QString suffix = chosen.suffix().isEmpty() ? QString() : "." + chosen.suffix();
  // Only the last suffix is split off: "a.b.pdf" with number 2 becomes "a.b-2.pdf".
  const auto numbered = [&](std::size_t n) {
    return chosen.dir().filePath(chosen.completeBaseName() + "-" + QString::number(n) + suffix);
  };
  // The second job starts from 2. If "-2" and "-3" were kept and it took "-4", nextPdfNumber_ is
  // 5, so the third job starts from 5 and not from 3.
  std::size_t number = std::max(pdfFiles_.size() + 1, nextPdfNumber_);
  // An older file of a numbered name is asked about once in the print, as
  // the chosen file was: kept, the jobs take the next free numbers.
  if (QFileInfo::exists(numbered(number)) && overwriteNumbered_ == 0)
    overwriteNumbered_ =
        ShowMessageBox("PDF 檔 ["_b5 + Big5FromQt(QDir::toNativeSeparators(numbered(number))) +
                           "] 已存在，要覆蓋嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo, 0) == mrYes
            ? 1
            : -1;
  if (overwriteNumbered_ < 0)
    while (QFileInfo::exists(numbered(number))) ++number;
  nextPdfNumber_ = number + 1;
  printer_.setOutputFileName(numbered(number));
}

std::string PrintStartFailureText(const QPrinter& printer) {
  const std::string pdfWay = "請在列印對話盒的印表機欄選「列印到 PDF 檔案...」"_b5;
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    const QString file = printer.outputFileName();
    // Qt makes a printer without any installed queue a PDF printer, so a missing file name may
    // really mean a missing printer; the extra words appear only when none is installed.
    if (file.isEmpty())
      return (QPrinterInfo::availablePrinterNames().isEmpty() ? "這台電腦沒有印表機，"_b5 : std::string()) +
             "列印沒有指定印表機，也沒有指定 PDF 檔。\r\n"_b5 + pdfWay + "，把表單印到 PDF 檔。"_b5;
    return "無法寫入 PDF 檔 "_b5 + Big5FromQt(QDir::toNativeSeparators(file)) + "。\r\n"_b5 + pdfWay +
           "，另選可以寫入的資料夾或檔名。"_b5;
  }
  return "印表機 "_b5 + Big5FromQt(printer.printerName()) + " 無法開始列印。\r\n"_b5 +
         "請檢查印表機是否開啟、連線；或"_b5 + pdfWay + "，把表單印到 PDF 檔。"_b5;
}

void QtPagePrinter::RenderPage(int form, int page, PageOffsets offsets) {
  backSide_ = false;
  offsets_ = offsets;
  // Called before the page is loaded, so it runs whether or not the load succeeds.
  if (page == 1 && PageOneRendered) PageOneRendered(form);
  if (!load_ || !load_(form, page, page_)) {
    // Without this the texts and pictures of the page before would be drawn again. Size and
    // orientation are left as they stand, and the sheet comes out empty.
    page_.Texts.clear();
    page_.Pictures.clear();
  }
}

// Only the flag changes: page_ still holds the front's page, which the back is drawn from, until
// the next RenderPage resets the flag.
void QtPagePrinter::RenderBackSide() { backSide_ = true; }

// StartJob and NewPage leave the switch and draw the loaded page; EndJob and BlankSheet return
// before that.
void QtPagePrinter::Print(PrintStep step) {
  switch (step) {
    case PrintStep::EndJob:
      if (painter_.isActive()) painter_.end();
      return;
    case PrintStep::BlankSheet:
      // Turning the page without drawing leaves an empty sheet.
      if (painter_.isActive()) printer_.newPage();
      return;
    case PrintStep::StartJob: {
      // Layout and file name can be changed only between jobs, so a job still open is ended first.
      if (painter_.isActive()) painter_.end();
      printer_.setDocName(QStringLiteral("VYR Printing"));
      // The page's own orientation governs the job; a PDF takes the page's
      // own size as its paper.
      QPageLayout layout = printer_.pageLayout();
      layout.setOrientation(page_.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      if (printer_.outputFormat() == QPrinter::PdfFormat && page_.Width > 0 && page_.Height > 0) {
        // The paper is given upright and the layout's orientation turns it. A landscape page of
        // 1123 by 794 pixels gives paper of 794 by 1123, about 210 by 297 mm.
        const double width = page_.Landscape ? page_.Height : page_.Width;
        const double height = page_.Landscape ? page_.Width : page_.Height;
        layout.setPageSize(QPageSize(QSizeF(width * 25.4 / 96, height * 25.4 / 96), QPageSize::Millimeter));
        layout.setMargins({});
      }
      printer_.setPageLayout(layout);
      // Must come before begin, which opens the file under the name set here.
      ChooseJobPdfFile();
      if (!painter_.begin(&printer_)) throw std::runtime_error(PrintStartFailureText(printer_));
      // Noted only once the job has begun, so a file that could not be opened is neither listed
      // nor counted in the numbering.
      if (printer_.outputFormat() == QPrinter::PdfFormat)
        pdfFiles_.push_back(Big5FromQt(QDir::toNativeSeparators(printer_.outputFileName())));
      break;
    }
    case PrintStep::NewPage:
      // With no open job, as after EndJob or UseSide, this step throws; the next page then has to
      // come as StartJob.
      if (!painter_.isActive() || !printer_.newPage()) throw std::runtime_error(Utf8ToBig5("印表機無法換頁"));
      break;
  }
  Draw();
}

void QtPagePrinter::Draw() {
  // Read for each page, because UseSide may have switched to a printer with another resolution or
  // offset.
  const PrinterMetrics metrics = ReadPrinterMetrics(printer_);
  PageDrawOptions options;
  options.Printing = true;
  options.PrintBackground = PrintBackground;
  options.DropChinese = DropChinese;
  options.ChineseAsBlanks = ChineseAsBlanks;
  // These adjustments belong to the kind of output and come from the settings; those of a print
  // class's side go into the rectangle below. For other kinds the options keep their defaults.
  if (offsets_ == PageOffsets::Fax) {
    options.HAdjustMM = Global.Settings.Decimal("FaxHAdjust");
    options.VAdjustMM = Global.Settings.Decimal("FaxVAdjust");
  } else if (offsets_ == PageOffsets::WindowsPrinter) {
    options.HAdjustMM = Global.Settings.Decimal("WinHAdjust");
    options.VAdjustMM = Global.Settings.Decimal("WinVAdjust");
  }
  const PrinterRect rect =
      PagePrinterRect(page_.Width, page_.Height, metrics, sideHAdjustMM_, sideVAdjustMM_, KeepVerticalOffset);
  // A printer of 600 dots an inch gives 600 / 96 = 6.25 where the screen has 96. The horizontal
  // resolution serves both directions, as the two are read as one value.
  const double scale = static_cast<double>(metrics.DpiX) / ScreenPixelsPerInch();
  const QPointF origin(rect.Left, rect.Top);
  if (backSide_)
    DrawBackSide(painter_, page_, scale, options, origin);
  else
    DrawShownPage(painter_, page_, scale, options, origin);
}

namespace {

// The standard tray names, those of the printer descriptions' input slots.
struct PaperSourceName {
  QPrinter::PaperSource Source;
  const char* Name;
};
constexpr PaperSourceName kPaperSourceNames[] = {
    {QPrinter::Auto, "Auto"},
    {QPrinter::Upper, "Upper"},
    {QPrinter::Middle, "Middle"},
    {QPrinter::Lower, "Lower"},
    {QPrinter::Manual, "Manual"},
    {QPrinter::Envelope, "Envelope"},
    {QPrinter::EnvelopeManual, "EnvManual"},
    {QPrinter::Tractor, "Tractor"},
    {QPrinter::SmallFormat, "AnySmallFormat"},
    {QPrinter::LargeFormat, "AnyLargeFormat"},
    {QPrinter::LargeCapacity, "LargeCapacity"},
    {QPrinter::Cassette, "Cassette"},
    {QPrinter::FormSource, "Form"},
};

// The print engine's key of the queue's job options (name, value, ...).
constexpr auto kQueueOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

}  // namespace

// A name that matches no standard tray leaves the Qt source unchanged but still reaches the print
// queue.
void ApplyPaperSource(QPrinter& printer, const std::string& source) {
  const QString name = QString::fromStdString(Big5ToUtf8(source)).trimmed();
  if (name.isEmpty()) return;
  for (const PaperSourceName& known : kPaperSourceNames) {
    if (name.compare(QLatin1String(known.Name), Qt::CaseInsensitive) == 0) {
      printer.setPaperSource(known.Source);
      break;
    }
  }
  if (printer.outputFormat() != QPrinter::NativeFormat || !printer.printEngine()) return;
  QStringList options = printer.printEngine()->property(kQueueOptions).toStringList();
  // The list is flat, name then value, so it is walked in pairs. From "sides", "one-sided",
  // "InputSlot", "Upper" the last two are removed, and the new pair is added at the end, so the
  // tray is not named twice.
  for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
    if (options[i] == QLatin1String("InputSlot")) {
      options.remove(i, 2);
      break;
    }
  }
  options << QStringLiteral("InputSlot") << name;
  printer.printEngine()->setProperty(kQueueOptions, options);
}

void QtPagePrinter::UseSide(const std::string& printer, const std::string& paperSource,
                            const std::string& paperSize, bool, int hAdjustMM, int vAdjustMM) {
  if (painter_.isActive()) painter_.end();
  const QString name = QString::fromStdString(Big5ToUtf8(printer));
  // A PDF printer keeps its target, so the named printer counts only when printing to a queue.
  if (!name.isEmpty() && printer_.outputFormat() == QPrinter::NativeFormat) printer_.setPrinterName(name);
  ApplyPaperSource(printer_, paperSource);
  if (!paperSize.empty()) {
    const QString size = QString::fromStdString(Big5ToUtf8(paperSize));
    // Looked up after the printer was set, because the sizes are those of the printer now in use.
    // An unknown name leaves the paper as it was.
    for (const QPageSize& supported : QPrinterInfo(printer_).supportedPageSizes()) {
      if (supported.name() == size) printer_.setPageSize(supported);
    }
  }
  // Kept for every page drawn until the next UseSide.
  sideHAdjustMM_ = hAdjustMM;
  sideVAdjustMM_ = vAdjustMM;
}

bool AskForPaper() {
  return ShowMessageBox("紙張準備好後，請按「確定」繼續。\r\n要中止列印時，請按「取消」。"_b5, mtInformation,
                        mbOK | mbCancel, 0) != mrCancel;
}

// A Pause hook replaces the question entirely; its answer decides whether the print goes on.
bool QtPagePrinter::PauseForPaper(int form, int page) { return Pause ? Pause(form, page) : AskForPaper(); }

}  // namespace vyr
