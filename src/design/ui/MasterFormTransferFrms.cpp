/*
 * Copies forms or blocks between the loaded master form's work folder, WorkMainPath, and another
 * master-form file read into WorkSourcePath. The import lists the other file and copies into
 * WorkMainPath without writing a master-form file; the export lists WorkMainPath, copies into
 * WorkSourcePath and saves that folder as the target. Form lines carry their number as a key,
 * block lines are known by their text, and OK turns the taken lines into copy calls. done() clears
 * WorkSourcePath and restores the state kept at opening, so the save must come before accept().
 */
#include "design/ui/MasterFormTransferFrms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/MasterFormExchange.h"
#include "design/ui/OtherNoFrm.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/DbError.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Works on the path's text, so the file need not exist. With the current folder /work,
// "a/../b.DBT" becomes "/work/b.DBT".
std::string FullMasterFormPath(const std::string& file) {
  return FromFsPath(std::filesystem::absolute(ToFsPath(file)).lexically_normal());
}

std::string FolderOfLoadedMasterForm() {
  if (Global.MasterFormFile.empty()) return {};
  // parent_path() drops the last slash. It is put back so that ChooseMasterFormFile later splits
  // the text into this folder and an empty file name; without it the folder's own name would be
  // taken as the file.
  return FromFsPath(ToFsPath(FullMasterFormPath(Global.MasterFormFile)).parent_path()) + "/";
}

}  // namespace

// kept_ records the loaded master form's state before a subclass reads another file, so that
// done() can put it back.
TTransferTableFrm::TTransferTableFrm(QWidget* owner, const char* objectName, const char* caption,
                                     const char* fileLabel)
    : QDialog(owner), kept_(std::make_unique<KeptMasterFormState>()) {
  setObjectName(objectName);
  setWindowTitle(Caption(caption));
  resize(460, 460);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Caption(fileLabel), this));
  auto* fileRow = new QHBoxLayout;
  FileEdit = new QLineEdit(QtFromBig5(FolderOfLoadedMasterForm()), this);
  fileRow->addWidget(FileEdit, 1);
  OpenSBtn = CaptionButton(this, "OpenSBtn", "...", false);
  fileRow->addWidget(OpenSBtn);
  layout->addLayout(fileRow);
  FormNameLBox = new QListWidget(this);
  FormNameLBox->setObjectName("FormNameLBox");
  FormNameLBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(FormNameLBox, 1);
  AllCBox = new QCheckBox(Caption("全部表單"), this);
  AllCBox->setObjectName("AllCBox");
  layout->addWidget(AllCBox);
  // Both buttons are made here but placed by the subclasses, which add their own rows below the
  // list first.
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(OpenSBtn, &QPushButton::clicked, this, [this] { OpenSBtnClick(); });
}

// Defined here, where KeptMasterFormState is a complete type, as deleting it through kept_
// requires.
TTransferTableFrm::~TTransferTableFrm() = default;

// Reached from accept(), reject() and the window's close button alike, so a cancelled dialog also
// gives back the loaded master form's state.
void TTransferTableFrm::done(int result) {
  ClearWorkFolder(Global.WorkSourcePath);
  kept_->Restore();
  QDialog::done(result);
}

void TTransferTableFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    // Enter is handled here and not passed on, since QDialog would press its default button.
    case Qt::Key_Enter: OKBtnClick(); return;
    case Qt::Key_F1: {
      ShowHelpWindow(this, HelpPage());
      return;
    }
    default: break;
  }
  QDialog::keyPressEvent(event);
}

// "D:/forms/a.DBT" opens the dialog in D:/forms with a.DBT filled in. An empty result means that
// nothing was chosen.
std::string TTransferTableFrm::ChooseMasterFormFile() {
  const std::filesystem::path current = ToFsPath(Big5FromQt(FileEdit->text()));
  OpenDialogRequest request;
  request.Filter = LocalizeWording("主表單檔 |*.DBT"_b5);
  request.InitialFolder = FromFsPath(current.parent_path());
  request.FileName = FromFsPath(current.filename());
  request.DefaultExtension = ".DBT";
  return ShowOpenDialog(request).Path;
}

void TTransferTableFrm::ShowForms(const std::vector<std::string>& lines, const std::vector<int>& keys) {
  FormNameLBox->clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(QtFromBig5(lines[i]), FormNameLBox);
    // The key stays with the line: a form number wider than the list's
    // number column must not be read back from the text.
    if (i < keys.size()) item->setData(Qt::UserRole, keys[i]);
  }
}

// For form lines. AllCBox takes every line whatever is selected, and the numbers come in the
// list's order, which is then the order of copying.
std::vector<int> TTransferTableFrm::TakenKeys() const {
  std::vector<int> keys;
  for (int i = 0; i < FormNameLBox->count(); ++i) {
    const QListWidgetItem* item = FormNameLBox->item(i);
    if (AllCBox->isChecked() || item->isSelected()) keys.push_back(item->data(Qt::UserRole).toInt());
  }
  return keys;
}

// For block lines, where the shown text is the block's name and CopyBlocks looks for that name.
std::vector<std::string> TTransferTableFrm::TakenTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; i < FormNameLBox->count(); ++i) {
    const QListWidgetItem* item = FormNameLBox->item(i);
    if (AllCBox->isChecked() || item->isSelected()) texts.push_back(Big5FromQt(item->text()));
  }
  return texts;
}

TImportTableFrm::TImportTableFrm(QWidget* owner)
    : TTransferTableFrm(owner, "TImportTableFrm", "匯入主表單", "來源的主表單檔名稱：") {
  FileEdit->setObjectName("ImportTableEdit");
  SetPrintOnlyCBtn = new QCheckBox(Caption("只匯入表單的列印參數"), this);
  SetPrintOnlyCBtn->setObjectName("SetPrintOnlyCBtn");
  OverWriteCBox = new QCheckBox(Caption("總表部份使用覆蓋方式"), this);
  OverWriteCBox->setObjectName("OverWriteCBox");
  ImportBtn = CaptionButton(this, "ImportBtn", "匯入區塊 (&I)", false);
  // The base constructor installs a QVBoxLayout, which makes this cast valid; the rows added here
  // go below the list and AllCBox.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addWidget(SetPrintOnlyCBtn);
  layout->addWidget(OverWriteCBox);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ImportBtn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(FileEdit, &QLineEdit::editingFinished, this, [this] { ImportTableEditExit(); });
  connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
}

// Fills the list with forms or blocks as blocksMode_ says. showErrors silences a wrong name or an
// absent file, so that leaving the edit does not disturb the user, but a file that exists and
// cannot be read is told in both cases.
bool TImportTableFrm::LoadSource(const std::string& file, bool showErrors) {
  std::string name;
  if (!CheckFileExt(Trim(file), "DBT", name, showErrors)) return false;
  if (!LocalFileExists(name)) {
    if (showErrors) ShowMessageBox("找不到來源的主表單檔 !"_b5, mtError, mbOK);
    return false;
  }
  // The full path is kept and then shown in the edit, so ImportTableEditExit finds the two equal
  // and does not read the file again, which would lose the selection.
  lastListed_ = FullMasterFormPath(name);
  if (!ReadIntoSourceFolder(lastListed_)) {
    ShowMessageBox("來源的主表單檔讀取錯誤 !"_b5, mtError, mbOK);
    return false;
  }
  FileEdit->setText(QtFromBig5(lastListed_));
  std::vector<std::string> lines;
  std::vector<int> keys;
  // In blocks mode keys stays empty, because a block has no form number.
  if (blocksMode_) {
    lines = ListBlockNames(Global.WorkSourcePath);
  } else {
    for (const ListedForm& form : ListMasterForms(Global.WorkSourcePath)) {
      lines.push_back(FormListLine(form));
      keys.push_back(form.FormNo);
    }
  }
  ShowForms(lines, keys);
  return true;
}

void TImportTableFrm::ImportTableEditExit() {
  const std::string text = Big5FromQt(FileEdit->text());
  if (text != lastListed_) LoadSource(text, false);
}

// Switches between forms and blocks. The button names the mode it would switch to, so in blocks
// mode it offers the forms; the file in the edit is then read again to list the other kind.
void TImportTableFrm::ImportBtnClick() {
  blocksMode_ = !blocksMode_;
  AllCBox->setText(Caption(blocksMode_ ? "全部區塊" : "全部表單"));
  ImportBtn->setText(Caption(blocksMode_ ? "匯入表單 (&I)" : "匯入區塊 (&I)"));
  // The block branch of OKBtnClick uses neither check box, so both are disabled in that mode.
  SetPrintOnlyCBtn->setEnabled(!blocksMode_);
  OverWriteCBox->setEnabled(!blocksMode_);
  LoadSource(Big5FromQt(FileEdit->text()), false);
}

void TImportTableFrm::OpenSBtnClick() {
  const std::string chosen = ChooseMasterFormFile();
  if (!chosen.empty()) LoadSource(chosen, true);
}

void TImportTableFrm::SetDimmed(bool dimmed) { DimWhileAsking(*this, undimmed_, dimmed, OKBtn, CancelBtn); }

void TImportTableFrm::OKBtnClick() {
  // The first OK on an empty list reads the file and stops, leaving the user to choose lines
  // before the next OK.
  if (FormNameLBox->count() == 0) {
    LoadSource(Big5FromQt(FileEdit->text()), true);
    return;
  }
  const std::string& source = Global.WorkSourcePath;
  const std::string& main = Global.WorkMainPath;
  try {
    if (blocksMode_) {
      const int written = CopyBlocks(source, main, TakenTexts());
      // This covers an empty choice too, so the block branch needs no check of its own before
      // copying.
      if (written == 0) {
        ShowMessageBox("沒有匯入區塊。\r\n必須先選擇要匯入的區塊 !"_b5, mtError, mbOK);
        return;
      }
      ShowMessageBox("匯入了 "_b5 + std::to_string(written) + " 個區塊。"_b5, mtInformation, mbOK);
      accept();
      return;
    }
    const std::vector<int> forms = TakenKeys();
    if (forms.empty()) {
      ShowMessageBox("必須先選擇要匯入的表單 !"_b5, mtError, mbOK);
      return;
    }
    // Runs inside CopyFormBetweenFolders when it needs another number. The two SetDimmed calls
    // belong together, so the dialog is normal again before the copying goes on.
    const OtherFormNoQuestion ask = [this](int formNo, const std::string& name) {
      SetDimmed(true);
      const std::optional<int> answer = AskOtherFormNo(this, formNo, name);
      SetDimmed(false);
      return answer;
    };
    for (const int formNo : forms) {
      // The print-parameter box takes precedence: with both boxes checked, OverWriteCBox is not
      // read.
      if (SetPrintOnlyCBtn->isChecked())
        CopyFormPrintParameters(source, main, formNo);
      else
        CopyFormBetweenFolders(source, main, formNo, OverWriteCBox->isChecked(), ask);
    }
  } catch (const DbError& error) {
    // The try block surrounds the whole loop, so the first database error ends the copying of the
    // remaining forms and leaves the dialog open.
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  accept();
}

TExportTableFrm::TExportTableFrm(QWidget* owner)
    : TTransferTableFrm(owner, "TExportTableFrm", "匯出主表單", "接收的主表單檔名稱：") {
  FileEdit->setObjectName("ObjTableEdit");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
  std::vector<std::string> lines;
  std::vector<int> keys;
  // The export's source is already in the work folder, so its forms are listed at opening and the
  // edit names the receiving file.
  for (const ListedForm& form : ListMasterForms(Global.WorkMainPath)) {
    lines.push_back(FormListLine(form));
    keys.push_back(form.FormNo);
  }
  ShowForms(lines, keys);
}

// Makes WorkSourcePath ready to receive forms, from an existing file or as a new one. target_
// changes only on success, so it names the file the folder was prepared for.
bool TExportTableFrm::PrepareTarget(const std::string& file) {
  std::string name;
  if (!CheckFileExt(Trim(file), "DBT", name, true)) return false;
  if (LocalFileExists(name)) {
    // kept_ is not restored on this branch, so what reading the file set stays in force through
    // the save, until done().
    name = FullMasterFormPath(name);
    if (!ReadIntoSourceFolder(name)) {
      ShowMessageBox("接收的主表單檔讀取錯誤 !"_b5, mtError, mbOK);
      return false;
    }
  } else {
    // A path such as "D:/forms/.dbt" has an extension but no name, and is turned down before the
    // user is asked.
    if (Big5UpperCase(FromFsPath(ToFsPath(name).filename())) == ".DBT") {
      ShowMessageBox("接收的主表單檔名稱錯誤 !"_b5, mtError, mbOK);
      return false;
    }
    if (ShowMessageBox("要建立一個新主表單檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
    name = FullMasterFormPath(name);
    // The folder is prepared first and the parameters are copied into it afterwards; after an
    // answer of No neither step is reached.
    PrepareSourceFolder();
    CopyParametersToSourceFolder();
    // The new file takes the loaded master form's format.
    kept_->Restore();
  }
  target_ = name;
  FileEdit->setText(QtFromBig5(name));
  return true;
}

void TExportTableFrm::OpenSBtnClick() {
  const std::string chosen = ChooseMasterFormFile();
  if (!chosen.empty()) PrepareTarget(chosen);
}

void TExportTableFrm::OKBtnClick() {
  // The target is prepared again at OK even if the button has just done so, which takes in a name
  // typed by hand and starts from the file's present content. An empty list ends here without a
  // message.
  if (!PrepareTarget(Big5FromQt(FileEdit->text())) || FormNameLBox->count() == 0) return;
  const std::vector<int> forms = TakenKeys();
  if (forms.empty()) {
    ShowMessageBox("必須先選擇要匯出的表單 !"_b5, mtError, mbOK);
    return;
  }
  try {
    const OtherFormNoQuestion ask = [this](int formNo, const std::string& name) {
      return AskOtherFormNo(this, formNo, name);
    };
    // The same copying as in the import with the folders exchanged; the overwriting that
    // OverWriteCBox controls there is fixed at false.
    for (const int formNo : forms)
      CopyFormBetweenFolders(Global.WorkMainPath, Global.WorkSourcePath, formNo, false, ask);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    // Leaves before SaveDBTFile, so after a database error the target file is not written.
    return;
  }
  // Must come before accept(), because done() clears the folder being saved.
  SaveDBTFile(Global.WorkSourcePath, target_, true);
  accept();
}

}  // namespace vyr
