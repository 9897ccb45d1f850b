/*
 * Asks for the path of a reference file, typed or picked in an open dialog, and offers this to
 * sheet imports through a hook. AskRefFileName wraps the dialog: it sets the filter and the
 * proposed name, runs it and returns the name on OK. InstallSheetReferenceDialog has to run before
 * an import can reach the dialog through SheetReferenceHooks.
 */
#include "exchange/import/ui/RefFileNameFrm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TRefFileNameFrm::TRefFileNameFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("RefFileNameFrm");
  setWindowTitle(QString::fromUtf8("匯入資料的參考檔名"));
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  refFileName_ = NamedImportControl(new QLineEdit(this), "RefFileNameEdit");
  refFileName_->setMinimumWidth(420);
  auto* open = NamedImportControl(new QToolButton(this), "OpenDataSBtn");
  open->setText(QStringLiteral("..."));
  nameRow->addWidget(refFileName_, 1);
  nameRow->addWidget(open);
  layout->addLayout(nameRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = NamedImportControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), this), "OKBtn");
  auto* cancel = NamedImportControl(new QPushButton(QString::fromUtf8("取 消 (&X)"), this), "CancelBtn");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(open, &QToolButton::clicked, this, [this] { OpenDataSBtnClick(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  PrepareForm(this);
}

void TRefFileNameFrm::SetRefFileName(const std::string& name) { refFileName_->setText(QtFromBig5(name)); }

// Trimmed here, so a name of blanks alone counts as empty both for the start folder and for the
// caller.
std::string TRefFileNameFrm::RefFileName() const { return Trim(Big5FromQt(refFileName_->text())); }

void TRefFileNameFrm::OpenDataSBtnClick() {
  const std::string current = RefFileName();
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇要匯入的參考檔名稱"_b5);
  request.Filter = Filter + "|所有檔案 [*.*]|*.*"_b5;
  // The dialog opens beside the file already named, or in the user's folder when the field is
  // empty.
  request.InitialFolder = current.empty() ? UserFilesFolder() : FolderOfPath(current);
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // Cancelling gives an empty path, and the name typed before is kept.
  if (!answer.Path.empty()) SetRefFileName(answer.Path);
}

// The name is both input and output: it is proposed in the field and overwritten on OK only, so a
// caller keeps its old value after Cancel. An empty filter leaves the form's default in place. OK
// does not check the name, which may come back empty or name no existing file.
bool AskRefFileName(const std::string& filter, std::string& name, QWidget* parent) {
  TRefFileNameFrm form(parent);
  if (!filter.empty()) form.Filter = filter;
  form.SetRefFileName(name);
  if (form.exec() != QDialog::Accepted) return false;
  name = form.RefFileName();
  return true;
}

void InstallSheetReferenceDialog() {
  // The import side knows just the hook and not this window. The callback passes on false after
  // Cancel, and the dialog has no parent because the hook hands over nothing but the name.
  HooksOf<SheetReferenceHooks>().Install(&SheetReferenceHooks::AskReferenceFile, [](std::string& name) {
    return AskRefFileName("Excel 檔案(*.xls)|*.xls|CSV 檔案(*.csv)|*.csv"_b5, name);
  });
}

}  // namespace vyr
