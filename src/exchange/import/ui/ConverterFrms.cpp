/*
 * Collects the inputs of two conversions in dialog windows, runs each conversion while the window
 * is open and reports how it ended. The helpers at the top build the rows and buttons both windows
 * share, and keep the text file's name in step with the source. On OK a window copies its fields
 * into a request, brackets the conversion with the run panel's Begin and End, and then reads the
 * returned message to choose the box's icon and the field to focus. Text is Big5 in requests and
 * messages, and Unicode in the widgets.
 */
#include "exchange/import/ui/ConverterFrms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathParts.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/import/convert/PdfToText.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/ui/ConverterRunPanel.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Gives an edit's content in Big5 without surrounding blanks, so a field holding nothing but
// blanks counts as empty in the checks that follow.
std::string ConverterEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

// The buttons row of both windows; OK runs the conversion.
template <class Form>
void AddConverterButtons(Form* form, QVBoxLayout* layout) {
  // Form must be a QDialog with an OKBtnClick method. The handler drops that method's result, so
  // the window stays open after success as well as failure and another file can be converted; the
  // exit button closes it.
  auto* buttons = new QHBoxLayout;
  auto* ok = NamedImportControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), form), "OKBtn");
  auto* exit = NamedImportControl(new QPushButton(QString::fromUtf8("結 束 (&X)"), form), "ExitBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, form, [form] { form->OKBtnClick(); });
  QObject::connect(exit, &QPushButton::clicked, form, &QDialog::reject);
}

// The text file named after the source, with ".TXT".
void NameTextAfterSource(QLineEdit* source, QLineEdit* text) {
  // BOOK.PDF in the source gives BOOK.TXT here. An empty source leaves the text file's name as it
  // is rather than turning it into a bare ".TXT".
  const std::string name = ConverterEditText(source);
  if (!name.empty()) text->setText(QtFromBig5(RemoveFileExt(name) + ".TXT"));
}

// When the source's name changes, the text file follows it.
void FollowSourceName(QLineEdit* source, QLineEdit* text) {
  // textEdited fires for typing but not for setText, so a name put in by the picker doesn't arrive
  // here. Each window therefore connects its source picker to NameTextAfterSource as well.
  QObject::connect(source, &QLineEdit::textEdited, text,
                   [source, text] { NameTextAfterSource(source, text); });
}

// Room for a path of a usual folder depth.
constexpr int kFileNameWidth = 360;

// A row of a file name and its picker button, which opens the file dialog
// on the name's folder with the filter and puts the chosen file in the box.
QToolButton* AddFileRow(QFormLayout* fields, const char* label, QLineEdit* edit, const char* pickerName,
                        std::string filter) {
  auto* row = new QHBoxLayout;
  // The picker becomes a child of the edit's parent, so the edit must already have been created
  // inside the window.
  auto* picker = NamedImportControl(new QToolButton(edit->parentWidget()), pickerName);
  picker->setText(QStringLiteral("..."));
  edit->setMinimumWidth(kFileNameWidth);
  row->addWidget(edit, 1);
  row->addWidget(picker);
  fields->addRow(QString::fromUtf8(label), row);
  // The filter is moved into the handler because it is needed at each click, long after this
  // function has returned. It must be Big5, while the label is UTF-8.
  QObject::connect(picker, &QToolButton::clicked, edit, [edit, filter = std::move(filter)] {
    OpenDialogRequest request;
    request.Filter = LocalizeWording(filter);
    const std::string current = ConverterEditText(edit);
    // With an empty box the request keeps its own defaults for folder and name.
    if (!current.empty()) {
      request.InitialFolder = FolderOfPath(current);
      request.FileName = NameOfPath(current);
    }
    const OpenDialogAnswer answer = ShowOpenDialog(request);
    // An empty path means no file was chosen, and the box keeps its text.
    if (!answer.Path.empty()) edit->setText(QtFromBig5(answer.Path));
  });
  return picker;
}

// These filters are plain UTF-8 literals, so callers pass them through Utf8ToBig5 before giving
// them to AddFileRow.
constexpr const char* kTextFilter = "TXT 檔案 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*";
constexpr const char* kDtxFilter = "DTX 檔案 [*.DTX]|*.DTX|所有檔案 [*.*]|*.*";

// The outside converter's options: one page of positioned text per page.
const std::vector<std::string>& OutsideConverterArguments() {
  // The names between percent signs are placeholders and leave this window unfilled, as part of
  // the request.
  static const std::vector<std::string> arguments = {"-single",    "-novect",     "-norast",      "-pageonly",
                                                     "-nojscript", "-file:%PDF%", "-dest:%DEST%/"};
  return arguments;
}

}  // namespace

// Creates the fields of both modes whatever the mode is, so that OKBtnClick can read each of them
// without a null check. The mode decides which are laid out and visible.
TPDF2TextFrm::TPDF2TextFrm(QWidget* parent, int mode) : QDialog(parent), mode_(mode) {
  setObjectName("PDF2TextFrm");
  setWindowTitle(
      QtFromBig5(mode == 2 ? LocalizeWording("轉換 PDF 至文字檔(內建)"_b5) : "轉換 PDF 至文字檔"_b5));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  // The converter's place comes from the settings, where OKBtnClick puts it after a run with the
  // outside converter.
  exeFile_ = NamedImportControl(new QLineEdit(QtFromBig5(Global.Settings.Text("PDF2HTMLExePath")), this),
                                "EXEFileEdit");
  pdf_ = NamedImportControl(new QLineEdit(this), "PDFEdit");
  txt_ = NamedImportControl(new QLineEdit(this), "TXTEdit");
  lineDot_ = NamedImportControl(new QLineEdit(this), "LineDotEdit");
  charDot_ = NamedImportControl(new QLineEdit(QStringLiteral("6"), this), "CharDotEdit");
  dtx_ = NamedImportControl(new QLineEdit(this), "DTXEdit");
  password_ = NamedImportControl(new QLineEdit(this), "PSWEdit");
  password_->setEchoMode(QLineEdit::Password);
  builtIn_ = NamedImportControl(new QCheckBox(QString::fromUtf8("使用內建功能"), this), "BuildInCBox");
  origin_ = NamedImportControl(new QCheckBox(QString::fromUtf8("左上角"), this), "OriginCBox");
  fine_ = NamedImportControl(new QCheckBox(QString::fromUtf8("精細"), this), "ModeCBox");
  if (mode == 1)
    AddFileRow(fields, "轉換程式", exeFile_, "EXEFileSBtn", "EXE 程式 [*.EXE]|*.EXE|所有檔案 [*.*]|*.*"_b5);
  QToolButton* pdfPicker = AddFileRow(fields, "PDF 來源檔", pdf_, "PDFFileSBtn",
                                      "PDF 檔案 [*.PDF]|*.PDF|HTML 檔案 [*.HTM]|*.HTM|所有檔案 [*.*]|*.*"_b5);
  AddFileRow(fields, "TXT 目的檔", txt_, "TXTFileSBtn", Utf8ToBig5(kTextFilter));
  fields->addRow(QString::fromUtf8("行高"), lineDot_);
  fields->addRow(QString::fromUtf8("字寬"), charDot_);
  AddFileRow(fields, "DTX 轉換檔", dtx_, "DTXSBtn", Utf8ToBig5(kDtxFilter));
  if (mode == 2) fields->addRow(QString::fromUtf8("密碼"), password_);
  layout->addLayout(fields);
  if (mode == 1) layout->addWidget(builtIn_);
  if (mode == 2) {
    layout->addWidget(origin_);
    layout->addWidget(fine_);
  }
  // A widget left out of the layout is still a child of the window and would be drawn over its top
  // left corner, so the ones the mode doesn't use are hidden.
  builtIn_->setVisible(mode == 1);
  exeFile_->setVisible(mode == 1);
  password_->setVisible(mode == 2);
  origin_->setVisible(mode == 2);
  fine_->setVisible(mode == 2);
  // In mode 2 the hidden box is ticked too, which makes OKBtnClick skip its look at the conversion
  // table.
  builtIn_->setChecked(mode == 2);
  doPanel_ = new ConverterRunPanel(this);
  layout->addWidget(doPanel_);
  FollowSourceName(pdf_, txt_);
  // Slots run in the order they were connected. AddFileRow connected the file dialog first, so the
  // chosen path is already in the box when the text file is named after it.
  connect(pdfPicker, &QToolButton::clicked, this, [this] { NameTextAfterSource(pdf_, txt_); });
  AddConverterButtons(this, layout);
  PrepareForm(this);
}

bool TPDF2TextFrm::OKBtnClick() {
  // A table that asks for the built-in extractor ticks its box, so the
  // user sees which way the PDF is read.
  if (!builtIn_->isChecked() && EnglishOnlyTable(ConverterEditText(dtx_))) builtIn_->setChecked(true);
  PdfConvertRequest request;
  request.Source = ConverterEditText(pdf_);
  request.TextFile = ConverterEditText(txt_);
  request.DtxFile = ConverterEditText(dtx_);
  // Unlike the other fields the password isn't trimmed, so blanks at its ends are kept as part of
  // it.
  request.Password = Big5FromQt(password_->text());
  request.TopLeftOrigin = origin_->isChecked();
  request.Fine = fine_->isChecked();
  // Mode 2 forces the built-in extractor; in mode 1 the box decides, including when the conversion
  // table has just ticked it.
  request.BuiltIn = mode_ == 2 || builtIn_->isChecked();
  request.Converter = ConverterEditText(exeFile_);
  request.ConverterArguments = OutsideConverterArguments();
  request.LineHeight = ConverterEditText(lineDot_);
  request.CharWidth = ConverterEditText(charDot_);
  // Begin must come before the conversion, which reports through the progress it returns, and End
  // after it, before a message box appears, so that the wait cursor is gone by then.
  request.Progress = doPanel_->Begin();
  std::string message;
  const bool converted = ConvertPDFHeadless(request, message);
  doPanel_->End();
  // A refused input leaves the focus on the field to mend.
  QLineEdit* refused = nullptr;
  // The refused field is recognised by the wording of the message alone. These literals must stay
  // identical to the messages of ConvertPDFHeadless; a changed text would leave refused null,
  // which loses the focus and also lets the folder below be stored.
  if (message.starts_with("在 "_b5))
    refused = exeFile_;
  else if (message == "PDF 來源檔要輸入 !"_b5 || message == "找不到 PDF 來源檔 !"_b5)
    refused = pdf_;
  else if (message == "找不到 DTX 轉換檔 !"_b5)
    refused = dtx_;
  else if (message == "TXT 目的檔要輸入 !"_b5)
    refused = txt_;
  // The outside converter ran: its folder is remembered for the next time.
  const bool isPdf = Big5UpperCase(ExtractFileExt(request.Source)) == ".PDF";
  // This stands before the test of converted, so the folder is also kept when the run failed for a
  // reason not matched above or was stopped. A source that isn't a PDF, such as an HTM file,
  // leaves the setting alone.
  if (refused == nullptr && isPdf && !request.BuiltIn) {
    // If the field names an .EXE, in upper or lower case, its folder is stored; any other text is
    // taken to be the folder itself.
    const std::string folder = Big5UpperCase(ExtractFileExt(request.Converter)) == ".EXE"
                                   ? FolderOfPath(request.Converter)
                                   : request.Converter;
    // The value in memory serves windows opened later in this session, since the constructor reads
    // it from there; the INI entry keeps it on disk.
    Global.Settings.Texts["PDF2HTMLExePath"] = folder;
    WriteSystemINI("System", "PDF2HTMLExePath", folder);
  }
  if (!converted) {
    // StopAsked still holds its answer after End, because the flag is reset in Begin. A stop the
    // user asked for is shown as information, other failures as a warning.
    ShowMessageBox(message, doPanel_->StopAsked() ? mtInformation : mtWarning, mbOK);
    if (refused != nullptr) refused->setFocus();
    return false;
  }
  ShowMessageBox(LocalizeWording("完成 PDF 轉換成文字檔。"_b5), mtInformation, mbOK);
  return true;
}

// Builds the Word window from the same rows and buttons as the PDF window, but without modes. The
// line height starts empty and the character width starts at 1.74, both in millimetres.
TRTF2TextFrm::TRTF2TextFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("RTF2TextFrm");
  setWindowTitle(QString::fromUtf8("轉換 Word 圖文框資料至文字檔"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  word_ = NamedImportControl(new QLineEdit(this), "WordEdit");
  txt_ = NamedImportControl(new QLineEdit(this), "TXTEdit");
  lineMm_ = NamedImportControl(new QLineEdit(this), "LineMMEdit");
  charMm_ = NamedImportControl(new QLineEdit(QStringLiteral("1.74"), this), "CharMMEdit");
  dtx_ = NamedImportControl(new QLineEdit(this), "DTXEdit");
  fullStory_ = NamedImportControl(new QCheckBox(QString::fromUtf8("全文方式"), this), "FullStoryCBox");
  QToolButton* wordPicker = AddFileRow(
      fields, "Word來源檔", word_, "WordFileSBtn",
      "DOC 檔案 [*.DOC]|*.DOC|RTF 檔案 [*.RTF]|*.RTF|DOCX 檔案 [*.DOCX]|*.DOCX|所有檔案 [*.*]|*.*"_b5);
  AddFileRow(fields, "Text目的檔", txt_, "TXTFileSBtn", Utf8ToBig5(kTextFilter));
  fields->addRow(QString::fromUtf8("行高"), lineMm_);
  fields->addRow(QString::fromUtf8("mm、字寬"), charMm_);
  AddFileRow(fields, "DTX 轉換檔", dtx_, "DTXSBtn", Utf8ToBig5(kDtxFilter));
  layout->addLayout(fields);
  layout->addWidget(fullStory_);
  doPanel_ = new ConverterRunPanel(this);
  layout->addWidget(doPanel_);
  FollowSourceName(word_, txt_);
  // Connected after AddFileRow's own handler, so the file dialog has filled the box before the
  // text file is named after it.
  connect(wordPicker, &QToolButton::clicked, this, [this] { NameTextAfterSource(word_, txt_); });
  AddConverterButtons(this, layout);
  PrepareForm(this);
}

// Follows the same course as the PDF window: fill the request, convert between Begin and End, then
// show the outcome. The result is false when the conversion reports failure, and the message is
// then shown.
bool TRTF2TextFrm::OKBtnClick() {
  WordFramesRequest request;
  request.Source = ConverterEditText(word_);
  request.TextFile = ConverterEditText(txt_);
  request.DtxFile = ConverterEditText(dtx_);
  request.LineHeightMm = lineMm_->text().toDouble();
  request.CharWidthMm = charMm_->text().toDouble();
  request.Progress = doPanel_->Begin();
  std::string message;
  const bool converted = ConvertWordFramesHeadless(request, message);
  doPanel_->End();
  if (!converted) {
    ShowMessageBox(message, doPanel_->StopAsked() ? mtInformation : mtWarning, mbOK);
    // A refused input leaves the focus on the field to mend.
    if (message == "找不到 DTX 轉換檔 !"_b5)
      dtx_->setFocus();
    else if (message == "找不到 Word 來源檔 !"_b5 || message.starts_with("必須是 Word 的"_b5))
      word_->setFocus();
    return false;
  }
  ShowMessageBox(LocalizeWording("轉檔完成。"_b5), mtInformation, mbOK);
  return true;
}

}  // namespace vyr
