#include "exchange/import/ui/ConverterFrms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DataFilePaths.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SettingsFiles.h"
#include "common/Wording.h"
#include "common/ui/PrepareForm.h"
#include "exchange/import/convert/PdfToText.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/ui/ConverterRunPanel.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

std::string ConverterEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

// The buttons row of both windows; OK runs the conversion.
template <class Form>
void AddConverterButtons(Form* form, QVBoxLayout* layout) {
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

// When the source's name changes, the text file becomes it with ".TXT".
void FollowSourceName(QLineEdit* source, QLineEdit* text) {
  QObject::connect(source, &QLineEdit::textEdited, text, [source, text] {
    const std::string name = ConverterEditText(source);
    if (!name.empty()) text->setText(QtFromBig5(RemoveFileExt(name) + ".TXT"));
  });
}

// The outside converter's options: one page of positioned text per page.
const std::vector<std::string>& OutsideConverterArguments() {
  static const std::vector<std::string> arguments = {"-single",    "-novect",     "-norast",      "-pageonly",
                                                     "-nojscript", "-file:%PDF%", "-dest:%DEST%/"};
  return arguments;
}

}  // namespace

TPDF2TextFrm::TPDF2TextFrm(QWidget* parent, int mode) : QDialog(parent), mode_(mode) {
  setObjectName("PDF2TextFrm");
  setWindowTitle(
      QtFromBig5(mode == 2 ? LocalizeWording("轉換 PDF 至文字檔(內建)"_b5) : "轉換 PDF 至文字檔"_b5));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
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
  if (mode == 1) fields->addRow(QString::fromUtf8("轉換程式"), exeFile_);
  fields->addRow(QString::fromUtf8("PDF 來源檔"), pdf_);
  fields->addRow(QString::fromUtf8("TXT 目的檔"), txt_);
  fields->addRow(QString::fromUtf8("行高"), lineDot_);
  fields->addRow(QString::fromUtf8("字寬"), charDot_);
  fields->addRow(QString::fromUtf8("DTX 轉換檔"), dtx_);
  if (mode == 2) fields->addRow(QString::fromUtf8("密碼"), password_);
  layout->addLayout(fields);
  if (mode == 1) layout->addWidget(builtIn_);
  if (mode == 2) {
    layout->addWidget(origin_);
    layout->addWidget(fine_);
  }
  builtIn_->setVisible(mode == 1);
  exeFile_->setVisible(mode == 1);
  password_->setVisible(mode == 2);
  origin_->setVisible(mode == 2);
  fine_->setVisible(mode == 2);
  builtIn_->setChecked(mode == 2);
  doPanel_ = new ConverterRunPanel(this);
  layout->addWidget(doPanel_);
  FollowSourceName(pdf_, txt_);
  AddConverterButtons(this, layout);
  PrepareForm(this);
}

bool TPDF2TextFrm::OKBtnClick() {
  PdfConvertRequest request;
  request.Source = ConverterEditText(pdf_);
  request.TextFile = ConverterEditText(txt_);
  request.DtxFile = ConverterEditText(dtx_);
  request.Password = Big5FromQt(password_->text());
  request.TopLeftOrigin = origin_->isChecked();
  request.Fine = fine_->isChecked();
  request.BuiltIn = mode_ == 2 || builtIn_->isChecked();
  request.Converter = ConverterEditText(exeFile_);
  request.ConverterArguments = OutsideConverterArguments();
  request.LineHeight = ConverterEditText(lineDot_);
  request.CharWidth = ConverterEditText(charDot_);
  request.Progress = doPanel_->Begin();
  std::string message;
  const bool converted = ConvertPDFHeadless(request, message);
  doPanel_->End();
  if (!converted) {
    ShowMessageBox(message, doPanel_->StopAsked() ? mtInformation : mtWarning, mbOK);
    return false;
  }
  if (!request.BuiltIn) {
    Global.Settings.Texts["PDF2HTMLExePath"] = request.Converter;
    WriteSystemINI("System", "PDF2HTMLExePath", request.Converter);
  }
  ShowMessageBox(LocalizeWording("完成 PDF 轉換成文字檔。"_b5), mtInformation, mbOK);
  return true;
}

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
  fields->addRow(QString::fromUtf8("Word來源檔"), word_);
  fields->addRow(QString::fromUtf8("Text目的檔"), txt_);
  fields->addRow(QString::fromUtf8("行高"), lineMm_);
  fields->addRow(QString::fromUtf8("mm、字寬"), charMm_);
  fields->addRow(QString::fromUtf8("DTX 轉換檔"), dtx_);
  layout->addLayout(fields);
  layout->addWidget(fullStory_);
  doPanel_ = new ConverterRunPanel(this);
  layout->addWidget(doPanel_);
  FollowSourceName(word_, txt_);
  AddConverterButtons(this, layout);
  PrepareForm(this);
}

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
    return false;
  }
  ShowMessageBox(LocalizeWording("轉檔完成。"_b5), mtInformation, mbOK);
  return true;
}

}  // namespace vyr
