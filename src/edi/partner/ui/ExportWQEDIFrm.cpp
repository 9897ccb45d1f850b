/*
 * Exports the open data file as one of three WQEDI messages, each with its own row of folder,
 * export and edit controls. The row index is shared by kWQEDIMessages and the widget arrays, while
 * the click handlers receive the message number and turn it back into a row with RowOf. Stored
 * folders are loaded when the form is first shown and written back by the exit button. An export
 * leaves its findings and time stamp in messages_ and timeStamp_, from which the log is saved
 * later.
 */
#include "edi/partner/ui/ExportWQEDIFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "edi/partner/WQEDIExport.h"
#include "edi/partner/ui/EDILogPanel.h"
#include "edi/partner/ui/EditEDITableForm.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

constexpr int kClosedHeight = 330;
constexpr int kOpenHeight = 540;

}  // namespace

// Finds the row of a message number, so 214, the second message, gives 1. An unknown number falls
// back to row 0, which keeps the result a valid index.
int TExportWQEDIFrm::RowOf(int message) {
  for (std::size_t i = 0; i < kWQEDIMessages.size(); ++i)
    if (kWQEDIMessages[i] == message) return static_cast<int>(i);
  return 0;
}

TExportWQEDIFrm::TExportWQEDIFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExportWQEDIFrm");
  setWindowTitle(Caption("匯出 WQEDI 格式"));
  auto* layout = new QVBoxLayout(this);
  auto* rows = new QGridLayout;
  // Runs parallel to kWQEDIMessages: caption i belongs to message i, so a change of order or count
  // there must be made here too, and in the three-element widget arrays.
  const char* exportCaptions[] = {"匯出 &210", "匯出 2&14", "匯出 &310"};
  for (std::size_t i = 0; i < kWQEDIMessages.size(); ++i) {
    const int message = kWQEDIMessages[i];
    // The number becomes part of the object names, for example Expt210PathEdit in the first row.
    const QString n = QString::number(message);
    const int row = static_cast<int>(i);
    rows->addWidget(new QLabel(Caption("匯出資料夾"), this), row, 0);
    ExptPathEdit[i] = new QLineEdit(this);
    ExptPathEdit[i]->setObjectName("Expt" + n + "PathEdit");
    rows->addWidget(ExptPathEdit[i], row, 1);
    ExptPathSBtn[i] = new QToolButton(this);
    ExptPathSBtn[i]->setObjectName("Expt" + n + "PathSBtn");
    ExptPathSBtn[i]->setText("...");
    ExptPathSBtn[i]->setToolTip(Caption("選擇 WQ EDI856 匯入資料檔"));
    rows->addWidget(ExptPathSBtn[i], row, 2);
    ExptBitBtn[i] =
        CaptionButton(this, ("Expt" + n + "BitBtn").toLatin1().constData(), exportCaptions[i], false);
    rows->addWidget(ExptBitBtn[i], row, 3);
    EditEDIBitBtn[i] = CaptionButton(this, ("EditEDI" + n + "BitBtn").toLatin1().constData(),
                                     ("編輯 " + std::to_string(message)).c_str(), false);
    rows->addWidget(EditEDIBitBtn[i], row, 4);
    // The handlers capture the message by value, since the loop's local is gone by the time a
    // button is clicked.
    connect(ExptPathSBtn[i], &QToolButton::clicked, this, [this, message] { ExptPathSBtnClick(message); });
    connect(ExptBitBtn[i], &QPushButton::clicked, this, [this, message] { ExptBitBtnClick(message); });
    connect(EditEDIBitBtn[i], &QPushButton::clicked, this, [this, message] { EditEDIBitBtnClick(message); });
  }
  layout->addLayout(rows);
  auto* bottom = new QHBoxLayout;
  OKDateCBox = new QCheckBox(Caption("自動填入結案日期"), this);
  OKDateCBox->setObjectName("OKDateCBox");
  bottom->addWidget(OKDateCBox);
  bottom->addStretch(1);
  ExitBitBtn = CaptionButton(this, "ExitBitBtn", "離 開 (&X)", false);
  bottom->addWidget(ExitBitBtn);
  layout->addLayout(bottom);

  const EDILogPanel log = BuildEDILogPanel(this, "儲存 &Log 檔", "離  開 (&X)");
  MsgPanel = log.MsgPanel;
  MsgMemo = log.MsgMemo;
  SaveSBtn = log.SaveSBtn;
  ExitSBtn = log.ExitSBtn;
  layout->addWidget(MsgPanel, 1);

  connect(ExitBitBtn, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
  connect(SaveSBtn, &QPushButton::clicked, this, [this] { SaveSBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  resize(640, kClosedHeight);
}

void TExportWQEDIFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event each time the window appears. Loading only on the first keeps folders
  // the user has edited from being overwritten by the stored ones.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TExportWQEDIFrm::FormShow() {
  for (std::size_t i = 0; i < kWQEDIMessages.size(); ++i)
    ExptPathEdit[i]->setText(QtFromBig5(ReadWQEDIFolder(kWQEDIMessages[i])));
  OKDateCBox->setChecked(ReadWQEDIOKDate());
  for (QPushButton* edit : EditEDIBitBtn) edit->setEnabled(Global.Supervisor);
}

// Shows or folds away the message area. The form's own exit button is hidden while the area is
// open, leaving the panel's buttons to close it.
void TExportWQEDIFrm::OpenMessageArea(bool open) {
  messageAreaOpen_ = open;
  MsgPanel->setVisible(open);
  ExitBitBtn->setVisible(!open);
  // The move must precede the resize, because it needs the old height. Opening from 330 to 540
  // shifts the form up by (540 - 330) / 2 = 105; closing gives -105 and brings it back down. If
  // the height does not change, neither does the position.
  const int height = open ? kOpenHeight : kClosedHeight;
  // The form grows upwards so that it stays centred.
  if (isVisible()) move(x(), y() - (height - this->height()) / 2);
  resize(width(), height);
}

// Runs the export of one row. The area is opened and cleared first, so findings of an earlier run
// are gone, and it is folded again if this run reports nothing.
void TExportWQEDIFrm::ExptBitBtnClick(int message) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  OpenMessageArea(true);
  MsgMemo->clear();
  const TDateTime moment = Now();
  timeStamp_ = WQEDITimeStamp(moment);
  // Uses the folder as it stands in the edit, whether or not it has been stored yet.
  const std::string folder = Big5FromQt(ExptPathEdit[static_cast<std::size_t>(RowOf(message))]->text());
  const WQEDIExportResult result = ExportWQEDI(message, folder, OKDateCBox->isChecked(), moment);
  messages_ = result.Messages;
  if (messages_.empty()) {
    OpenMessageArea(false);
  } else {
    std::string text;
    for (const std::string& line : messages_) text += line + "\n";
    // Only the displayed text goes through the regional wording; messages_ keeps the lines as the
    // export returned them, and those are what SaveSBtnClick writes.
    MsgMemo->setPlainText(QtFromBig5(LocalizeWording(text)));
  }
  QApplication::restoreOverrideCursor();
}

void TExportWQEDIFrm::EditEDIBitBtnClick(int message) {
  if (!Global.Supervisor) return;
  // For 210 this opens the table EDI210 with 210 as the message in the title.
  OpenEDITableEditor(this, "EDI" + std::to_string(message), std::to_string(message));
}

// Chooses a folder through a file dialog: the preset file name is a hint to press open inside the
// folder, and the name is cut off the answer again.
void TExportWQEDIFrm::ExptPathSBtnClick(int message) {
  QLineEdit* edit = ExptPathEdit[static_cast<std::size_t>(RowOf(message))];
  OpenDialogRequest request;
  request.Filter = Utf8ToBig5("WQ EDI 資料檔 [*.TXT]|*.TXT|WQ EDI856 資料檔 [*.EDI]|*.EDI|所有檔案|*.TXT");
  request.DefaultExtension = ".TXT";
  request.FileName = Utf8ToBig5("選擇資料夾後直接按開啟");
  request.InitialFolder = Big5FromQt(edit->text());
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  // Cuts at the last slash, so C:/WQ/OUT/A.TXT becomes C:/WQ/OUT; a path without a slash is taken
  // whole. Searching bytes works for Big5 text because a slash never occurs as the second byte of
  // a character.
  const std::size_t slash = answer.Path.find_last_of('/');
  edit->setText(QtFromBig5(slash == std::string::npos ? answer.Path : answer.Path.substr(0, slash)));
}

// Stores the three folders and the date option before closing; edits are not stored as they are
// typed.
void TExportWQEDIFrm::ExitBitBtnClick() {
  std::array<std::string, 3> folders;
  for (std::size_t i = 0; i < folders.size(); ++i) folders[i] = Big5FromQt(ExptPathEdit[i]->text());
  SaveWQEDISettings(folders, OKDateCBox->isChecked());
  close();
}

void TExportWQEDIFrm::SaveSBtnClick() {
  // An empty result means no log was saved, so the area stays open with the findings still in
  // view.
  if (SaveWQEDILog(messages_, timeStamp_).empty()) return;
  OpenMessageArea(false);
}

// Folds the area without saving; messages_ is kept until the next export replaces it.
void TExportWQEDIFrm::ExitSBtnClick() { OpenMessageArea(false); }

void OpenWQEDIExport() {
  TExportWQEDIFrm form(QApplication::activeWindow());
  form.exec();
}

}  // namespace vyr
