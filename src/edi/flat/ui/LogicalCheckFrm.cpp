#include "edi/flat/ui/LogicalCheckFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/MemoPrint.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

TLogicalCheckFrm::TLogicalCheckFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("LogicalCheckFrm");
  setWindowTitle(Caption("通關資料邏輯檢查結果"));
  resize(720, 480);
  auto* layout = new QVBoxLayout(this);
  WaitPanel = new QLabel(Caption("檢查及轉換中，請稍待..."), this);
  WaitPanel->setObjectName("WaitPanel");
  WaitPanel->setAlignment(Qt::AlignCenter);
  // The platform colour 7134712 (blue, green, red bytes).
  WaitPanel->setStyleSheet("background-color: #f8dd6c;");
  layout->addWidget(WaitPanel);
  ErrMemo = new QPlainTextEdit(this);
  ErrMemo->setObjectName("ErrMemo");
  ErrMemo->setReadOnly(true);
  ErrMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(ErrMemo, 1);
  auto* buttons = new QHBoxLayout;
  SaveBtn = CaptionButton(this, "SaveBtn", "存 EDI 檔 (&S)");
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 (&P)");
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)");
  buttons->addStretch();
  for (QPushButton* button : {SaveBtn, PrintBtn, ExitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // The EDI file is saved here only on the air side with the program's own sender.
  SaveBtn->setVisible(Global.AirMode && !Global.Settings.On("UseMorvekEDI"));
  // Nothing to save until the check has written records.
  SaveBtn->setEnabled(false);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TLogicalCheckFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window and its wait panel are drawn before the check starts.
  if (firstActivation_) QTimer::singleShot(0, this, [this] { FirstActivation(); });
}

void TLogicalCheckFrm::FirstActivation() {
  if (!firstActivation_) return;
  firstActivation_ = false;
  QApplication::processEvents();
  result_ = RunLogicalCheck();
  QStringList lines;
  for (const std::string& line : result_.Memo) lines << QtFromBig5(line);
  ErrMemo->setPlainText(lines.join('\n'));
  SaveBtn->setEnabled(!result_.FirstRecords.empty());
  WaitPanel->hide();
}

std::vector<std::string> TLogicalCheckFrm::MemoLines() const { return result_.Memo; }

ReportDocument TLogicalCheckFrm::PrintDocument() const {
  const std::string title = "通關資料邏輯檢查結果"_b5;
  Report report = BuildMemoPrintReport(title);
  RowListSource rows = MemoPrintRows(title, MemoLines());
  QtTextMeasurer measurer;
  return PrepareReport(report, &rows, measurer);
}

void TLogicalCheckFrm::PrintBtnClick() { PreviewReport(PrintDocument(), this); }

void TLogicalCheckFrm::SaveBtnClick() {
  if (result_.FirstRecords.empty()) return;
  SaveDialogRequest request;
  request.Title = "將 EDI 的資料存成 ..."_b5;
  std::string extension;
  request.Filter = BuildEDISaveFilter(Global.DataIEType, extension);
  std::string name = Global.OpenDataName;
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  request.FileName = name + extension;
  // Without an EDI folder the file goes beside the data file, never into
  // the program's own folder.
  request.InitialFolder =
      Global.EDIPaths.empty() ? FolderOfPath(Global.OpenDataPath) : Global.EDIPaths.front();
  request.PromptOverwrite = true;
  std::string file = ShowSaveDialog(request);
  if (file.empty()) return;
  // The dialog's default extension for a name typed without one.
  if (!extension.empty() && file.find('.', file.find_last_of('/') + 1) == std::string::npos)
    file += extension;
  // The save dialog closes either way: the user is told where the file went.
  if (SaveLogicalCheckRecords(result_.FirstRecords, file))
    ShowMessageBox(LocalizeWording("已存至 ...\r\n"_b5) + file, mtInformation, mbOK);
}

void TLogicalCheckFrm::keyPressEvent(QKeyEvent* event) {
  if (!ShowHelpOnF1(this, event, 1073)) QDialog::keyPressEvent(event);
}

}  // namespace vyr
