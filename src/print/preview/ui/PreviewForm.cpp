/*
 * Previews a composed form on screen and sends it to a printer, to a printer's own fonts, or to a
 * text or Word file, singly or as a batch. Once BatchFormList is filled, InitBatchForms loads the
 * first form into pages_, and what is shown, printed or exported is drawn from there page by page.
 * The members selected_, page_ and zoom_ hold the current form, page and scale. A change of form
 * goes through SelectForm, which drops the old pages before loading new ones. Batch runs take the
 * same route, so they replace the form the window holds as they go.
 */
#include "print/preview/ui/PreviewForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/printing/PrintUnits.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/Big5.h"
#include "platform/text/render/QtText.h"
#include "print/preview/FormPreviewOutput.h"
#include "print/preview/render/PageDrawing.h"
#include "print/printing/render/QtPagePrinter.h"
#include "print/printing/ui/BreakOffForm.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

using namespace literals;

TPreviewForm::TPreviewForm(QWidget* parent)
    : QDialog(parent), breakOff_(std::make_unique<TBreakOffForm>(this)) {
  setObjectName(QStringLiteral("PreviewForm"));
  setWindowTitle(QStringLiteral("預覽列印"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  RealSizeSBtn = NamedButton("RealSizeSBtn", QStringLiteral("實際大小"), this);
  ScreenSizeSBtn = NamedButton("ScreenSizeSBtn", QStringLiteral("螢幕大小"), this);
  ZoomOutSBtn = NamedButton("ZoomOutSBtn", QStringLiteral("放大"), this);
  ZoomInSBtn = NamedButton("ZoomInSBtn", QStringLiteral("縮小"), this);
  FirstSBtn = NamedButton("FirstSBtn", QStringLiteral("第一頁"), this);
  PriorSBtn = NamedButton("PriorSBtn", QStringLiteral("上一頁"), this);
  NextSBtn = NamedButton("NextSBtn", QStringLiteral("下一頁"), this);
  LastSBtn = NamedButton("LastSBtn", QStringLiteral("最後一頁"), this);
  PrinterSetupSBtn = NamedButton("PrinterSetupSBtn", QStringLiteral("列印"), this);
  RealFontPrtSBtn = NamedButton("RealFontPrtSBtn", QStringLiteral("實體字列印"), this);
  OutTextSBtn = NamedButton("OutTextSBtn", QStringLiteral("輸出文字檔或 Word 檔"), this);
  BatchPrtSBtn = NamedButton("BatchPrtSBtn", QStringLiteral("批次列印"), this);
  BatchRealSBtn = NamedButton("BatchRealSBtn", QStringLiteral("實體字批次列印"), this);
  BatchFaxSBtn = NamedButton("BatchFaxSBtn", QStringLiteral("批次傳真"), this);
  ExitSBtn = NamedButton("ExitSBtn", QStringLiteral("離開"), this);
  PrintBkgCBox = new QCheckBox(QStringLiteral("列印底圖"), this);
  PrintBkgCBox->setObjectName(QStringLiteral("PrintBkgCBox"));
  BatchFormCBox = new QComboBox(this);
  BatchFormCBox->setObjectName(QStringLiteral("BatchFormCBox"));
  // The window takes Alt+X before the list's own letter search.
  BatchFormCBox->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{
           RealSizeSBtn, ScreenSizeSBtn, ZoomOutSBtn, ZoomInSBtn, FirstSBtn, PriorSBtn, NextSBtn, LastSBtn,
           PrinterSetupSBtn, RealFontPrtSBtn, OutTextSBtn, BatchPrtSBtn, BatchRealSBtn, BatchFaxSBtn,
           PrintBkgCBox, BatchFormCBox})
    bar->addWidget(w);
  bar->addStretch(1);
  bar->addWidget(ExitSBtn);
  layout->addLayout(bar);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setAlignment(Qt::AlignCenter);
  // Made without a parent, because the scroll area takes ownership of the label in setWidget.
  PaperImage = new QLabel;
  PaperImage->setObjectName(QStringLiteral("PaperImage"));
  ScrollBox->setWidget(PaperImage);
  layout->addWidget(ScrollBox, 1);
  auto* status = new QHBoxLayout;
  PageLabel = new QLabel(this);
  PageLabel->setObjectName(QStringLiteral("PageLabel"));
  PageLabel->setFixedWidth(150);
  ZoomLabel = new QLabel(this);
  ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  ZoomLabel->setFixedWidth(120);
  auto* thirdPanel = new QLabel(this);
  thirdPanel->setFixedWidth(50);
  status->addWidget(PageLabel);
  status->addWidget(ZoomLabel);
  status->addWidget(thirdPanel);
  status->addStretch(1);
  layout->addLayout(status);

  connect(RealSizeSBtn, &QPushButton::clicked, this, [this] {
    zoom_ = 100;
    DrawCurrentPage();
  });
  connect(ScreenSizeSBtn, &QPushButton::clicked, this, [this] {
    if (!pages_ || PageCount() == 0) return;
    const PreviewDrawing page = pages_->Draw(page_);
    const double h =
        ScrollBox->viewport()->height() / std::max(1.0, static_cast<double>(MMToPixels(page.HeightMM)));
    const double w =
        ScrollBox->viewport()->width() / std::max(1.0, static_cast<double>(MMToPixels(page.WidthMM)));
    // A window too small for the page still shows it at one per cent.
    zoom_ = std::max(1, static_cast<int>(std::lround(100 * std::min(h, w))));
    // The fit may fall outside the 50 to 200 per cent that the zoom buttons keep to. At 42 the
    // shrinking button goes off, and the enlarging one leads to 50.
    ZoomInSBtn->setEnabled(zoom_ > 50);
    ZoomOutSBtn->setEnabled(zoom_ < 200);
    DrawCurrentPage();
  });
  connect(ZoomOutSBtn, &QPushButton::clicked, this, [this] { ZoomOutSBtnClick(); });
  connect(ZoomInSBtn, &QPushButton::clicked, this, [this] { ZoomInSBtnClick(); });
  connect(FirstSBtn, &QPushButton::clicked, this, [this] { ShowPage(1); });
  connect(PriorSBtn, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
  connect(NextSBtn, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
  connect(LastSBtn, &QPushButton::clicked, this, [this] { ShowPage(PageCount()); });
  connect(PrinterSetupSBtn, &QPushButton::clicked, this, [this] { PrintPagesWithDialog(); });
  connect(RealFontPrtSBtn, &QPushButton::clicked, this, [this] { PrinterFontPrintWithDialog(); });
  connect(OutTextSBtn, &QPushButton::clicked, this, [this] { ExportText(); });
  connect(BatchPrtSBtn, &QPushButton::clicked, this, [this] { BatchPrtSBtnClick(0); });
  connect(BatchRealSBtn, &QPushButton::clicked, this, [this] { BatchPrtSBtnClick(1); });
  connect(BatchFaxSBtn, &QPushButton::clicked, this, [this] { BatchPrtSBtnClick(2); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { reject(); });
  // The activated signal comes from the user's choice only, so the setCurrentIndex calls in
  // SelectForm do not start this handler again.
  connect(BatchFormCBox, &QComboBox::activated, this, [this](int index) {
    if (index == selected_) return;
    const int previous = selected_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // When a load fails SelectForm has already dropped the old pages, so the earlier form must be
    // loaded again and not merely marked in the list.
    if (!SelectForm(index)) {
      BatchFormCBox->setCurrentIndex(previous);
      SelectForm(previous);
    }
    QApplication::restoreOverrideCursor();
  });
  PrepareForm(this);
  const bool canPrint = Global.CanPrint;
  PrinterSetupSBtn->setEnabled(canPrint);
  RealFontPrtSBtn->setEnabled(canPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);
  PrintBkgCBox->setVisible(canPrint);
  OutTextSBtn->setEnabled(Global.CanExport);
  resize(900, 700);
}

// The child widgets still exist at this point, as the base destructor deletes them later, so the
// paper label can be cleared.
TPreviewForm::~TPreviewForm() { ReleaseFormData(); }

// To be called after BatchFormList is filled. It fills the list box, shows the batch controls from
// two forms up and loads the first form. False means an empty list or a first form that did not
// load.
bool TPreviewForm::InitBatchForms() {
  PrintBkgCBox->setChecked(Global.PrintBackground);
  if (SourceFormFolder.empty()) SourceFormFolder = Global.WorkMainPath;
  BatchFormCBox->clear();
  for (const std::string& line : BatchFormList) BatchFormCBox->addItem(QtFromBig5(line));
  const bool batch = BatchFormList.size() >= 2;
  for (QWidget* w : std::initializer_list<QWidget*>{BatchFormCBox, BatchPrtSBtn, BatchRealSBtn, BatchFaxSBtn})
    w->setVisible(batch);
  BatchRealSBtn->setEnabled(Global.CanPrint && HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts);
  BatchPrtSBtn->setEnabled(Global.CanPrint);
  BatchFaxSBtn->setEnabled(Global.CanPrint);
  if (BatchFormList.empty()) return false;
  BatchFormCBox->setCurrentIndex(0);
  selected_ = 0;
  return LoadSelectedForm();
}

// Loads the form chosen in the list into a separate object and moves it into pages_ only on
// success, so a failed load leaves form number, page and title as they were. An exception counts
// as a failed load.
bool TPreviewForm::LoadSelectedForm() {
  const int index = std::max(BatchFormCBox->currentIndex(), 0);
  if (index >= static_cast<int>(BatchFormList.size())) return false;
  auto pages = std::make_unique<FormPreviewPages>();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool loaded = false;
  try {
    loaded =
        pages->Load(BatchFormList[static_cast<std::size_t>(index)], SourceFormFolder, Global.WorkDataPath);
  } catch (const std::exception&) {
    loaded = false;
  }
  QApplication::restoreOverrideCursor();
  if (!loaded) return false;
  pages_ = std::move(pages);
  selected_ = index;
  setWindowTitle(QtFromBig5(LocalizeWording("預覽列印  < "_b5) + pages_->FormName() + " -- " +
                            pages_->FormDesc() + " >"));
  page_ = 1;
  if (ShowAfterCompose) DrawCurrentPage();
  return true;
}

// Makes another form current. The old pages go first, so after a false result the window holds no
// pages while selected_ still names the earlier form. On success page one is drawn, whatever
// ShowAfterCompose says.
bool TPreviewForm::SelectForm(int index) {
  BatchFormCBox->setCurrentIndex(index);
  ReleaseFormData();
  if (!LoadSelectedForm()) return false;
  DrawCurrentPage();
  return true;
}

void TPreviewForm::ReleaseFormData() {
  pages_.reset();
  PaperImage->clear();
}

// A page out of range is ignored and not clamped, so the buttons may pass page_ - 1 or page_ + 1
// unchecked.
void TPreviewForm::ShowPage(int page) {
  if (!pages_ || page < 1 || page > PageCount()) return;
  page_ = page;
  DrawCurrentPage();
}

// Enlarges the page, despite its name. The zoom is rounded down to a ten, then raised by 10 below
// 80 and by 20 from there: 75 gives 80, and 80 gives 100. A value of 195 would come to 210 and is
// held at 200.
void TPreviewForm::ZoomOutSBtnClick() {
  if (zoom_ < 200) zoom_ = (zoom_ / 10) * 10 + (zoom_ < 80 ? 10 : 20);
  zoom_ = std::min(zoom_, 200);
  ZoomOutSBtn->setEnabled(zoom_ < 200);
  ZoomInSBtn->setEnabled(true);
  DrawCurrentPage();
}

// Shrinks the page, taking the same steps back: 100, 80, 70, 60, 50. The bigger step applies only
// above 80. Odd values are rounded down first, so 85 gives 60, while 51 would come to 40 and is
// held at 50.
void TPreviewForm::ZoomInSBtnClick() {
  if (zoom_ > 50) zoom_ = (zoom_ / 10) * 10 - (zoom_ > 80 ? 20 : 10);
  zoom_ = std::max(zoom_, 50);
  ZoomInSBtn->setEnabled(zoom_ > 50);
  ZoomOutSBtn->setEnabled(true);
  DrawCurrentPage();
}

void TPreviewForm::DrawCurrentPage() {
  if (!pages_) return;
  const ShownPage shown = ShownPageOfDrawing(pages_->Draw(page_));
  const double scale = zoom_ / 100.0;
  // Each side is at least one pixel, because a small page at a low zoom could otherwise round down
  // to an empty image, which cannot be painted on.
  QImage image(std::max(1, static_cast<int>(shown.Width * scale)),
               std::max(1, static_cast<int>(shown.Height * scale)), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read for the pixmap.
    QPainter painter(&image);
    PageDrawOptions options;
    DrawShownPage(painter, shown, scale, options);
  }
  PaperImage->setPixmap(QPixmap::fromImage(image));
  // The scroll area does not size its widget by itself unless told to, so the label takes the
  // image's size here.
  PaperImage->resize(image.size());
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  UpdateButtons();
}

void TPreviewForm::UpdateButtons() {
  PriorSBtn->setEnabled(page_ > 1);
  FirstSBtn->setEnabled(page_ > 1);
  NextSBtn->setEnabled(page_ < PageCount());
  LastSBtn->setEnabled(page_ < PageCount());
  PageLabel->setText(QtFromBig5(LocalizeWording("頁數 : "_b5) + std::to_string(page_) + " / " +
                                std::to_string(PageCount())));
  ZoomLabel->setText(QtFromBig5(LocalizeWording("比例 : "_b5) + std::to_string(zoom_) + " %"));
}

// Prints part of the loaded form as one job. It returns false when no form is loaded, the painter
// cannot begin or the job does not end properly. The range is cut to existing pages: 0 to 99 of a
// five page form prints 1 to 5.
bool TPreviewForm::PrintPagesTo(QPrinter& printer, int from, int to) {
  if (!pages_) return false;
  from = std::max(from, 1);
  to = std::min(to, PageCount());
  printer.setDocName(QStringLiteral("VYR Printing"));
  printer.setPageOrientation(pages_->Form().Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  PageDrawOptions options;
  options.Printing = true;
  options.PrintBackground = PrintBkgCBox->isChecked();
  // Page coordinates count at 96 dots per inch, so a 600 dpi printer gets a scale of 6.25.
  const double scale = printer.resolution() / 96.0;
  for (int page = from; page <= to; ++page) {
    // Beginning the painter has already opened the first sheet, so a new one is asked for from the
    // second page on.
    if (page > from) printer.newPage();
    DrawShownPage(painter, ShownPageOfDrawing(pages_->Draw(page)), scale, options);
  }
  return painter.end();
}

void TPreviewForm::PrintPagesWithDialog() {
  if (!Global.CanPrint || !pages_) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, PageCount());
  dialog.setFromTo(1, PageCount());
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dialog.exec() != QDialog::Accepted) return;
  QApplication::processEvents();
  const bool range = printer.printRange() == QPrinter::PageRange;
  // The dialog's numbers count only when a page range was chosen. An unset first page is 0 and
  // becomes 1.
  const int from = range ? std::max(printer.fromPage(), 1) : 1;
  const int to = range ? printer.toPage() : PageCount();
  if (!PrintPagesTo(printer, from, to)) ShowMessageBox("沒有預設的印表機。"_b5, mtError, mbOK, 0);
  DrawCurrentPage();
}

// Collects the text of the chosen pages and sends it as a single job. pages_ is used unchecked, so
// the caller must have a form loaded. The outcome lets a batch tell an interruption from other
// failures.
PrinterFontOutcome TPreviewForm::SendPrinterFonts(const PrinterFontChoice& choice) {
  PreviewPageText text;
  const double h = Global.Settings.Decimal("RealHAdjust"), v = Global.Settings.Decimal("RealVAdjust");
  for (int page = std::max(choice.FirstPage, 1); page <= std::min(choice.LastPage, PageCount()); ++page)
    AppendPreviewPageText(pages_->Draw(page), PreviewTextMode::PrinterFont, text, h, v);
  PreviewPrinterFontJob job;
  job.Model = choice.Model;
  job.Copies = std::max(choice.Copies, 1);
  job.ToWait = Global.Settings.On("ToWait");
  job.PageHeightMM = pages_->Form().FormHeight;
  job.SleepMs = Global.Settings.Number("PrinterSleepTime");
  breakOff_->Interrupted = false;
  breakOff_->SetBreakOffCaption(QStringLiteral("實體字列印中，要中斷請按此扭！"), 20);
  breakOff_->show();
  const PrinterFontOutcome outcome = SendPreviewPrinterFontJob(
      choice.Port, text, job,
      [this] {
        // The interrupt window steps aside while the paper question is open and returns
        // afterwards, whatever the answer.
        breakOff_->hide();
        const bool go = AskForPaper();
        breakOff_->show();
        return go;
      },
      [this] {
        QApplication::processEvents();
        return breakOff_->Interrupted;
      });
  breakOff_->hide();
  return outcome;
}

void TPreviewForm::PrinterFontPrintWithDialog() {
  if (!Global.CanPrint || !pages_) return;
  const auto& choose = HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts;
  if (!choose) return;
  PrinterFontChoice choice;
  choice.LastPage = PageCount();
  const std::string caption = LocalizeWording("設定實體字列表機參數  < "_b5) + pages_->FormName() + " -- " +
                              pages_->FormDesc() + " >";
  if (!choose(caption, 0, PageCount(), choice)) return;
  SendPrinterFonts(choice);
  DrawCurrentPage();
}

void TPreviewForm::ExportText() {
  if (!OutTextSBtn->isEnabled() || !pages_) return;
  SaveDialogRequest request;
  request.Filter = "文字檔 (*.TXT)|*.TXT|Word 檔案格式(*.DOC)|*.DOC"_b5;
  request.InitialFolder = Global.OpenDataFolder;
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The second byte of a Big5 character can fall among the small ASCII letters, so a plain
  // byte-wise upper case could change characters. The result serves only to test the ending, and
  // an ending other than these two gives plain text.
  const std::string upper = Big5UpperCase(chosen);
  const bool word = upper.ends_with(".DOC") || upper.ends_with(".DOCX");
  std::vector<PreviewPageText> texts;
  PreviewDrawing last;
  for (int page = 1; page <= PageCount(); ++page) {
    last = pages_->Draw(page);
    texts.emplace_back();
    AppendPreviewPageText(last, word ? PreviewTextMode::Word : PreviewTextMode::Text, texts.back());
  }
  std::string written;
  bool ok = false;
  // Word output keeps one text per page and also gets the last page's drawing, whereas plain text
  // joins the Main lines of all pages in order.
  if (word) {
    ok = WritePreviewWord(chosen, texts, last, written);
  } else {
    PreviewPageText all;
    for (const PreviewPageText& text : texts)
      all.Main.insert(all.Main.end(), text.Main.begin(), text.Main.end());
    ok = WritePreviewText(chosen, all, written);
  }
  QApplication::restoreOverrideCursor();
  LastExportFileName = ok ? written : std::string();
  DrawCurrentPage();
}

// Runs through the batch list with one painter, as a single job or as one job per form. Forms of
// 2, 1 and 3 pages give one job of six pages or three separate jobs. A form that does not load is
// skipped, while a job that ends badly stops the run.
bool TPreviewForm::PrintFormsToPrinter(QPrinter& printer, bool oneJob, bool reload) {
  const int kept = selected_;
  QPainter painter;
  bool ok = true;
  bool begun = false;
  PageDrawOptions options;
  options.Printing = true;
  options.PrintBackground = PrintBkgCBox->isChecked();
  for (int form = 0; form < static_cast<int>(BatchFormList.size()) && ok; ++form) {
    // Form 0 is loaded again only on request, since without reload it is the form already held.
    if ((form > 0 || reload) && !SelectForm(form)) continue;
    // An orientation takes effect with the next begin or newPage, so it is set before either of
    // them. This lets upright and landscape forms share one job.
    printer.setPageOrientation(pages_->Form().Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!begun) {
      printer.setDocName(QStringLiteral("VYR Printing"));
      if (!painter.begin(&printer)) return false;
      begun = true;
    } else if (oneJob) {
      printer.newPage();
    }
    const double scale = printer.resolution() / 96.0;
    for (int page = 1; page <= PageCount(); ++page) {
      if (page > 1) printer.newPage();
      DrawShownPage(painter, ShownPageOfDrawing(pages_->Draw(page)), scale, options);
    }
    if (!oneJob) {
      ok = painter.end();
      begun = false;
    }
  }
  if (begun) ok = painter.end() && ok;
  if (selected_ != kept) SelectForm(kept);
  return ok;
}

void TPreviewForm::BatchPrintForms(bool reload) {
  if (!Global.CanPrint) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintFormsToPrinter(printer, false, reload)) ShowMessageBox("沒有預設的印表機。"_b5, mtError, mbOK, 0);
}

void TPreviewForm::BatchFaxForms(bool reload) {
  if (!Global.CanPrint) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // All forms go out as one job here, whereas BatchPrintForms starts a job for each.
  if (!PrintFormsToPrinter(printer, true, reload)) ShowMessageBox("沒有預設的印表機。"_b5, mtError, mbOK, 0);
}

void TPreviewForm::BatchPrinterFontPrint(bool reload) {
  if (!Global.CanPrint || !pages_) return;
  const auto& choose = HooksOf<PrintingHooks>().Installed().ChoosePrinterFonts;
  if (!choose) return;
  PrinterFontChoice choice;
  const std::string caption = LocalizeWording("設定實體字列表機參數  < "_b5) + pages_->FormName() + " -- " +
                              pages_->FormDesc() + " >";
  if (!choose(caption, 1, PageCount(), choice)) return;
  const int kept = selected_;
  const bool wait = Global.Settings.On("ToWait");
  for (int form = 0; form < static_cast<int>(BatchFormList.size()); ++form) {
    if ((form > 0 || reload) && !SelectForm(form)) continue;
    // Of the user's choice only port and model hold for the batch: each form is sent whole and
    // once, whatever range and copies were given.
    choice.FirstPage = 1;
    choice.LastPage = PageCount();
    choice.Copies = 1;
    // A port that is not ready or a failed send ends only that form's job.
    if (SendPrinterFonts(choice) == PrinterFontOutcome::Interrupted) break;
    // Paper is asked for between forms and not after the last, so three forms give two questions.
    // A refusal ends the batch.
    if (wait && form + 1 < static_cast<int>(BatchFormList.size()) && !AskForPaper()) break;
  }
  if (selected_ != kept) SelectForm(kept);
}

void TPreviewForm::BatchPrtSBtnClick(int tag) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int keptPage = page_;
  // The batch starts with form 0, which needs loading again only if another form is shown now.
  const bool reload = selected_ != 0;
  try {
    if (tag == 0)
      BatchPrintForms(reload);
    else if (tag == 1)
      BatchPrinterFontPrint(reload);
    else
      BatchFaxForms(reload);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  // Loading a form sets page_ to 1, so the page seen before the batch is brought back, limited to
  // the last page of the form.
  ShowPage(std::min(keptPage, PageCount()));
  QApplication::restoreOverrideCursor();
}

// Alt+X closes the window even while the list box has the focus, and returning true keeps the key
// from the list.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BatchFormCBox && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_X && (key->modifiers() & Qt::AltModifier)) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Alt+X and F1 are handled here; other keys, such as Escape, go on to QDialog.
void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_X && (event->modifiers() & Qt::AltModifier)) {
    reject();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1042);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
