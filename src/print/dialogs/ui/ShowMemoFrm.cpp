/*
 * Shows lines of text in a read-only viewer that can save them to a file or preview them as a
 * report. Text comes in and goes out as Big5 and is held by the edit control in between, so saving
 * and printing both read it back from there through Lines. Title, sizes and screen font are plain
 * fields applied when the window is shown, which is why they must be set before exec.
 * InstallMemoViewer makes the viewer available to the import and the backup log through hooks.
 */
#include "print/dialogs/ui/ShowMemoFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/SaveDialog.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "formats/exchange/ExchangeImport.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/MemoPrint.h"
#include "shell/backup/BackupLogView.h"

namespace vyr {

using namespace literals;

namespace {

// The starting size of the window; showEvent falls back to it for a width or height that was not
// given.
constexpr int kDesignedWidth = 720, kDesignedHeight = 547;

}  // namespace

TShowMemoFrm::TShowMemoFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TShowMemoFrm");
  setWindowTitle(Caption("顯示筆記資料"));
  resize(kDesignedWidth, kDesignedHeight);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QWidget(this);
  heading->setMinimumHeight(28);
  // TitleLabel2 is created first so that it lies beneath TitleLabel1: of overlapping siblings, Qt
  // draws the later one on top. Both are placed by hand in showEvent, as a layout would not let
  // them overlap.
  TitleLabel2 = new QLabel(heading);
  TitleLabel2->setObjectName("TitleLabel2");
  TitleLabel1 = new QLabel(heading);
  TitleLabel1->setObjectName("TitleLabel1");
  for (QLabel* label : {TitleLabel1, TitleLabel2}) {
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
  }
  TitleLabel2->setStyleSheet("color: gray");
  layout->addWidget(heading);
  DataMemo = new QPlainTextEdit(this);
  DataMemo->setObjectName("DataMemo");
  DataMemo->setReadOnly(true);
  // Without wrapping, a long line scrolls sideways and stays one line on screen.
  DataMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(DataMemo, 1);
  auto* buttons = new QHBoxLayout;
  SaveBtn = CaptionButton(this, "SaveBtn", "存 檔 (&S)");
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 (&P)");
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)");
  buttons->addStretch();
  for (QPushButton* button : {SaveBtn, PrintBtn, ExitBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBitBtnClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBitBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The window caption, both labels and the printout take their heading from here, so an empty Title
// gets the same default in all of them.
std::string TShowMemoFrm::Heading() const { return Title.empty() ? "顯示筆記資料"_b5 : Title; }

void TShowMemoFrm::SetLines(const std::vector<std::string>& lines) {
  QStringList texts;
  for (const std::string& line : lines) texts << QtFromBig5(line);
  DataMemo->setPlainText(texts.join('\n'));
}

// Reverses SetLines by splitting at line breaks. "A", "" and "B" come back as three lines, but an
// empty list comes back as one empty line, because splitting an empty text gives one empty piece.
std::vector<std::string> TShowMemoFrm::Lines() const {
  std::vector<std::string> lines;
  for (const QString& line : DataMemo->toPlainText().split('\n'))
    lines.push_back(Utf8ToBig5(line.toStdString()));
  return lines;
}

// Applies the fields set by the caller. A FormWidth of 900 with no height gives 900 by 547 for a
// window still at its designed size.
void TShowMemoFrm::showEvent(QShowEvent* event) {
  // Each of the two sizes keeps the designed one when it is not given.
  resize(FormWidth > 0 ? FormWidth : width(), FormHeight > 0 ? FormHeight : height());
  if (!MemoFontName.empty() || MemoFontSize > 0) {
    // Starting from the present font keeps its size when only a name is given, and its family when
    // only a size is given.
    QFont font = DataMemo->font();
    if (!MemoFontName.empty()) font.setFamilies(FontFamiliesFor(MemoFontName));
    if (MemoFontSize > 0) font.setPointSizeF(MemoFontSize);
    DataMemo->setFont(font);
  }
  setWindowTitle(QtFromBig5(Heading()));
  for (QLabel* label : {TitleLabel1, TitleLabel2}) {
    label->setText(QtFromBig5(Heading()));
    label->adjustSize();
  }
  // Needs the resize and adjustSize above, since it uses both widths: a window of 720 and a label
  // of 200 put the heading at 260 and its gray copy at 262, two pixels lower, as a shadow.
  // Resizing the window later does not move them.
  const int left = (width() - TitleLabel1->width()) / 2;
  TitleLabel1->move(left, 0);
  TitleLabel2->move(left + 2, 2);
  QDialog::showEvent(event);
}

void TShowMemoFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1301);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TShowMemoFrm::SaveBitBtnClick() {
  SaveDialogRequest request;
  request.Filter = "文字檔案 [*.TXT]|*.TXT"_b5;
  request.InitialFolder = UserFilesFolder();
  const std::string file = ShowSaveDialog(request);
  // An empty name means that no file was chosen, so nothing is written.
  if (file.empty()) return;
  SaveStringsWithPrompt(Lines(), file);
}

// The row source and the measurer are locals handed to PrepareReport, so the pages are laid out
// before this returns.
ReportDocument MemoPrintDocument(const std::string& title, const std::string& heading,
                                 const std::vector<std::string>& lines, double fontSize,
                                 const std::string& fontName) {
  Report report = BuildMemoPrintReport(title, fontSize, fontName);
  RowListSource rows = MemoPrintRows(heading, lines);
  QtTextMeasurer measurer;
  return PrepareReport(report, &rows, measurer);
}

ReportDocument TShowMemoFrm::PrintDocument() const {
  // The heading goes to the printout only; the viewer's lines stay as shown.
  return MemoPrintDocument(Heading(), Heading(), Lines(), PrintFontSize, PrintFontName);
}

void TShowMemoFrm::PrintBitBtnClick() { PreviewReport(PrintDocument(), this); }

// Blocks until the viewer is closed. The title is set before exec because showEvent reads it.
void ShowMemoLines(const std::string& title, const std::vector<std::string>& lines, QWidget* parent) {
  TShowMemoFrm form(parent);
  form.Title = title;
  form.SetLines(lines);
  form.exec();
}

// The import hands over one text, which is split into lines first; the backup log already has a
// list. Neither passes a parent, so the viewer opens as a window of its own.
void InstallMemoViewer() {
  InstallHook(&exchange::ExchangeImportHooks::ShowMemo,
              [](const std::string& heading, const std::string& text) {
                ShowMemoLines(heading, SplitTextLines(text));
              });
  InstallShowLogMemo(
      [](const std::string& title, const std::vector<std::string>& lines) { ShowMemoLines(title, lines); });
}

}  // namespace vyr
