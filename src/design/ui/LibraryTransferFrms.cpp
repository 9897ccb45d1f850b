/*
 * Copies sub-forms between two work folders: a library file is read into a folder, its sub-forms
 * are listed, and OK copies the taken lines across. Reading a library changes the library dates
 * held globally, so the dialogs take a snapshot after a read and then either restore keptDates_ or
 * replace it when the current library itself changes. The import leaves its result in
 * WorkLibraryPath without writing a library file, while the export saves WorkSourcePath to the
 * receiving file. Closing clears WorkSourcePath and restores keptDates_, so the save and a change
 * to keptDates_ must come before accept().
 */
#include "design/ui/LibraryTransferFrms.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "design/ui/OtherNameFrm.h"
#include "design/ui/OtherNoFrm.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// The list item's second data slot: Qt::UserRole holds the sub-form number, this one the name as
// Big5 bytes.
constexpr int kSubFormNameRole = Qt::UserRole + 1;

// Both parts are needed, because the dialogs join them into the full path they show.
bool LibraryIsCurrent() { return !Global.LibraryFolder.empty() && !Global.LibraryFileName.empty(); }

// Paths are kept and compared as Big5 text, so the edit's text is converted and trimmed before it
// meets sourcePath_ or receivingPath_.
std::string LibraryEditText(const QLineEdit* edit) { return Trim(Big5FromQt(edit->text())); }

// The full path of a name with the library extension (added when missing);
// empty, after the extension message when showErrors, for another extension.
std::string LibraryPathOf(const std::string& text, bool showErrors) {
  // For example, "A" becomes "A.DBL" and then a full path, so that one file typed in two ways ends
  // as one text.
  std::string named;
  if (!CheckFileExt(text, "DBL", named, showErrors)) return {};
  return ExpandFileName(named);
}

// A new library needs a name before its extension.
bool LibraryNameIsBlank(const std::string& path) { return Big5UpperCase(NameOfPath(path)) == ".DBL"; }

// The user's answer to making a new library; the folder then holds its
// empty tables.
bool MakeNewLibrary(const std::string& path, const std::string& folder) {
  // The order matters: the name is checked before the question, and the folder is prepared after
  // Yes. An answer of No therefore leaves the folder with the library it held.
  if (LibraryNameIsBlank(path)) {
    ShowMessageBox("接收的副表單檔名稱錯誤 !"_b5, mtError, mbOK);
    return false;
  }
  if (ShowMessageBox("要建立一個新副表單檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  PrepareLibraryFolder(folder);
  return true;
}

}  // namespace

// The snapshot in keptDates_ is taken before a subclass can read a library, so cancelling at once
// puts back the dates that were current at opening. The source edit and its button get their
// object names from the subclass.
TTransferLibraryFrm::TTransferLibraryFrm(int fromEditor, QWidget* owner, const char* objectName,
                                         const char* caption, const char* sourceEditName,
                                         const char* sourceButtonName)
    : QDialog(owner), FromEditor(fromEditor), keptDates_(LibraryDates::Current()) {
  setObjectName(objectName);
  setWindowTitle(Caption(caption));
  resize(460, 480);
  auto* layout = new QVBoxLayout(this);
  // The label, edit and button are passed as references to pointers, so the lambda fills the
  // members themselves.
  const auto fileRow = [&](QLabel*& label, const char* text, QLineEdit*& edit, const char* editName,
                           QPushButton*& button, const char* buttonName) {
    label = new QLabel(Caption(text), this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    row->addWidget(edit, 1);
    button = CaptionButton(this, buttonName, "...", false);
    row->addWidget(button);
    layout->addLayout(row);
  };
  fileRow(sourceLabel_, "來源的副表單檔名稱：", SourceEdit, sourceEditName, OpenSourceBtn, sourceButtonName);
  fileRow(receivingLabel_, "接收的副表單檔名稱：", ObjLibraryEdit, "ObjLibraryEdit", OpenObjSBtn,
          "OpenObjSBtn");
  AllCBox = new QCheckBox(Caption("全部副表單"), this);
  AllCBox->setObjectName("AllCBox");
  layout->addWidget(AllCBox);
  FormNameLBox = new QListWidget(this);
  FormNameLBox->setObjectName("FormNameLBox");
  FormNameLBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(FormNameLBox, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)", false);
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  // OKBtnClick is virtual and runs at the click, when the subclass is complete, so connecting it
  // in the base constructor reaches the subclass's version.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TTransferLibraryFrm::HideEditedSide(bool sourceSide) {
  // Hiding leaves the text in the edit, so ObjLibraryEdit and SourceEdit can still be read
  // afterwards.
  const std::array<QWidget*, 3> side =
      sourceSide ? std::array<QWidget*, 3>{sourceLabel_, SourceEdit, OpenSourceBtn}
                 : std::array<QWidget*, 3>{receivingLabel_, ObjLibraryEdit, OpenObjSBtn};
  for (QWidget* widget : side) widget->setVisible(false);
}

// QDialog sends accept(), reject() and the window's close button through here, so the cleaning up
// also happens on Cancel. What is still needed from WorkSourcePath must be saved earlier.
void TTransferLibraryFrm::done(int result) {
  ClearWorkFolder(Global.WorkSourcePath);
  keptDates_.Restore();
  QDialog::done(result);
}

void TTransferLibraryFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    // Returning here keeps QDialog from handling Enter itself, which would press its default
    // button.
    case Qt::Key_Enter: OKBtnClick(); return;
    case Qt::Key_F1: {
      ShowHelpWindow(this, HelpPage());
      return;
    }
    default: break;
  }
  QDialog::keyPressEvent(event);
}

// The edit may hold a folder alone: its path then gives the initial folder and an empty file name.
// The callers take an empty result as a cancelled choice and do nothing.
std::string TTransferLibraryFrm::ChooseLibraryFile(const QLineEdit* edit) {
  const std::string current = Big5FromQt(edit->text());
  OpenDialogRequest request;
  request.Filter = LocalizeWording("副表單檔[*.DBL] |*.DBL"_b5);
  request.InitialFolder = FolderOfPath(current);
  request.FileName = NameOfPath(current);
  request.DefaultExtension = ".DBL";
  return ShowOpenDialog(request).Path;
}

void TTransferLibraryFrm::ShowSubForms(const std::string& folder) {
  FormNameLBox->clear();
  for (const ListedForm& form : ListSubForms(folder)) {
    // Constructing the item with the list as parent also appends it, and the list then owns it.
    auto* item = new QListWidgetItem(QtFromBig5(FormListLine(form)), FormNameLBox);
    // The key stays with the line: a number wider than the list's number
    // column, or a name with blanks, must not be read back from the text.
    item->setData(Qt::UserRole, form.FormNo);
    item->setData(kSubFormNameRole, QByteArray::fromStdString(form.FormName));
  }
}

// The result follows the list's order. With three lines and the second selected it holds one
// sub-form; with AllCBox checked it holds all three, whatever is selected.
std::vector<ListedForm> TTransferLibraryFrm::TakenSubForms() const {
  std::vector<ListedForm> taken;
  for (int i = 0; i < FormNameLBox->count(); ++i) {
    const QListWidgetItem* item = FormNameLBox->item(i);
    if (AllCBox->isChecked() || item->isSelected())
      taken.push_back(
          {item->data(Qt::UserRole).toInt(), item->data(kSubFormNameRole).toByteArray().toStdString()});
  }
  return taken;
}

// A sub-form for which CopySubForm returns false is passed over without being counted. A database
// error on the third of three leaves a result of up to 2, and the callers go on when the number is
// not 0.
int TTransferLibraryFrm::CopySubForms(const std::vector<ListedForm>& taken, const std::string& from,
                                      const std::string& to, const SubFormClashQuestion& ask) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int copied = 0;
  try {
    for (const ListedForm& form : taken)
      if (CopySubForm(from, to, form.FormName, form.FormNo, ask)) ++copied;
  } catch (const DbError& error) {
    // Override cursors are stacked, so the one set above needs one restore on this path too, and
    // it comes before the message so that the box shows the normal pointer.
    QApplication::restoreOverrideCursor();
    ShowMessageBox(error.what(), mtError, mbOK);
    return copied;
  }
  QApplication::restoreOverrideCursor();
  return copied;
}

TImportLibraryFrm::TImportLibraryFrm(int fromEditor, QWidget* owner)
    : TTransferLibraryFrm(fromEditor, owner, "TImportLibraryFrm", "匯入副表單", "SrcLibraryEdit",
                          "OpenSBtn") {
  // The source starts at a folder alone, since the file to import from is still to be chosen,
  // while the receiving edit names the current library in full when there is one.
  SourceEdit->setText(QtFromBig5(LibraryIsCurrent() ? Global.LibraryFolder : Global.MasterFormFolder));
  ObjLibraryEdit->setText(QtFromBig5(LibraryIsCurrent() ? Global.LibraryFolder + Global.LibraryFileName
                                                        : Global.MasterFormFolder));
  // The editor's library already lies in WorkLibraryPath, so OKBtnClick skips the receiving checks
  // for this case.
  if (FromEditor == 1) HideEditedSide(false);
  connect(OpenSourceBtn, &QPushButton::clicked, this, [this] {
    if (const std::string chosen = ChooseLibraryFile(SourceEdit); !chosen.empty()) LoadSource(chosen, true);
  });
  connect(OpenObjSBtn, &QPushButton::clicked, this, [this] {
    if (const std::string chosen = ChooseLibraryFile(ObjLibraryEdit); !chosen.empty())
      ChooseReceiving(chosen);
  });
  // editingFinished comes on Enter and on loss of focus. Comparing with sourcePath_ avoids reading
  // the same file again, which would fill the list anew and lose the selection; an unfinished name
  // matches no file and is passed over silently.
  connect(SourceEdit, &QLineEdit::editingFinished, this, [this] {
    const std::string text = LibraryEditText(SourceEdit);
    if (text != sourcePath_ && LocalFileExists(LibraryPathOf(text, false))) LoadSource(text, false);
  });
  // The file must exist here, because ChooseReceiving would otherwise ask about making a new
  // library as soon as the user left the edit.
  connect(ObjLibraryEdit, &QLineEdit::editingFinished, this, [this] {
    const std::string text = LibraryEditText(ObjLibraryEdit);
    if (text != receivingPath_ && LocalFileExists(LibraryPathOf(text, false))) ChooseReceiving(text);
  });
}

bool TImportLibraryFrm::LoadSource(const std::string& file, bool showErrors) {
  const std::string path = LibraryPathOf(Trim(file), showErrors);
  if (path.empty()) return false;
  if (!LocalFileExists(path)) {
    if (showErrors) ShowMessageBox("找不到來源的副表單檔 !"_b5, mtError, mbOK);
    return false;
  }
  // Set before the read, so that leaving the edit after a failed read does not start the same read
  // again. The failure is told even when showErrors is false.
  sourcePath_ = path;
  SourceEdit->setText(QtFromBig5(path));
  const bool read = ReadLibraryIntoFolder(path, Global.WorkSourcePath);
  // Taken between the read and the restore, the one moment when the global dates are those of the
  // source. OKBtnClick needs them for the merged dates.
  sourceDates_ = LibraryDates::Current();
  // The current library keeps its own dates whatever was read beside it.
  keptDates_.Restore();
  ShowSubForms(Global.WorkSourcePath);
  if (!read) ShowMessageBox("來源的副表單檔讀取錯誤 !"_b5, mtError, mbOK);
  return read;
}

bool TImportLibraryFrm::ChooseReceiving(const std::string& file) {
  const std::string path = LibraryPathOf(Trim(file), true);
  if (path.empty()) return false;
  // Cleared before the folder can be touched and set again at the end, so after a failed read or
  // an answer of No the next OK from the menu goes through this method again.
  receivingChosen_ = false;
  if (LocalFileExists(path)) {
    if (!ReadLibraryIntoFolder(path, Global.WorkLibraryPath)) {
      // The work folder no longer holds the library that was current.
      SetCurrentLibrary({});
      keptDates_.Restore();
      ShowMessageBox("副表單檔讀取錯誤 !"_b5, mtError, mbOK);
      return false;
    }
  } else {
    if (!MakeNewLibrary(path, Global.WorkLibraryPath)) return false;
    // A new library has no file to read a date from, so it takes the format date, and this is done
    // before the snapshot below.
    Global.LibraryFileDate = Global.LibraryFormatDate;
  }
  // The receiving library becomes the current one, so closing must now put back its dates and not
  // those found at opening.
  keptDates_ = receivingDates_ = LibraryDates::Current();
  SetCurrentLibrary(path);
  receivingPath_ = path;
  receivingChosen_ = true;
  ObjLibraryEdit->setText(QtFromBig5(path));
  return true;
}

void TImportLibraryFrm::SetDimmed(bool dimmed) { DimWhileAsking(*this, undimmed_, dimmed, OKBtn, CancelBtn); }

void TImportLibraryFrm::OKBtnClick() {
  // With an empty list the first OK reads the source and stops; the user then chooses lines and
  // presses OK again.
  if (FormNameLBox->count() == 0) {
    LoadSource(Big5FromQt(SourceEdit->text()), true);
    return;
  }
  if (FromEditor == 0) {
    const std::string receiving = LibraryEditText(ObjLibraryEdit);
    if (receiving.empty()) {
      ShowMessageBox("必須先選擇接收的副表單檔名稱 !"_b5, mtError, mbOK);
      return;
    }
    // From the menu the work folder holds whatever library was read last:
    // the receiving file is read now unless this dialog has just read it.
    if ((!receivingChosen_ || receiving != receivingPath_) && !ChooseReceiving(receiving)) return;
  }
  const std::vector<ListedForm> taken = TakenSubForms();
  if (taken.empty()) {
    ShowMessageBox("必須先選擇要匯入的副表單 !"_b5, mtError, mbOK);
    return;
  }
  // The dialog is dimmed just while the question is open, and SetDimmed must be called in pairs.
  // The last argument is true here, whereas the export passes false.
  Copied = CopySubForms(taken, Global.WorkSourcePath, Global.WorkLibraryPath,
                        [this](int formNo, const std::string& name) {
                          SetDimmed(true);
                          const SubFormClashAnswer answer = AskOtherSubFormName(this, formNo, name, true);
                          SetDimmed(false);
                          return answer;
                        });
  // When nothing was copied, the dialog stays open for another choice.
  if (Copied == 0) return;
  // Must precede accept(), since done() restores whatever keptDates_ then holds. For the editor
  // the kept dates stay as they were, and SourceDates() offers the source's dates to the caller.
  if (FromEditor == 0) keptDates_ = ReceivingLibraryDates(receivingDates_, sourceDates_);
  accept();
}

TExportLibraryFrm::TExportLibraryFrm(int fromEditor, QWidget* owner)
    : TTransferLibraryFrm(fromEditor, owner, "TExportLibraryFrm", "匯出副表單", "ExportLibraryEdit",
                          "OpenExportSBtn") {
  SourceEdit->setText(QtFromBig5(LibraryIsCurrent() ? Global.LibraryFolder + Global.LibraryFileName
                                                    : Global.MasterFormFolder));
  ObjLibraryEdit->setText(QtFromBig5(LibraryIsCurrent() ? Global.LibraryFolder : Global.MasterFormFolder));
  // Opened from the editor, the dialog reads no source file, so the source's dates are those of
  // the current library. From the menu, LoadSource replaces them.
  sourceDates_ = keptDates_;
  if (FromEditor == 1) {
    HideEditedSide(true);
    // The editor's sub-forms are already in the work folder and can be listed without reading a
    // file.
    ShowSubForms(Global.WorkLibraryPath);
  }
  connect(OpenSourceBtn, &QPushButton::clicked, this, [this] {
    if (const std::string chosen = ChooseLibraryFile(SourceEdit); !chosen.empty()) LoadSource(chosen, true);
  });
  connect(OpenObjSBtn, &QPushButton::clicked, this, [this] {
    if (const std::string chosen = ChooseLibraryFile(ObjLibraryEdit); !chosen.empty())
      ChooseReceiving(chosen);
  });
  // sourcePath_ starts empty, so leaving the prefilled edit lists the current library if its file
  // exists. The receiving edit has no such handler: its name is taken at OK.
  connect(SourceEdit, &QLineEdit::editingFinished, this, [this] {
    const std::string text = LibraryEditText(SourceEdit);
    if (text != sourcePath_ && LocalFileExists(LibraryPathOf(text, false))) LoadSource(text, false);
  });
}

bool TExportLibraryFrm::LoadSource(const std::string& file, bool showErrors) {
  const std::string path = LibraryPathOf(Trim(file), showErrors);
  if (path.empty()) return false;
  if (!LocalFileExists(path)) {
    if (showErrors) ShowMessageBox("找不到來源的副表單檔 !"_b5, mtError, mbOK);
    return false;
  }
  sourcePath_ = path;
  SourceEdit->setText(QtFromBig5(path));
  // The source goes into the current library's work folder, so it becomes
  // the current library: the folder never holds a library other than the
  // one the designer would edit and write back.
  const bool read = ReadLibraryIntoFolder(path, Global.WorkLibraryPath);
  // After a failed read the folder holds no usable library, so none stays current.
  SetCurrentLibrary(read ? path : std::string());
  // Unlike the import, the source read here is the new current library, so its dates become the
  // kept ones as well.
  keptDates_ = sourceDates_ = LibraryDates::Current();
  ShowSubForms(Global.WorkLibraryPath);
  if (!read) ShowMessageBox("來源的副表單檔讀取錯誤 !"_b5, mtError, mbOK);
  return read;
}

bool TExportLibraryFrm::ChooseReceiving(const std::string& file) {
  const std::string path = LibraryPathOf(Trim(file), true);
  if (path.empty()) return false;
  if (LocalFileExists(path)) {
    const bool read = ReadLibraryIntoFolder(path, Global.WorkSourcePath);
    // The receiving file's dates are noted for the save, then the current library's are put back
    // before the result is tested, so success and failure both leave them in place.
    receivingDates_ = LibraryDates::Current();
    keptDates_.Restore();
    if (!read) {
      ShowMessageBox("接收的副表單檔讀取錯誤 !"_b5, mtError, mbOK);
      return false;
    }
  } else {
    if (!MakeNewLibrary(path, Global.WorkSourcePath)) return false;
    // A new file is written in the source's format.
    receivingDates_ = sourceDates_;
    keptDates_.Restore();
  }
  receivingPath_ = path;
  ObjLibraryEdit->setText(QtFromBig5(path));
  return true;
}

void TExportLibraryFrm::OKBtnClick() {
  if (FromEditor == 0 && LibraryEditText(SourceEdit).empty()) {
    ShowMessageBox("必須先選擇來源的副表單檔名稱 !"_b5, mtError, mbOK);
    return;
  }
  if (FormNameLBox->count() == 0) {
    // Opened from the editor, the list is filled again from the work folder; from the menu the
    // source file is read first. Both wait for another OK.
    if (FromEditor == 1)
      ShowSubForms(Global.WorkLibraryPath);
    else
      LoadSource(Big5FromQt(SourceEdit->text()), true);
    return;
  }
  // The receiving file is read at each OK that gets this far, even if the button has just chosen
  // it, so the copies are added to what the file holds now.
  if (!ChooseReceiving(LibraryEditText(ObjLibraryEdit))) return;
  const std::vector<ListedForm> taken = TakenSubForms();
  if (taken.empty()) {
    ShowMessageBox("必須先選擇要匯出的副表單 !"_b5, mtError, mbOK);
    return;
  }
  // An export never overwrites a sub-form of the receiving file: a clash
  // takes another name or leaves the sub-form out.
  Copied = CopySubForms(
      taken, Global.WorkLibraryPath, Global.WorkSourcePath,
      [this](int formNo, const std::string& name) { return AskOtherSubFormName(this, formNo, name, false); });
  if (Copied == 0) return;
  // SaveDBLFile gets no dates as arguments, so the merged ones are put in the global place for the
  // save and the current library's return right after it, whether or not it succeeded.
  ReceivingLibraryDates(receivingDates_, sourceDates_).Restore();
  const bool saved = SaveDBLFile(Global.WorkSourcePath, receivingPath_);
  keptDates_.Restore();
  // A failed save leaves the dialog open, so the user can name another file.
  if (saved) accept();
}

}  // namespace vyr
