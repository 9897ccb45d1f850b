/*
 * Shows the lines of the last eTrade check and returns the place that a double-clicked line leads
 * to. The constructor copies the lines from Global, and showing, saving, printing and jumping work
 * on that copy. A double click travels from the event filter to ResultMemoDblClick, which closes
 * the dialog only when CheckResultJump answers Yes. RunTradeCheckViewer then hands the stored
 * outcome to its caller.
 */
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/CheckResultViewer.h"
#include "platform/interaction/UiPort.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/MemoPrint.h"

namespace vyr {

using namespace literals;

// Takes a copy of the global lines, so a check that replaces them later does not alter an open
// viewer.
TeTradeViwerFrm::TeTradeViwerFrm(int jumpMode, QWidget* parent)
    : QDialog(parent), jumpMode_(jumpMode), lines_(Global.LastETradeCheckLines) {
  setObjectName("eTradeViwerFrm");
  setWindowTitle(Caption("閱讀 eTrade 邏輯檢查結果"));
  auto* layout = new QVBoxLayout(this);
  resultMemo_ = new QPlainTextEdit(this);
  resultMemo_->setObjectName("ResultMemo");
  resultMemo_->setReadOnly(true);
  resultMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ShowLines();
  // The memo receives its mouse events through the viewport, so a filter on the memo itself would
  // not see the double clicks.
  resultMemo_->viewport()->installEventFilter(this);
  layout->addWidget(resultMemo_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* save = CaptionButton(this, "SaveBtn", "存 檔 (&V)", false);
  QPushButton* print = CaptionButton(this, "PrintBtn", "列 印 (&P)", false);
  QPushButton* close = CaptionButton(this, "CloseBtn", "關 閉 (&X)", false);
  for (QPushButton* button : {save, print, close}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &TeTradeViwerFrm::SaveBtnClick);
  connect(print, &QPushButton::clicked, this, &TeTradeViwerFrm::PrintBtnClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
  resize(720, 480);
}

// The line the sender's list last pointed at stands selected, scrolled into
// sight.
void TeTradeViwerFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Blocks count from 0, one for each line ShowLines joined, so line number 4 selects the fifth
  // line. A number outside the text gives an invalid block and leaves the cursor alone.
  const QTextBlock block = resultMemo_->document()->findBlockByNumber(Global.LastETradeCheckLineNo);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // KeepAnchor holds the start of the block while the cursor moves to its end, which selects the
  // whole line.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  resultMemo_->setTextCursor(cursor);
  resultMemo_->ensureCursorVisible();
}

void TeTradeViwerFrm::SaveBtnClick() {
  SaveDialogRequest request;
  request.Filter = "文字檔案 [*.TXT]|*.TXT"_b5;
  request.InitialFolder = Global.DefaultDataPath;
  request.FileName = CheckResultFileName(Today());
  const std::string path = ShowSaveDialog(request);
  // An empty path means no file was chosen, so nothing is written.
  if (path.empty()) return;
  SaveCheckResultLines(path, lines_);
  ShowLines();
}

void TeTradeViwerFrm::ShowLines() {
  QStringList text;
  // Lines are held in Big5 and converted only for display; saving and printing use the held bytes.
  for (const std::string& line : lines_) text << QtFromBig5(line);
  resultMemo_->setPlainText(text.join('\n'));
}

void TeTradeViwerFrm::PrintBtnClick() {
  const std::string title = LocalizeWording("閱讀 eTrade 邏輯檢查結果"_b5);
  Report report = BuildMemoPrintReport(title);
  RowListSource rows = MemoPrintRows({}, lines_);
  QtTextMeasurer measurer;
  PreviewReport(PrepareReport(report, &rows, measurer), this);
}

// The line number doubles as the index into lines_. Without a Yes the dialog stays open and
// outcome_ keeps its initial value; with one, the outcome is stored before accept ends the modal
// loop.
void TeTradeViwerFrm::ResultMemoDblClick(int line) {
  const DXSenderOutcome outcome = CheckResultJump(lines_, line, jumpMode_);
  if (outcome.ModalResult != mrYes) return;
  outcome_ = outcome;
  accept();
}

bool TeTradeViwerFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == resultMemo_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    ResultMemoDblClick(resultMemo_->cursorForPosition(click->position().toPoint()).blockNumber());
    // Consumes the double click, so the memo does not also select the word under the mouse.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns the outcome by value, because the form holding it is destroyed on return.
DXSenderOutcome RunTradeCheckViewer(int jumpMode, QWidget* parent) {
  TeTradeViwerFrm form(jumpMode, parent);
  form.exec();
  return form.Outcome();
}

void InstallTradeCheckViewer() {
  InstallHook(&BodyToolHooks::TradeCheckViewer,
              [] { return RunTradeCheckViewer(kCheckViewerFromItems, QApplication::activeModalWidget()); });
}

}  // namespace vyr
