/*
 * A modal dialog that shows a computed report page by page and lets the user print or save it. The
 * dialog owns the document, page index and zoom; ReportPageView reads them back through a
 * reference whenever it paints. The buttons lead to ShowPage, SetZoom and FitWidth, which limit
 * the new value, refresh the view and end in UpdateControls, so labels and buttons follow the
 * state. Saving runs from AskAndSave, which settles name and type, to SaveAs, which picks the
 * writer.
 */
#include "platform/report/ui/ReportPreviewFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/report/ReportMessages.h"
#include "platform/report/ReportSaveKinds.h"
#include "platform/report/ReportTextExport.h"
#include "platform/report/ReportWorkbookExport.h"
#include "platform/report/RowSource.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/report/render/ReportPainter.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// Desk left free on each side of the sheet, in pixels whatever the zoom; Resize, paintEvent and
// FitWidth must all count it alike.
constexpr int kPageGap = 12;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// The sheet of the current page on a grey desk.
class ReportPageView : public QWidget {
 public:
  explicit ReportPageView(ReportPreviewFrm& preview) : preview_(preview) {
    setObjectName(QStringLiteral("PageView"));
    // Qt no longer clears the background before painting, which avoids flicker but obliges
    // paintEvent to fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Must run after each change of zoom: the scroll area takes its range from the widget's size. A
  // sheet 800 dots wide at zoom 1.25 makes the view 1000 + 24 pixels wide.
  void Resize() {
    const ReportDocument& document = preview_.Document();
    const double zoom = preview_.Zoom();
    resize(static_cast<int>(std::lround(document.SheetWidthDots() * zoom)) + 2 * kPageGap,
           static_cast<int>(std::lround(document.SheetHeightDots() * zoom)) + 2 * kPageGap);
    // A resize to the same size brings no repaint, so one is asked for here.
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const ReportDocument& document = preview_.Document();
    const double zoom = preview_.Zoom();
    const QRectF sheet(kPageGap, kPageGap, document.SheetWidthDots() * zoom,
                       document.SheetHeightDots() * zoom);
    painter.fillRect(sheet, Qt::white);
    // Items reaching past the edge of the sheet are cut off there, as on paper, and do not spill
    // onto the desk.
    painter.setClipRect(sheet);
    // An index past the last page draws nothing, so an empty report shows a blank sheet.
    DrawReportPage(painter, document, static_cast<std::size_t>(preview_.PageIndex()), zoom,
                   QPointF(kPageGap, kPageGap));
  }

 private:
  ReportPreviewFrm& preview_;
};

ReportPreviewFrm::ReportPreviewFrm(ReportDocument document, QWidget* parent)
    : QDialog(parent), document_(std::move(document)) {
  setObjectName(QStringLiteral("ReportPreviewFrm"));
  setWindowTitle(QString::fromStdString(Big5ToUtf8(document_.Title)));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  resize(900, 700);

  auto* tools = new QHBoxLayout;
  // Makes a tool button and adds it at the end of the row, so the order of the calls is the order
  // on screen. UpdateControls finds the buttons again by the object name given here.
  auto button = [&](const char* name, const char* caption, auto&& action) {
    auto* tool = new QToolButton(this);
    tool->setObjectName(QString::fromLatin1(name));
    tool->setText(Text(caption));
    connect(tool, &QToolButton::clicked, this, action);
    tools->addWidget(tool);
    return tool;
  };
  button("FirstPageBtn", "|<", [this] { ShowPage(0); });
  // The neighbour's index is passed unchecked, since ShowPage limits it.
  button("PriorPageBtn", "<", [this] { ShowPage(page_ - 1); });
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("PageLabel"));
  tools->addWidget(pageLabel_);
  button("NextPageBtn", ">", [this] { ShowPage(page_ + 1); });
  button("LastPageBtn", ">|", [this] { ShowPage(PageCount() - 1); });
  tools->addSpacing(16);
  button("ZoomOutBtn", "-", [this] { SetZoom(zoom_ / 1.25); });
  zoomLabel_ = new QLabel(this);
  zoomLabel_->setObjectName(QStringLiteral("ZoomLabel"));
  tools->addWidget(zoomLabel_);
  button("ZoomInBtn", "+", [this] { SetZoom(zoom_ * 1.25); });
  button("Zoom100Btn", "100%", [this] { SetZoom(1.0); });
  button("ZoomFitBtn", "寬度", [this] { FitWidth(); });
  tools->addSpacing(16);
  button("PrintBtn", "列印", [this] { AskAndPrint(); });
  button("SaveBtn", "存檔", [this] { AskAndSave(); });
  button("CloseBtn", "關閉", [this] { accept(); });
  tools->addStretch();

  // The view reads the document through the dialog, which is already in place by now; the scroll
  // area takes ownership of it in setWidget.
  view_ = new ReportPageView(*this);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PageScroll"));
  scroll_->setWidget(view_);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(scroll_, 1);
  // Gives the view its first size; until then it does not have the size of the sheet.
  view_->Resize();
  UpdateControls();
}

void ReportPreviewFrm::ShowPage(int index) {
  // The inner max keeps the upper limit at 0 for an empty report, where PageCount() - 1 is -1 and
  // the clamp would have crossed bounds.
  page_ = std::clamp(index, 0, std::max(0, PageCount() - 1));
  // A new page starts at its top even when the last one was scrolled down; the sideways position
  // stays.
  scroll_->verticalScrollBar()->setValue(0);
  view_->update();
  UpdateControls();
}

void ReportPreviewFrm::SetZoom(double zoom) {
  // Repeated steps of 1.25 from 100 % reach about 381 %, and the next one stops at 400 %.
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  view_->Resize();
  UpdateControls();
}

void ReportPreviewFrm::FitWidth() {
  // The gaps do not grow with the zoom, so they come off before dividing: a viewport of 1024
  // pixels leaves 1000, which for a sheet 800 dots wide is a zoom of 1.25.
  const double width = scroll_->viewport()->width() - 2 * kPageGap;
  if (width > 0 && document_.SheetWidthDots() > 0) SetZoom(width / document_.SheetWidthDots());
}

void ReportPreviewFrm::UpdateControls() {
  // The index counts from 0 and the label from 1; an empty report reads "0 / 0".
  pageLabel_->setText(QStringLiteral("%1 / %2").arg(PageCount() == 0 ? 0 : page_ + 1).arg(PageCount()));
  zoomLabel_->setText(QStringLiteral("%1%").arg(std::lround(zoom_ * 100)));
  // The result of findChild is used without a check, so these names must stay equal to those given
  // in the constructor.
  findChild<QToolButton*>(QStringLiteral("FirstPageBtn"))->setEnabled(page_ > 0);
  findChild<QToolButton*>(QStringLiteral("PriorPageBtn"))->setEnabled(page_ > 0);
  // Written as page_ + 1 < PageCount(), the test also fails for an empty report, where both
  // buttons stay off.
  findChild<QToolButton*>(QStringLiteral("NextPageBtn"))->setEnabled(page_ + 1 < PageCount());
  findChild<QToolButton*>(QStringLiteral("LastPageBtn"))->setEnabled(page_ + 1 < PageCount());
  findChild<QToolButton*>(QStringLiteral("PrintBtn"))
      ->setEnabled(PageCount() > 0 && ReportPrintingInstalled());
}

bool ReportPreviewFrm::SaveAs(const std::string& fileName) {
  // The extension alone decides the format. An unknown one is refused before anything is written.
  const std::optional<ReportFileKind> kind = ReportKindOfName(fileName);
  if (!kind) {
    ShowReportError("無法存成 "_b5 + fileName + "：報表只能存成 .pdf、.txt 或 .xlsx 檔。"_b5);
    return false;
  }
  // Text and workbook are told apart first; any other kind goes to the PDF writer, which without
  // page numbers takes the whole report.
  const bool saved = *kind == ReportFileKind::Text       ? SaveReportText(document_, fileName)
                     : *kind == ReportFileKind::Workbook ? SaveReportWorkbook(document_, fileName)
                                                         : SaveReportPdf(document_, fileName);
  if (!saved) ShowReportError("無法寫入檔案 "_b5 + fileName + " !"_b5);
  return saved;
}

// For a printer the caller has already set up; the Print button goes through AskAndPrint instead.
bool ReportPreviewFrm::Print(QPrinter& printer) {
  const bool printed = PrintReport(document_, printer);
  if (!printed) ShowReportError("列印失敗 !"_b5);
  return printed;
}

// The report prints as the declaration forms do, through the program's
// print dialog: its printer or PDF file, pages and copies.
void ReportPreviewFrm::AskAndPrint() { PrintReportThroughProgram(document_, page_ + 1); }

// The file is written in the type chosen in the dialog. A name typed without
// an extension takes the type's; a name whose extension is another's brings
// the dialog back with the name the type asks for, so that no file holds
// what its name denies.
void ReportPreviewFrm::AskAndSave() {
  ReportSaveRequest request;
  request.Title = "存檔"_b5;
  request.Filter = ReportSaveFilter();
  // Comes round again only after a name that does not match its type; a cancelled dialog or an
  // attempt to save ends it.
  for (;;) {
    const ReportSaveAnswer answer = ShowReportSaveDialog(request);
    // An empty path means the dialog was cancelled.
    if (answer.Path.empty()) return;
    const ReportFileKind kind = ReportKindOfFilter(answer.FilterIndex);
    if (const std::optional<std::string> name = ReportNameForChosenKind(answer.Path, kind)) {
      // SaveAs shows its own error, so a failure needs no second message here and also closes the
      // matter.
      if (SaveAs(*name)) ShowReportInformation("報表已存檔：\r\n"_b5 + *name);
      return;
    }
    ShowReportError(ReportKindMismatchText(answer.Path, kind));
    // The dialog reopens with the corrected name and the same type, so the user can simply accept
    // them.
    request.FileName = ReportNameOfKind(answer.Path, kind);
    request.FilterIndex = answer.FilterIndex;
  }
}

void PreviewReport(ReportDocument document, QWidget* parent) {
  ReportPreviewFrm preview(std::move(document), parent);
  // Blocks until the dialog is closed, so preview, and the document moved into it, can live on the
  // stack.
  preview.exec();
}

}  // namespace vyr
