/*
 * Shows one XML file in a modal dialog whose result is the user's answer: accepted confirms the
 * action, anything else declines it. The constructor only lays out the controls from the request,
 * and the text is read when the window is first shown. The installed hook makes a fresh form for
 * each request, so nothing is carried from one file to the next.
 */
#include "edi/etrade/transport/ui/ShowXMLFrm.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/interaction/BusyCursor.h"

namespace vyr {

using namespace literals;

TShowXMLFrm::TShowXMLFrm(XmlViewRequest request, QWidget* owner)
    : QDialog(owner), request_(std::move(request)) {
  setObjectName("ShowXMLFrm");
  setModal(true);
  setWindowTitle(request_.Caption.empty() ? Caption("顯示 XML 通關資料檔") : QtFromBig5(request_.Caption));
  auto* layout = new QVBoxLayout(this);
  // Adds one line of label and value. A text given in the request replaces the built-in label, and
  // the value label goes back through the reference so that LoadFile can fill it.
  const auto row = [&](const char* name, const char* text, const std::string& given, QLabel*& value,
                       const char* valueName) {
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(given.empty() ? Caption(text) : QtFromBig5(given), this);
    label->setObjectName(name);
    value = new QLabel("(Empty)", this);
    value->setObjectName(valueName);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(label);
    line->addWidget(value, 1);
    layout->addLayout(line);
  };
  row("Label1", "XML 檔資料夾：", request_.FolderLabel, pathLabel_, "XMLFilePathLabel");
  row("Label2", "XML 檔案名稱：", request_.NameLabel, nameLabel_, "XMLFileNameLabel");
  dataMemo_ = new QPlainTextEdit(this);
  dataMemo_->setObjectName("DataMemo");
  dataMemo_->setReadOnly(true);
  dataMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  dataMemo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(dataMemo_, 1);
  auto* buttons = new QHBoxLayout;
  callNotepadBtn_ = CaptionButton(this, "CallNotepadBtn", "用 Notepad 開啟(&N)", false);
  auto* expand = CaptionButton(this, "ExpandSBtn", "用 Notepad 展開(&E)", false);
  auto* ok = CaptionButton(this, "OKBtn", "確定傳輸(&O)", false);
  auto* exit = CaptionButton(this, "ExitBtn", request_.ViewOnly ? "離  開 (&X)" : "取消傳輸(&X)", false);
  connect(callNotepadBtn_, &QPushButton::clicked, this, [this] { CallNotepadBtnClick(); });
  connect(expand, &QPushButton::clicked, this, [this] { ExpandSBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(exit, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  ok->setVisible(!request_.ViewOnly);
  callNotepadBtn_->setVisible(!request_.HideEditorButtons);
  expand->setVisible(!request_.HideEditorButtons);
  for (QPushButton* button : {callNotepadBtn_, expand, ok, exit}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // The screen's height less 70 pixels, 10 pixels from its top.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // A 1920 x 1080 screen gives a window of 1000 x 1010; on a screen 1000 pixels wide or less the
    // width stays as it is.
    resize(area.width() > 1000 ? 1000 : width(), area.height() - 70);
    move(x(), area.top() + 10);
  } else {
    resize(1000, 700);
  }
  PrepareForm(this);
}

void TShowXMLFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again keeps its text instead of reading the file anew.
  if (!loaded_) LoadFile();
}

void TShowXMLFrm::LoadFile() {
  // Set before the reading, so a show event that arrives while the message box below is open does
  // not start a second load.
  loaded_ = true;
  std::vector<std::string> lines;
  // The inner block ends the busy pointer before the message box can appear.
  bool read = false;
  {
    // A large message takes a moment to read and lay out.
    const BusyCursor busy;
    read = XmlViewLines(request_.File, request_.ViewOnly, lines);
  }
  if (!read) {
    // There is no file to open as it stands. The expand button stays and reports the failure
    // itself when its copy cannot be made.
    callNotepadBtn_->hide();
    ShowMessageBox("找不到 "_b5 + request_.File + " 檔 !"_b5, mtWarning, mbOK);
    return;
  }
  std::string folder = FolderOfPath(request_.File);
  if (!request_.ReaderName.empty())
    folder += LocalizeWording("  (本訊息由 "_b5 + request_.ReaderName + " 讀入)"_b5);
  pathLabel_->setText(QtFromBig5(folder));
  nameLabel_->setText(QtFromBig5(NameOfPath(request_.File)));
  const BusyCursor busy;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  dataMemo_->setPlainText(QtFromBig5(text));
}

void TShowXMLFrm::OKBtnClick() { accept(); }

void TShowXMLFrm::ExitBtnClick() { reject(); }

void TShowXMLFrm::CallNotepadBtnClick() { OpenInTextEditor(request_.File); }

// The editor gets the re-indented copy, so changes made there do not reach the message file. Each
// click writes the same copy file again.
void TShowXMLFrm::ExpandSBtnClick() {
  const std::string copy = WriteExpandedXmlCopy(request_.File);
  if (copy.empty()) {
    ShowMessageBox("無法開啟 "_b5 + request_.File + " 檔 !"_b5, mtWarning, mbOK);
    return;
  }
  OpenInTextEditor(copy);
}

void InstallXmlViewer() {
  InstallHook(&XmlViewHooks::ShowXML, [](const XmlViewRequest& request) {
    TShowXMLFrm form(request);
    // Leaving with Escape or the window's close button rejects the dialog too, and so counts as
    // not confirmed.
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace vyr
