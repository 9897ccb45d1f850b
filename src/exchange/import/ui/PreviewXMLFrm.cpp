/*
 * Shows an XML file as read-only text in a chosen encoding and saves a copy of the result. Picking
 * a file, asking for a reread or clicking an encoding all lead to ReadBtnClick, which hands the
 * name and encoding to PreviewXmlFile. A successful read fills the memo and savedText_ together
 * and brings up the save button. Saving writes savedText_, not the memo's content, so a read has
 * to succeed first.
 */
#include "exchange/import/ui/PreviewXMLFrm.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/PrepareForm.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TPreviewXMLFrm::TPreviewXMLFrm(const std::string& startFolder, QWidget* parent)
    : QDialog(parent), startFolder_(startFolder) {
  setObjectName("PreviewXMLFrm");
  setWindowTitle(QString::fromUtf8("預覽 XML 檔"));
  resize(900, 640);
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileName_ = NamedImportControl(new QLineEdit(this), "XMLFNameEdit");
  auto* select = NamedImportControl(new QToolButton(this), "SelectXMLFileSBtn");
  select->setText(QStringLiteral("..."));
  fileRow->addWidget(fileName_, 1);
  fileRow->addWidget(select);
  layout->addLayout(fileRow);
  auto* encodings = new QHBoxLayout;
  // The group gives the four buttons one common click signal. None is checked at the start, which
  // ChosenEncoding reports as None.
  auto* group = new QButtonGroup(this);
  auto radio = [this, encodings, group](const char* caption, const char* name) {
    auto* button = NamedImportControl(new QRadioButton(QString::fromUtf8(caption), this), name);
    encodings->addWidget(button);
    group->addButton(button);
    return button;
  };
  ascii_ = radio("ASCII", "ASCIIRBtn");
  utf8_ = radio("UTF-8", "UTF8RBtn");
  utf16LE_ = radio("UTF16LE", "UTF16LERBtn");
  utf16BE_ = radio("UTF16BE", "UTF16BERBtn");
  encodings->addStretch();
  readBtn_ = NamedImportControl(new QPushButton(QString::fromUtf8("重讀"), this), "ReadBtn");
  saveBtn_ = NamedImportControl(new QPushButton(QString::fromUtf8("存 檔(&S)"), this), "SaveBtn");
  auto* exit = NamedImportControl(new QPushButton(QString::fromUtf8("離 開(&X)"), this), "ExitBtn");
  // The reread button appears when a read is tried without an encoding, and the save button once
  // there is text to save.
  readBtn_->setVisible(false);
  saveBtn_->setVisible(false);
  encodings->addWidget(readBtn_);
  encodings->addWidget(saveBtn_);
  encodings->addWidget(exit);
  layout->addLayout(encodings);
  memo_ = NamedImportControl(new QPlainTextEdit(this), "XMLMemo");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(memo_, 1);
  connect(select, &QToolButton::clicked, this, [this] { SelectXMLFileSBtnClick(); });
  connect(fileName_, &QLineEdit::returnPressed, this, [this] { ReadBtnClick(); });
  connect(readBtn_, &QPushButton::clicked, this, [this] { ReadBtnClick(); });
  connect(saveBtn_, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  // Another encoding reads the file again at once.
  connect(group, &QButtonGroup::buttonClicked, this, [this] {
    // An empty file name is passed over, so an encoding can be picked before a file without an
    // error message.
    if (!Trim(Big5FromQt(fileName_->text())).empty()) ReadBtnClick();
  });
  PrepareForm(this);
}

// None means that no button is checked yet; the reader is still called with it, and its answer
// decides what follows.
XmlPreviewEncoding TPreviewXMLFrm::ChosenEncoding() const {
  if (ascii_->isChecked()) return XmlPreviewEncoding::Ansi;
  if (utf8_->isChecked()) return XmlPreviewEncoding::Utf8;
  if (utf16LE_->isChecked()) return XmlPreviewEncoding::Utf16LE;
  if (utf16BE_->isChecked()) return XmlPreviewEncoding::Utf16BE;
  return XmlPreviewEncoding::None;
}

void TPreviewXMLFrm::SelectXMLFileSBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇 XML 檔"_b5;
  request.Filter = "*.xml (XML 檔)|*.xml|*.* (All Files)|*.*"_b5;
  request.InitialFolder = startFolder_;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // A cancelled dialog gives an empty path and leaves the name and the shown text as they were.
  if (answer.Path.empty()) return;
  fileName_->setText(QtFromBig5(answer.Path));
  // A file that does not declare UTF-8 keeps the encoding chosen before. Checking the button from
  // code does not emit buttonClicked, so the file is read once, by the call below.
  if (XmlFileDeclaresUtf8(answer.Path)) utf8_->setChecked(true);
  ReadBtnClick();
}

void TPreviewXMLFrm::ReadBtnClick() {
  const std::string file = Trim(Big5FromQt(fileName_->text()));
  const XmlPreviewEncoding encoding = ChosenEncoding();
  // Shown before the read, so that the button is there to try again even when the read fails.
  if (encoding == XmlPreviewEncoding::None) readBtn_->setVisible(true);
  const XmlPreview preview = PreviewXmlFile(file, encoding);
  if (!preview.Ok) {
    // A failed read leaves the memo and savedText_ from the last good one, so the two still belong
    // together.
    ShowMessageBox(preview.Error, mtWarning, mbOK);
    return;
  }
  QStringList lines;
  for (const std::string& line : preview.Lines) lines << QtFromBig5(line);
  memo_->setPlainText(lines.join(QLatin1Char('\n')));
  // Held apart from the displayed lines, which have been converted for the memo; SaveBtnClick
  // writes this text unchanged.
  savedText_ = preview.SavedText;
  saveBtn_->setVisible(true);
  readBtn_->setVisible(false);
}

// The copy is saved in UTF-8, the encoding its declaration names.
void TPreviewXMLFrm::SaveBtnClick() {
  SaveDialogRequest request;
  request.Title = "預覽 XML 檔"_b5;
  request.Filter = "*.xml (xml file)|*.xml|*.* (all files)|*.*";
  request.InitialFolder = startFolder_;
  // The proposed name carries a prefix to set the copy apart from its source: orders.xml is
  // proposed as test-orders.xml.
  request.FileName = "test-" + NameOfPath(Trim(Big5FromQt(fileName_->text())));
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return;
  WriteFileAtomically(chosen, savedText_);
}

}  // namespace vyr
