/*
 * Collects a folder change from a dialog and runs it over the ticked tables one after another.
 * Options reads the controls into one FolderChangeOptions, ChosenTables turns the ticks into table
 * and column names, and OkBtnClick checks the folders, calls ChangeTableFolders for each table and
 * keeps the outcomes in results_. The dialog closes itself after a run without failures; otherwise
 * it stays open with a report. The folder buttons share one picker, which uses a save dialog to
 * obtain a folder.
 */
#include "filemgr/tools/ui/ChangeFilePathFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TChangeFilePathFrm::TChangeFilePathFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TChangeFilePathFrm");
  setWindowTitle(Caption("更改資料檔資料夾"));
  auto* layout = new QVBoxLayout(this);
  const auto box = [this](const char* name, const char* caption, bool checked) {
    auto* check = new QCheckBox(Caption(caption), this);
    check->setObjectName(name);
    check->setChecked(checked);
    return check;
  };
  const auto radio = [this](const char* name, const char* caption, bool checked) {
    auto* button = new QRadioButton(Caption(caption), this);
    button->setObjectName(name);
    button->setChecked(checked);
    return button;
  };
  ChangePathNameCBox = box("ChangePathNameCBox", "更改資料夾名稱", true);
  CopyCBox = box("CopyCBox", "拷貝不存在的檔案", false);
  CopyCBox->setToolTip(Caption("目的資料夾檔案不存在時，從原來的資料夾拷貝過去"));
  auto* top = new QHBoxLayout;
  top->addWidget(ChangePathNameCBox);
  top->addWidget(CopyCBox);
  layout->addLayout(top);
  auto* folders = new QGridLayout;
  OldPathCBox = new QComboBox(this);
  OldPathCBox->setObjectName("OldPathCBox");
  OldPathCBox->setEditable(true);
  NewPathEdit = new QLineEdit(this);
  NewPathEdit->setObjectName("NewPathEdit");
  NewPathSBtn = CaptionButton(this, "NewPathSBtn", "...", false);
  NewPathSBtn->setToolTip(Caption("選擇新的資料夾"));
  folders->addWidget(new QLabel(Caption("原來的資料夾"), this), 0, 0);
  folders->addWidget(OldPathCBox, 0, 1);
  folders->addWidget(new QLabel(Caption("新設的資料夾"), this), 1, 0);
  folders->addWidget(NewPathEdit, 1, 1);
  folders->addWidget(NewPathSBtn, 1, 2);
  layout->addLayout(folders);
  // Global.QueryFileInUse decides which box starts ticked: FileMgrCBox when it is false,
  // FileBakCBox when it is true. The user may still tick both.
  FileMgrCBox = box("FileMgrCBox", "檔案管理員內的資料夾       (FileMgr )", !Global.QueryFileInUse);
  X000BaseCBox = box("X000BaseCBox", "貿易便捷化資料庫內的資料夾 (X000Base)", false);
  FileXRepCBox = box("FileXRepCBox", "自定報表資料庫內的資料夾   (FileXRep)", false);
  // The declaration log keeps the folder a file was sent from.
  EDIBaseCBox = box("EDIBaseCBox", "EDI 資料庫內的資料夾       (EDIBase )", false);
  // The box is shown but cannot be ticked, and ChosenTables does not read it.
  EDIBaseCBox->setEnabled(false);
  BackupCBox = box("BackupCBox", "檔案管理員[移存檔]內的資料夾", false);
  BackupPathEdit = new QLineEdit(this);
  BackupPathEdit->setObjectName("BackupPathEdit");
  BackupPathSBtn = CaptionButton(this, "BackupPathSBtn", "...", false);
  BackupPathSBtn->setToolTip(Caption("選擇 [移存檔] 資料夾"));
  const std::string moveFolder = Global.Settings.Text("MoveFileDir");
  // A configured folder that does not exist is not offered, so the edit then starts empty.
  if (FolderExists(moveFolder)) BackupPathEdit->setText(QtFromBig5(moveFolder));
  FileBakCBox = box("FileBakCBox", "檔案管理員查詢檔內的資料夾 (FileBak )", Global.QueryFileInUse);
  for (QCheckBox* check : {FileMgrCBox, X000BaseCBox, FileXRepCBox, EDIBaseCBox}) layout->addWidget(check);
  auto* backup = new QHBoxLayout;
  backup->addWidget(BackupCBox);
  backup->addWidget(BackupPathEdit, 1);
  backup->addWidget(BackupPathSBtn);
  layout->addLayout(backup);
  layout->addWidget(FileBakCBox);
  ChangeSensitiveCBox = box("ChangeSensitiveCBox", "更改名稱的大小寫", false);
  FilePathCBox = box("FilePathCBox", "更改資料檔的資料夾名稱為", false);
  FileNameCBox = box("FileNameCBox", "更改資料檔的檔案名稱為", false);
  PathUpperRBox = radio("PathUpperRBox", "大寫", true);
  PathLowerRBox = radio("PathLowerRBox", "小寫", false);
  FileUpperRBox = radio("FileUpperRBox", "大寫", true);
  FileLowerRBox = radio("FileLowerRBox", "小寫", false);
  layout->addWidget(ChangeSensitiveCBox);
  auto* pathCase = new QHBoxLayout;
  // Qt makes radio buttons under one parent exclude each other. Adding a pair to the layout of its
  // own widget moves both buttons to that parent, so the case of folders and the case of names are
  // chosen independently. With a single parent, one button of the four could be checked at a time.
  auto* pathGroup = new QWidget(this);
  auto* pathButtons = new QHBoxLayout(pathGroup);
  pathButtons->addWidget(PathUpperRBox);
  pathButtons->addWidget(PathLowerRBox);
  pathCase->addWidget(FilePathCBox);
  pathCase->addWidget(pathGroup);
  auto* nameGroup = new QWidget(this);
  auto* nameButtons = new QHBoxLayout(nameGroup);
  nameButtons->addWidget(FileUpperRBox);
  nameButtons->addWidget(FileLowerRBox);
  pathCase->addWidget(FileNameCBox);
  pathCase->addWidget(nameGroup);
  layout->addLayout(pathCase);
  auto* progress = new QHBoxLayout;
  CopyLabel = new QLabel(Caption("拷貝進度："), this);
  CopyLabel->setObjectName("CopyLabel");
  NoLabel = new QLabel(this);
  NoLabel->setObjectName("NoLabel");
  progress->addWidget(CopyLabel);
  progress->addWidget(NoLabel, 1);
  layout->addLayout(progress);
  CopyLabel->hide();
  NoLabel->hide();
  auto* buttons = new QHBoxLayout;
  OkBtn = CaptionButton(this, "OkBtn", "執 行(&O)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)", false);
  buttons->addWidget(OkBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  // The list offers the folders stored in the table being worked on, the query table or FileMgr.
  // The combo box is editable, so a parent folder that is not in the list can be typed.
  for (const std::string& folder : StoredFolders(Global.QueryFileInUse ? Global.QueryFileTable : "FileMgr"))
    OldPathCBox->addItem(QtFromBig5(folder));
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
  // Each folder button picks into its edit, starting in the folder typed
  // there or else in its own default folder.
  const auto pickInto = [this](QPushButton* button, QLineEdit* edit, const std::string* fallback,
                               std::string filter) {
    // The lambda outlives this call, so it copies the filter and the pointers. Since fallback
    // points into Global, the default folder is the one set at the moment of the click, not the
    // one set when the dialog was built.
    connect(button, &QPushButton::clicked, this, [edit, fallback, filter] {
      const std::string entered = Big5FromQt(edit->text().trimmed());
      const std::string chosen = ChooseFolderThroughSaveDialog(entered.empty() ? *fallback : entered, filter);
      // A cancelled dialog gives an empty string and leaves the edit as it was.
      if (!chosen.empty()) edit->setText(QtFromBig5(chosen));
    });
  };
  pickInto(NewPathSBtn, NewPathEdit, &Global.OpenDataFolder,
           "DBD 檔 (*.DBD)|*.DBD"_b5 + "|所有檔案 [*.*]|*.*"_b5);
  pickInto(BackupPathSBtn, BackupPathEdit, &Global.DatabasePath,
           "FileMgr 資料庫|FileMgr.DB"_b5 + "|所有檔案 [*.*]|*.*"_b5);
  PrepareForm(this);
  // The window sees every key first: Enter runs the change from any control,
  // Esc leaves, F1 opens the help page.
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: OkBtnClick(); return true;
      case Qt::Key_Escape: reject(); return true;
      case Qt::Key_F1: ShowHelpPage(1229); return true;
      default: return false;
    }
  });
}

std::string ChooseFolderThroughSaveDialog(const std::string& start, const std::string& filter) {
  SaveDialogRequest request;
  request.Title = "選擇資料夾"_b5;
  // A save dialog needs a file name before it can be confirmed. This ready-made one lets the user
  // go to a folder and press save at once; the name is dropped again below.
  request.FileName = "選擇資料夾後直接按存檔"_b5;
  request.Filter = LocalizeWording(filter);
  request.InitialFolder = start;
  // Nothing is written under the chosen name, so a question about overwriting an existing file
  // would mislead.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  return chosen.empty() ? std::string() : FolderOfPath(chosen);
}

void TChangeFilePathFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Adding the first item in the constructor made it the current text, so the caller's folder is
  // put in here, after the list is filled. An empty InitialFolder leaves that first item showing.
  if (!InitialFolder.empty()) OldPathCBox->setEditText(QtFromBig5(InitialFolder));
}

FolderChangeOptions TChangeFilePathFrm::Options() const {
  FolderChangeOptions options;
  options.ChangePath = ChangePathNameCBox->isChecked();
  options.OldFolder = AddPathBackslash(Big5FromQt(OldPathCBox->currentText().trimmed()));
  options.NewFolder = AddPathBackslash(Big5FromQt(NewPathEdit->text().trimmed()));
  options.ChangeCase = ChangeSensitiveCBox->isChecked();
  // The four case settings are copied as they stand, whether or not ChangeCase is set.
  options.PathCase = FilePathCBox->isChecked();
  options.PathUpper = PathUpperRBox->isChecked();
  options.NameCase = FileNameCBox->isChecked();
  options.NameUpper = FileUpperRBox->isChecked();
  options.CopyMissing = CopyCBox->isChecked();
  return options;
}

std::vector<FolderChangeTable> TChangeFilePathFrm::ChosenTables() const {
  std::vector<FolderChangeTable> tables;
  // The empty first field stands in the entries that need no folder of their own; the backup entry
  // below fills it to reach another FileMgr. FileMgr is added without an existence test, unlike
  // the two tables after it.
  if (FileMgrCBox->isChecked()) tables.push_back({{}, "FileMgr", "FilePath", "FileName"});
  // A ticked table that the database does not have is left out here, so it does not turn up later
  // as a failure. X000Base also has its own names for the folder and file columns.
  if (X000BaseCBox->isChecked() && DbTableExists("X000Base"))
    tables.push_back({{}, "X000Base", "DBDFilePath", "DBDFileName"});
  if (FileXRepCBox->isChecked() && DbTableExists("FileXRep"))
    tables.push_back({{}, "FileXRep", "FilePath", "FileName"});
  const std::string backup = AddPathBackslash(Big5FromQt(BackupPathEdit->text().trimmed()));
  // The tick counts only together with an existing folder; otherwise the run goes on without this
  // entry.
  if (BackupCBox->isChecked() && FolderExists(backup))
    tables.push_back({backup, "FileMgr", "FilePath", "FileName"});
  // One tick can stand for several tables: if QueryFileTables returns FileBak and two yearly
  // tables, three entries are added and three results reported.
  if (FileBakCBox->isChecked())
    for (const std::string& table : QueryFileTables()) tables.push_back({{}, table, "FilePath", "FileName"});
  return tables;
}

void TChangeFilePathFrm::OkBtnClick() {
  const FolderChangeOptions options = Options();
  // The folders matter just for a path change, so a run that changes letter case alone passes with
  // both edits empty.
  if (options.ChangePath) {
    if (options.OldFolder.empty()) {
      ShowMessageBox("[原來的資料夾] 需要輸入 !"_b5, mtWarning, mbOK);
      return;
    }
    if (options.NewFolder.empty()) {
      ShowMessageBox("[新設的資料夾] 需要輸入 !"_b5, mtWarning, mbOK);
      return;
    }
    if (!FolderExists(options.NewFolder)) {
      if (ShowMessageBox("[新設的資料夾] 不存在 !\r\n\r\n需要建立按 [是]。\r\n不需要建立按 [否]。"_b5,
                         mtConfirmation, mbYes | mbNo) != mrYes)
        return;
      std::error_code error;
      // The error_code overload reports a failure without throwing. Whether the folder is there is
      // then decided by looking for it again, and if it is not, the dialog stays open and no table
      // has been touched.
      std::filesystem::create_directories(ToFsPath(options.NewFolder), error);
      if (!FolderExists(options.NewFolder)) return;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The dialog can stay open for another attempt, so the outcomes of the previous run are dropped
  // before new ones are added.
  results_.clear();
  FolderChangeOptions run = options;
  run.Progress = [this](int number, int total) {
    NoLabel->setText(QString::number(number) + "/" + QString::number(total));
    // The run blocks the event loop, so the labels are repainted from here. User input is held
    // back meanwhile; otherwise a second click on the run button could start OkBtnClick inside
    // itself.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  CopyLabel->show();
  NoLabel->show();
  for (const FolderChangeTable& table : ChosenTables()) {
    // Clears the previous table's last count, which would otherwise show until this table reports
    // progress.
    NoLabel->clear();
    // A failure is recorded in the result and the loop goes on, so one failed table does not keep
    // the later ones from being changed.
    results_.push_back(ChangeTableFolders(table, run));
  }
  CopyLabel->hide();
  NoLabel->hide();
  QApplication::restoreOverrideCursor();
  // Each table is changed whole or not at all; a failed one is named with
  // its error, the others with their counts.
  std::string failures, report;
  for (const FolderChangeResult& result : results_) {
    if (result.Failed)
      failures += result.Table + ": " + result.Error + "\r\n";
    else
      report += result.Table + ": " + std::to_string(result.Rows) + "\r\n";
  }
  // With FileMgr changed in 12 rows and X000Base failed, the message lists X000Base with its error
  // and then "FileMgr: 12". Returning before accept keeps the dialog open. Without failures no
  // counts are shown, and a caller can read them through Results.
  if (!failures.empty()) {
    ShowMessageBox("以下資料庫的資料夾沒有更改成功 !"_b5 + "\r\n" + failures + "\r\n" + "已更改的筆數："_b5 +
                       "\r\n" + report,
                   mtError, mbOK);
    return;
  }
  accept();
}

}  // namespace vyr
