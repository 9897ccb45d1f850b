/*
 * Runs a modal text editor over a file or over a string the caller holds. The caller sets the
 * public fields first, showEvent loads the text from them, and SaveText writes it to FileName or
 * back into Text. changed_ decides whether leaving asks a question, and loading_ keeps the loading
 * itself from setting it. The save and leave buttons clear changed_ before they end the dialog,
 * while closing the window goes through closeEvent with its own question. InstallTextFileEditor
 * wraps all this in a function that copies a request into the form and the results back.
 */
#include "design/ui/EditTextFileFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/MemoPrint.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kTextEditorWidth = 640, kTextEditorHeight = 480;
// The help page of the conversion tables, where the editor opens by default.
constexpr int kTextEditorHelpPage = 1134;

}  // namespace

TEditTextFileFrm::TEditTextFileFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TEditTextFileFrm");
  setWindowTitle(Caption("編輯轉換表檔案"));
  resize(kTextEditorWidth, kTextEditorHeight);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QWidget(this);
  heading->setMinimumHeight(28);
  // Both labels sit in the heading without a layout, since showEvent places them by hand. The grey
  // one is created first and so lies beneath the other, as its shadow.
  TitleLabel2 = new QLabel(heading);
  TitleLabel2->setObjectName("TitleLabel2");
  TitleLabel2->setStyleSheet("color: gray");
  TitleLabel1 = new QLabel(heading);
  TitleLabel1->setObjectName("TitleLabel1");
  layout->addWidget(heading);
  DataMemo = new QPlainTextEdit(this);
  DataMemo->setObjectName("DataMemo");
  DataMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(DataMemo, 1);
  auto* buttons = new QHBoxLayout;
  ShowHelpSBtn = CaptionButton(this, "ShowHelpSBtn", "?", false);
  ShowHelpSBtn->setToolTip(Caption("說明"));
  ShowHelpSBtn->hide();
  SaveBtn = CaptionButton(this, "SaveBtn", "存 檔 (&S)", false);
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 (&P)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "離 開 (&X)", false);
  buttons->addWidget(ShowHelpSBtn);
  buttons->addStretch();
  for (QPushButton* button : {SaveBtn, PrintBtn, CancelBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // textChanged also fires when setPlainText fills the editor, so changes under loading_ are not
  // counted as the user's.
  connect(DataMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) changed_ = true;
  });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(ShowHelpSBtn, &QPushButton::clicked, this, [this] { ShowHelpSBtnClick(); });

  PrepareForm(this);
}

// Only the fixed wording is localized. The file name is appended afterwards and stays as it is.
std::string TEditTextFileFrm::Heading() const {
  if (!Title.empty()) return Title;
  const std::string name = FileName.empty() ? "未命名"_b5 : FileName;
  return LocalizeWording("編輯轉換表檔案 ("_b5) + name + ")";
}

// An empty editor gives one empty line, and a text ending in a newline gives an empty last line,
// because split keeps empty parts.
std::vector<std::string> TEditTextFileFrm::Lines() const {
  std::vector<std::string> lines;
  for (const QString& line : DataMemo->toPlainText().split('\n')) lines.push_back(Big5FromQt(line));
  return lines;
}

void TEditTextFileFrm::showEvent(QShowEvent* event) {
  if (FormWidth > 0 && FormHeight > 0) resize(FormWidth, FormHeight);
  setWindowTitle(QtFromBig5(Heading()));
  for (QLabel* label : {TitleLabel1, TitleLabel2}) {
    label->setText(Title.empty() ? QString() : QtFromBig5(Title));
    label->adjustSize();
  }
  // Centred by the width set above: at 640 with a label 200 wide, the title stands at 220 and its
  // shadow at 222, two pixels lower.
  const int left = (width() - TitleLabel1->width()) / 2;
  TitleLabel1->move(left, 0);
  TitleLabel2->move(left + 2, 2);
  loading_ = true;
  std::vector<std::string> lines;
  // TextMode wins over FileName. A named file that does not exist leaves the editor as it is, with
  // no message.
  if (TextMode)
    DataMemo->setPlainText(QtFromBig5(Text));
  else if (!FileName.empty() && LocalFileExists(FileName) && LoadTextLines(FileName, lines)) {
    QStringList texts;
    for (const std::string& line : lines) texts << QtFromBig5(line);
    DataMemo->setPlainText(texts.join('\n'));
  }
  loading_ = false;
  // A text without a file (a new one, or the caller's own text) counts as
  // changed, so closing it by the window asks to save.
  changed_ = FileName.empty();
  SaveBtn->setVisible(!ReadOnly);
  DataMemo->setReadOnly(ReadOnly);
  ShowHelpSBtn->setVisible(ShowHelp);
  QDialog::showEvent(event);
}

bool TEditTextFileFrm::SaveText() {
  if (TextMode) {
    Text = Big5FromQt(DataMemo->toPlainText());
    return true;
  }
  if (FileName.empty()) {
    SaveDialogRequest request;
    request.Filter = "轉換表檔案 [*.DTX]|*.DTX|文字檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5;
    request.InitialFolder = StartFolder;
    std::string chosen = ShowSaveDialog(request);
    if (chosen.empty()) return false;
    // The extension is added only where none was typed: "NOTES" becomes "NOTES.TXT", and "A.DTX"
    // stays.
    if (ExtractFileExt(chosen).empty()) chosen += ".TXT";
    FileName = chosen;
  }
  return SaveStringsWithPrompt(Lines(), FileName);
}

// An unchanged text is accepted without being written. When saving fails or is cancelled, the
// dialog stays open and changed_ stays set.
void TEditTextFileFrm::SaveBtnClick() {
  if (changed_ && !SaveText()) return;
  changed_ = false;
  accept();
}

// The question is asked only for a changed text with a file name. Here YES means discard, the
// opposite of YES in closeEvent.
void TEditTextFileFrm::CancelBtnClick() {
  if (changed_ && !FileName.empty() &&
      ShowMessageBox("要放棄所作的修改請按 [YES],\r\n否則請按 [否]。"_b5, mtInformation, mbYes | mbNo) !=
          mrYes)
    return;
  changed_ = false;
  reject();
}

void TEditTextFileFrm::closeEvent(QCloseEvent* event) {
  if (changed_ && !ReadOnly) {
    if (ShowMessageBox("資料已作了修改。\r\n要存檔請按 [YES],\r\n不要存檔請按 [否]。"_b5, mtConfirmation,
                       mbYes | mbNo) == mrYes) {
      // A failed or cancelled save ignores the event, so the window stays open with the text in
      // it.
      if (!SaveText()) {
        event->ignore();
        return;
      }
      changed_ = false;
      // Returns without QDialog::closeEvent, which would reject the dialog and replace the
      // Accepted result.
      setResult(QDialog::Accepted);
      event->accept();
      return;
    }
    changed_ = false;
  }
  setResult(result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
  QDialog::closeEvent(event);
}

void TEditTextFileFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, HelpNo == 0 ? kTextEditorHelpPage : HelpNo);
    return;
  }
  // QDialog would reject at once on Escape. Going through CancelBtnClick keeps the question about
  // changes.
  if (event->key() == Qt::Key_Escape) {
    CancelBtnClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Prints what the editor holds now, including edits not yet saved.
void TEditTextFileFrm::PrintBtnClick() {
  Report report = BuildMemoPrintReport(Heading());
  RowListSource rows = MemoPrintRows(Heading(), Lines());
  QtTextMeasurer measurer;
  PreviewReport(PrepareReport(report, &rows, measurer), this);
}

// The help text is shown in a second instance of this form. Its FileName is empty, so changed_ is
// set, but ReadOnly keeps closeEvent from asking to save.
void TEditTextFileFrm::ShowHelpSBtnClick() {
  TEditTextFileFrm help(this);
  help.TextMode = true;
  help.ReadOnly = true;
  help.Title = LocalizeWording(HelpCaption);
  help.Text = HelpText;
  help.exec();
}

void InstallTextFileEditor() {
  InstallEditTextFileDialog([](EditTextFileRequest& request) {
    TEditTextFileFrm form(nullptr);
    form.FileName = request.FileName;
    form.Title = request.Caption;
    form.HelpNo = request.HelpTopic;
    form.ReadOnly = request.ReadOnly;
    form.TextMode = request.TextMode;
    form.Text = request.Text;
    form.HelpCaption = request.HelpCaption;
    form.HelpText = request.HelpText;
    form.ShowHelp = !request.HelpText.empty();
    const int result = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
    // The name is handed back whatever the result, so one chosen in the save dialog reaches the
    // caller. Text changes only through SaveText, so after a cancel the caller gets its own text
    // back.
    request.FileName = form.FileName;
    if (request.TextMode) request.Text = form.Text;
    return result;
  });
}

}  // namespace vyr
