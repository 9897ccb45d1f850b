/*
 * Collects two folders and four file names for a customer's text files and hands them to
 * ImportBrevanFiles. The constructor fills the edits from the stored settings and gives each a
 * picker button, which leads to PickFolder or PickFile. A file edit may hold a bare name, meant
 * relative to the folder in TextSrcEdit, or a full path; PickFile produces either form. OkBtnClick
 * gathers the edits into one settings object.
 */
#include "exchange/import/ui/ImportBrevanFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/BrevanImport.h"
#include "exchange/import/ui/CustomerImportControls.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Trimming here gives the pickers and the import the same view of an edit, without blanks typed
// around a path.
std::string BrevanEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

}  // namespace

TImportBrevanFrm::TImportBrevanFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportBrevanFrm");
  setWindowTitle(QString::fromUtf8("匯入 Brevan 資料"));
  const exchange::BrevanSettings settings = exchange::LoadBrevanSettings();
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  // Builds one labelled line and returns its edit. The click handler outlives this constructor, so
  // it captures edit and pick by value; pick receives the form and the edit, which is the
  // signature the three lambdas below share.
  const auto row = [this, fields](const char* label, const char* name, const std::string& value,
                                  const char* button, auto pick) {
    auto* edit = NamedImportControl(new QLineEdit(QtFromBig5(value), this), name);
    edit->setMinimumWidth(380);
    auto* picker = NamedImportControl(new QToolButton(this), button);
    picker->setText("...");
    auto* line = new QHBoxLayout;
    line->addWidget(edit);
    line->addWidget(picker);
    fields->addRow(QString::fromUtf8(label), line);
    connect(picker, &QToolButton::clicked, this, [this, edit, pick] { pick(this, edit); });
    return edit;
  };
  const auto folderText = [](TImportBrevanFrm* form, QLineEdit* edit) { form->PickFolder(edit, true); };
  const auto folderDBD = [](TImportBrevanFrm* form, QLineEdit* edit) { form->PickFolder(edit, false); };
  const auto file = [](TImportBrevanFrm* form, QLineEdit* edit) { form->PickFile(edit); };
  TextSrcEdit = row("原始文字檔資料夾", "TextSrcEdit", settings.SourceFolder, "TextSrcSBtn", folderText);
  InvoiceEdit = row("Invoice 檔名", "InvoiceEdit", settings.InvoiceName, "InvoiceSBtn", file);
  InvoiceDEdit = row("InvoiceDetail", "InvoiceDEdit", settings.InvoiceDetailName, "InvoiceDSBtn", file);
  PackingEdit = row("Packing 檔名", "PackingEdit", settings.PackingName, "PackingSBtn", file);
  PackingDEdit = row("PackingDetail", "PackingDEdit", settings.PackingDetailName, "PackingDSBtn", file);
  DBDPathEdit = row("DBD 資料檔資料夾", "DBDPathEdit", settings.DataFolder, "DBDPathSBtn", folderDBD);
  layout->addLayout(fields);
  AddOkCloseButtons(this, layout, [this] { OkBtnClick(); });
  PrepareForm(this);
}

// textFolder selects only the wording and file pattern of the dialog; the chosen folder goes into
// the given edit either way.
void TImportBrevanFrm::PickFolder(QLineEdit* edit, bool textFolder) {
  PickFolderIntoEdit(edit,
                     textFolder ? "原始文字檔資料夾 (*.TXT)|*.TXT"_b5 : "DBD 資料檔資料夾 (*.DBD)|*.DBD"_b5);
}

void TImportBrevanFrm::PickFile(QLineEdit* edit) {
  const std::string source = AddPathBackslash(BrevanEditText(TextSrcEdit));
  const std::string current = BrevanEditText(edit);
  OpenDialogRequest request;
  request.Filter = LocalizeWording("文字檔 (*TXT) |*.TXT|所有檔案 (*.*)|*.*"_b5);
  // A slash in the present text means it names its own folder: "/a/b/inv.txt" opens the dialog in
  // /a/b, while "inv.txt" opens it in the source folder.
  request.InitialFolder = current.find('/') != std::string::npos ? FolderOfPath(current) : source;
  request.FileName = current;
  const std::string chosen = ShowOpenDialog(request).Path;
  if (chosen.empty()) return;
  // A file of the source folder is kept by its name alone.
  const bool inSource = Big5SameText(FolderOfPath(chosen), source);
  // Cutting by source.size() fits because the folder has just been found equal to source, ending
  // separator included. With source "/data/brevan/", 13 characters, "/data/brevan/INV.TXT" becomes
  // "INV.TXT"; a file in a subfolder does not match and keeps its full path.
  edit->setText(QtFromBig5(inSource ? chosen.substr(source.size()) : chosen));
}

void TImportBrevanFrm::OkBtnClick() {
  exchange::BrevanSettings settings;
  settings.SourceFolder = BrevanEditText(TextSrcEdit);
  settings.InvoiceName = BrevanEditText(InvoiceEdit);
  settings.InvoiceDetailName = BrevanEditText(InvoiceDEdit);
  settings.PackingName = BrevanEditText(PackingEdit);
  settings.PackingDetailName = BrevanEditText(PackingDEdit);
  settings.DataFolder = BrevanEditText(DBDPathEdit);
  exchange::ImportBrevanFiles(settings);
  // The folder edits are refilled from settings after the call, so they show the values the import
  // ran with, at least trimmed. The file names are left as typed.
  TextSrcEdit->setText(QtFromBig5(settings.SourceFolder));
  DBDPathEdit->setText(QtFromBig5(settings.DataFolder));
}

}  // namespace vyr
