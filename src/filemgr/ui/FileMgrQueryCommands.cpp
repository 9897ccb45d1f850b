// The commands of TFileMgrQueryFrm: opening, taking, creating, adding,
// copying, moving and deleting data files, the row tools and the reading
// of release states.
#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "filemgr/ui/DeferredListingCount.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "filemgr/ui/LoadFileMgrDataFrm.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/CustomsResponses.h"
#include "common/registry/Customers.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/registry/RowTools.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "common/ui/QtOpenDialog.h"
#include "editors/formula/PackingOperations.h"
#include "filemgr/CopyFiles.h"
#include "filemgr/DeleteFiles.h"
#include "filemgr/EDIStatusRefresh.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/NewFiles.h"
#include "filemgr/OpenFiles.h"
#include "filemgr/PrintFiles.h"
#include "filemgr/QueryFile.h"
#include "filemgr/RegistryRecord.h"
#include "filemgr/RegistryRowFromDBD.h"
#include "filemgr/RowEdits.h"
#include "filemgr/RowPosting.h"
#include "filemgr/SumTotalFiles.h"
#include "filemgr/tools/QueryYearFiles.h"
#include "filemgr/tools/ui/MoveQueryFileFrm.h"
#include "filemgr/ui/FileMgrFilterBar.h"
#include "filemgr/ui/SearchDataFileFrm.h"
#include "filemgr/ui/SetDateFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/EditMemoFrm.h"

namespace vyr {

using namespace literals;

// A pending row edit is posted or dropped first, so the form and the refresh see stored rows. The
// form is told whether any rows are chosen, and its mode decides in FetchEDIStatus which rows are
// asked for.
void TFileMgrQueryFrm::ReadEDIStatus() {
  PostAndCheckCurrentFile();
  TGetEDIDataFrm form(!FileManagerDBGrid->SelectedRows().empty(), this);
  if (form.exec() != QDialog::Accepted) return;
  FetchEDIStatus(form.Mode());
}

// Mode 0 takes the current row, 1 the chosen rows or else the current one, 2 every listed row, and
// 3 a query of its own on the table shown. Modes 0 to 2 pass bookmarks of list_; mode 3 passes
// bookmarks of its own data set, since a bookmark belongs to the set it was read from.
void TFileMgrQueryFrm::FetchEDIStatus(int mode) {
  if (!list_->Active()) return;
  // The refresh walks the rows and may move them in the listing read
  // after it: the cursor comes back to its row by the row's key.
  FileMgrRowKey current;
  // The key is taken before any walk moves the cursor. On an inactive or empty position hasCurrent
  // stays false, and the steps that go back to a row are then passed over.
  const bool hasCurrent = CurrentFileMgrRowKey(*list_, current);
  std::vector<std::string> marks;
  if (mode == 0 && !list_->IsEmpty()) marks.push_back(list_->GetBookmark());
  if (mode == 1) marks = SelectedOrCurrent();
  if (mode == 2) {
    const std::string here = list_->IsEmpty() ? std::string() : list_->GetBookmark();
    // The walk leaves the cursor at the end of the listing, so the bookmark taken before it brings
    // the cursor back.
    for (list_->First(); !list_->Eof(); list_->Next()) marks.push_back(list_->GetBookmark());
    if (!here.empty()) list_->GotoBookmark(here);
  }
  // The window's handlers are off while the refresh moves through and writes the rows. Both
  // branches below come back to the single RestoreEvents, the query's DbError being caught inside
  // its branch.
  const DataSetEvents events = list_->DetachEvents();
  int changed = 0;
  if (mode == 3) {
    // Every row of the table shown that may still lack its release.
    try {
      Query all(MainDatabaseName());
      all.SetRequestLive(true);
      all.SetSQL("Select * from `" + FileMgrListTable() + "`");
      all.AddSQL("Where (`AppNo` is not Null)");
      all.AddSQL("and   (`AppDate` > :iDate)");
      all.AddSQL("and   (`Times`   > 0)");
      all.AddSQL("and   (`IEDate` is Null)");
      // The comparison is strict: on 31 January the limit is 1 January, so rows dated 2 January or
      // later are asked for.
      all.ParamByName("iDate").SetValue(SQLDateValue(Today() - 30));
      all.Open();
      std::vector<std::string> rows;
      // The bookmarks are gathered in a pass of their own before the refresh writes anything: a
      // row given its IEDate no longer meets the query's condition, and a walk under way could be
      // disturbed by that.
      for (all.First(); !all.Eof(); all.Next()) rows.push_back(all.GetBookmark());
      changed = FileToolDoGetEDIInformation(3, all, rows);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtWarning, mbOK);
    }
  } else {
    changed = FileToolDoGetEDIInformation(mode, *list_, marks);
  }
  list_->RestoreEvents(events);
  // Rows released are read again, in the listing's order; a refresh that
  // released nothing leaves the listing as it is.
  if (mode >= 2 && changed > 0) return ReopenAtRow(hasCurrent ? &current : nullptr, std::string());
  // Modes 0 and 1 do not read the listing again, whatever was changed. Finding the row by its key
  // and redrawing the grid is enough to show the new values.
  if (hasCurrent) LocateFileMgrRowKey(*list_, current);
  FileManagerDBGrid->DataChanged();
  // The current row is chosen again; but for the chosen rows' refresh it is
  // the only one.
  if (mode != 1) FileManagerDBGrid->ClearSelectedRows();
  if (hasCurrent) FileManagerDBGrid->AddCurrentRow();
}

// Settles the row before a command acts on it. An edit that cannot be posted is cancelled without
// a message, so true means only that the current row has a file name, not that the user's edit was
// stored. False covers an inactive or empty listing, a blank name and a failed read.
bool TFileMgrQueryFrm::PostAndCheckCurrentFile() {
  if (!list_->Active()) return false;
  try {
    if (list_->State() == DataSetState::Edit || list_->State() == DataSetState::Insert) list_->Post();
  } catch (const DbError&) {
    list_->Cancel();
  }
  try {
    return !list_->IsEmpty() && !Trim(list_->FieldByName("FileName").AsString()).empty();
  } catch (const DbError&) {
    return false;
  }
}

// The result is empty only when no row is chosen and the listing is inactive or has no rows. The
// bookmarks come in the grid's order of choosing, which need not be the order of the list.
std::vector<std::string> TFileMgrQueryFrm::SelectedOrCurrent() {
  std::vector<std::string> marks = FileManagerDBGrid->SelectedRows();
  if (marks.empty() && list_->Active() && !list_->IsEmpty()) marks.push_back(list_->GetBookmark());
  return marks;
}

// Takes both the bookmark and the key of the current row before the listing is read again, because
// afterwards neither could be had. The key finds the same row wherever it moved; the bookmark is
// the fallback for its old place.
void TFileMgrQueryFrm::ReopenKeepingRow() {
  std::string mark;
  try {
    mark = list_->IsEmpty() ? std::string() : list_->GetBookmark();
  } catch (const DbError&) {
  }
  FileMgrRowKey current;
  const bool hasCurrent = CurrentFileMgrRowKey(*list_, current);
  ReopenAtRow(hasCurrent ? &current : nullptr, mark);
}

// A null key or an empty mark leaves out that way of finding the row; with neither, the cursor
// stays where RefreshFileList put it. The key goes first, as a bookmark kept from the earlier
// reading may now stand for another row.
void TFileMgrQueryFrm::ReopenAtRow(const FileMgrRowKey* key, const std::string& mark) {
  RefreshFileList();
  // A row that left the listing gives its place to the one now there.
  if (!key || !LocateFileMgrRowKey(*list_, *key)) {
    try {
      // The mark dates from before the listing was read again, so it is tested before use, and a
      // failure here only means that the place is not restored.
      if (!mark.empty() && list_->BookmarkValid(mark)) list_->GotoBookmark(mark);
    } catch (const DbError&) {
    }
  }
  FileManagerDBGrid->DataChanged();
  // Reading the listing again forgets the chosen rows; the row returned to
  // is chosen.
  FileManagerDBGrid->ClearSelectedRows();
  if (list_->Active() && !list_->IsEmpty()) FileManagerDBGrid->AddCurrentRow();
}

bool TFileMgrQueryFrm::LocateOpenDataFile() {
  return LocateListedFile(Global.OpenDataFolder, RemoveDBDExt(Global.OpenDataName));
}

// The user's own row of the file is preferred; only without one does a row of another operator
// serve. When neither is found the chosen rows stay as they were, and the caller gets false.
bool TFileMgrQueryFrm::LocateListedFile(const std::string& folder, const std::string& name) {
  if (name.empty() || !list_->Active()) return false;
  if (!LocateFileMgrRowOfUser(*list_, folder, name, Global.OPName) &&
      !LocateFileMgrRow(*list_, folder, name, false))
    return false;
  FileManagerDBGrid->DataChanged();
  FileManagerDBGrid->ClearSelectedRows();
  FileManagerDBGrid->AddCurrentRow();
  return true;
}

// The call mode decides what OK means: 0 and 3 open the current file, 1 takes it as the secondary
// file, and the other modes return the paths of the chosen rows in PickedFiles without opening
// anything.
void TFileMgrQueryFrm::OKSBtnClick() {
  if (!list_->Active() || list_->IsEmpty()) return;
  if (callMode_ == 0 || callMode_ == 3) return OpenCurrentFile();
  if (callMode_ == 1) return TakeAsSecondaryFile();
  PickedFiles.clear();
  // In the order of the list, whatever the order the rows were chosen in.
  std::vector<std::pair<int, std::string>> picked;
  for (const std::string& mark : SelectedOrCurrent()) {
    if (!list_->BookmarkValid(mark)) continue;
    list_->GotoBookmark(mark);
    // The path is put together without a separator, so FilePath must end in one: "D:\DATA\" and
    // "A001" give "D:\DATA\A001.DBD". RecNo is kept beside it for the sort below.
    picked.emplace_back(list_->RecNo(), list_->FieldByName("FilePath").AsString() +
                                            list_->FieldByName("FileName").AsString() + ".DBD");
  }
  // Rows chosen as 7, 2, 5 are returned as 2, 5, 7. Only the row number is compared, so paths with
  // equal numbers keep the order they were met in.
  std::stable_sort(picked.begin(), picked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [row, path] : picked) PickedFiles.push_back(std::move(path));
  Result.Ok = true;
  accept();
}

// The window closes with Result.Ok only when the file was opened; a row without a file name or one
// locked after its release ends the command at once.
void TFileMgrQueryFrm::OpenCurrentFile() {
  if (!PostAndCheckCurrentFile() || IsRowLockedAfterRelease(*list_)) return;
  const DataSetEvents events = list_->DetachEvents();
  const bool opened = OpenFileMgrDataFile(*list_);
  list_->RestoreEvents(events);
  if (Global.Settings.On("ShowFileMgrMemo")) EditWorkPlan();
  if (!opened) return;
  // Under the AEO rules a file opened from the query file is only read.
  if (Global.QueryFileInUse && Global.UsageAEOPassword && Global.Settings.On("AEOFileBakReadOnly") &&
      Global.CurrentSlot >= 0 && Global.CurrentSlot < static_cast<int>(Global.WorkFileSlots.size()))
    Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].ReadOnlySetting = true;
  Result.Ok = true;
  accept();
}

// The memo form works directly on list_, so folder, name and operator are copied out before it
// runs. They find the row again afterwards, first with its operator and then by file alone.
void TFileMgrQueryFrm::EditWorkPlan() {
  if (!list_->Active() || list_->IsEmpty()) return;
  try {
    // The memo is edited in place: an empty one is made first.
    if (list_->FieldByName("ToDoList").AsString().empty() && list_->CanModify()) {
      list_->Edit();
      list_->Post();
    }
  } catch (const DbError&) {
    list_->Cancel();
  }
  const std::string folder = list_->FieldByName("FilePath").AsString();
  const std::string name = list_->FieldByName("FileName").AsString();
  const std::string op = list_->FieldByName("OPName").AsString();
  TEditMemoFrm memo(this);
  memo.Source = list_.get();
  memo.MemoField = "ToDoList";
  memo.WorkPlanMode = true;
  memo.PlanFilePath = folder;
  memo.PlanFileName = name;
  memo.PlanOPName = op;
  memo.PlanCustomer = list_->FieldByName("Customer").AsString();
  // Only rows really chosen are handed over; with none chosen the list is built from an empty
  // selection, not from the current row.
  memo.PlanFileList = GetSelectedFileKeys(*list_, FileManagerDBGrid->SelectedRows());
  memo.FieldDataSet = list_.get();
  const std::string title = LocalizeWording("編輯工作計劃表"_b5);
  memo.setWindowTitle(QtFromBig5(title));
  memo.SetTitle(title);
  if (memo.exec() != QDialog::Accepted) return;
  if (!LocateFileMgrRowOfUser(*list_, folder, name, op)) LocateFileMgrRow(*list_, folder, name, false);
  FileManagerDBGrid->DataChanged();
}

// Deletes the current row through the listing itself, unlike DeleteDataFiles, which goes through
// DeleteRegisteredFiles. A pending edit that cannot be posted ends the command with the row still
// being edited, so the user can correct it.
void TFileMgrQueryFrm::DeleteRegistryRow() {
  if (!list_->Active() || list_->IsEmpty() || IsRowLockedAfterRelease(*list_)) return;
  try {
    if (list_->State() == DataSetState::Edit || list_->State() == DataSetState::Insert) list_->Post();
  } catch (const DbError&) {
    return;
  }
  if (!ConfirmFileMgrRowDelete(confirmRowDelete_)) return;
  try {
    list_->Delete();
  } catch (const DbError& error) {
    ShowDBEngineError(tableWording_ ? "FileMgr.Delete" : "FileQry.Delete", error);
    return;
  }
  // A count still to come counts the listing without the row.
  if (!deferredCount_->Due()) --rowCount_;
  ShowFileCount();
  FileManagerDBGrid->DataChanged();
}

void TFileMgrQueryFrm::TakeAsSecondaryFile() {
  PostAndCheckCurrentFile();
  if (!list_->Active() || list_->IsEmpty()) return;
  // Choosing the file the slot already holds keeps the window open for another choice; every other
  // outcome closes it with Ok.
  if (TakeSecondaryFile(*list_, SecondarySlot) == SecondaryFileChoice::SameAsSlot) return;
  Result.Ok = true;
  accept();
}

std::string TFileMgrQueryFrm::ChosenCustomer() const { return filterBar_->ChosenCustomer(); }

// New files are made only while the registry proper is shown, never from the query file. The
// customer chosen in the filter bar is passed on to the new file.
void TFileMgrQueryFrm::StartNewFile() {
  PostAndCheckCurrentFile();
  if (Global.QueryFileInUse) return;
  const DataSetEvents events = list_->DetachEvents();
  const bool made = FileToolOpenNewFile(*list_, ChosenCustomer());
  list_->RestoreEvents(events);
  if (!made) return;
  KeepOpenFileCreationMark(*list_);
  Result.Ok = true;
  accept();
}

// Brings a file just registered into view. The combos are first moved to its customer and
// operator, then the listing is read, and only if the row is still not there are all filters
// cleared and the listing read once more.
void TFileMgrQueryFrm::ShowRegisteredFile(const std::string& folder, const std::string& name,
                                          const std::string& op, const std::string& customer) {
  // A combo narrowing the list shows the file's customer and operator, or
  // all ("全部") when it lists neither.
  const auto follow = [](QComboBox* combo, std::size_t width, const std::string& code) {
    // A combo on its first entry narrows nothing, so it is left there rather than made to filter
    // by the file's code.
    if (combo->currentIndex() <= 0) return;
    // Each entry begins with its code in a fixed width: at width 8 the entry "OP01    Name" is cut
    // to "OP01    " and trimmed to "OP01" before the comparison. The loop stops at the first
    // match, and without one index 0 is set.
    int found = 0;
    for (int i = 1; i < combo->count() && found == 0; ++i)
      if (Trim(std::string(Big5SafeHead(Big5FromQt(combo->itemText(i)), width))) == Trim(code)) found = i;
    combo->setCurrentIndex(found);
  };
  follow(CustomerCBox, static_cast<std::size_t>(std::max(Global.CustomerCodeWidth, 0)), customer);
  follow(OPNameCBox, 8, op);
  RefreshFileList();
  const LocateOptions anyCase{.CaseInsensitive = true};
  const auto locate = [&] {
    // The row under the given operator is tried first; failing that, any row of the same folder
    // and name is accepted.
    return list_->Locate("FilePath;FileName;OPName", {Variant(folder), Variant(name), Variant(op)},
                         anyCase) ||
           list_->Locate("FilePath;FileName", {Variant(folder), Variant(name)}, anyCase);
  };
  bool found = locate();
  // Another filter, such as a date range or a number, may still hide the row. This second attempt
  // gives up the user's filters, and status boxes cleared by it are also stored as off.
  if (!found) {
    ClearAllFilters();
    RefreshFileList();
    found = locate();
  }
  // The file's row is the only one chosen.
  FileManagerDBGrid->ClearSelectedRows();
  FileManagerDBGrid->DataChanged();
  if (found) FileManagerDBGrid->SelectCurrentRow();
}

// Puts the cursor on the open data file when its folder exists and the listing is active. Nothing
// is registered unless both command-line values are given.
void TFileMgrQueryFrm::EnsureCurrentFileListed() {
  const std::string folder = Global.OpenDataFolder, name = RemoveDBDExt(Global.OpenDataName);
  if (!list_->Active() || name.empty() || !FolderExists(folder)) return;
  // A run started on a master form and a data file may open a file the
  // registry never saw.
  if (!Global.CommandLine.DBT.empty() && !Global.CommandLine.DBD.empty()) {
    const DataSetEvents events = list_->DetachEvents();
    // A row already there, a colleague's too, is only located.
    const RegisteredFile file = RegisterExistingFile(Global.OpenDataPath, ChosenCustomer(), false, false);
    list_->RestoreEvents(events);
    // Only a newly made row is missing from the listing as read; a row that existed before needs
    // no second reading.
    if (file.Ok && !file.Existed) RefreshFileList();
  }
  LocateOpenDataFile();
}

void TFileMgrQueryFrm::ClearAllFilters() {
  CustomerCBox->setCurrentIndex(0);
  OPNameCBox->setCurrentIndex(0);
  // This reaches every line edit beneath the window at any depth, so an edit added later is
  // emptied here too, even if it is not a filter.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
  for (QCheckBox* box :
       {OnlyOKDateCBox, NotOKDateCBox, SendEDICBox, UnsendEDICBox, EDIReleaseCBox, EDIUnreleaseCBox}) {
    // Only ticked boxes are touched, which saves needless writes to the settings file. For each
    // one the setting in memory and the stored one are changed together, so that the next window
    // does not bring the filter back.
    if (!box->isChecked()) continue;
    box->setChecked(false);
    const std::string key = box->property("settingKey").toString().toStdString();
    Global.Settings.Switches[key] = false;
    WriteSystemINIBool("System", key, false);
  }
}

// Registers files chosen on disk, one after another, and then shows the last one that succeeded.
// Exchange files are converted first, and files received through GTM are saved as copies before
// they are registered.
void TFileMgrQueryFrm::AddExistingFiles() {
  if (Global.QueryFileInUse) return;
  PostAndCheckCurrentFile();
  const std::string gtmFolder = GTMReceiveFolder();
  const bool gtm =
      !gtmFolder.empty() && ShowMessageBox("加入 GTM 檔案 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes;
  OpenDialogRequest request;
  request.Title = LocalizeWording("增加已存在的資料檔案 (可複選)"_b5);
  request.Filter =
      LocalizeWording("資料檔(*.DBD)|*.DBD|VYRXML 資料檔(*.XML)|*.XML|VYRTXT 資料檔(*.TXT)|*.TXT"_b5);
  request.InitialFolder = gtm ? gtmFolder : Global.DefaultDataPath;
  request.DefaultExtension = ".DBD";
  request.FileMustExist = true;
  int filterIndex = 1;
  const std::vector<std::string> chosen = InstalledFileMgrHooks().ChooseDataFiles(request, filterIndex);
  if (chosen.empty()) return;
  // Exchange files are added as the data files they are turned into.
  const bool exchange = filterIndex == 2 || filterIndex == 3;
  // The index follows the order of the filter text: 1 is DBD, 2 XML and 3 TXT. The whole choice is
  // converted before any path is registered, and "C:\IN\A1.XML" then goes on as "C:\IN\A1.DBD".
  if (exchange) ConvertExchangeFilesToDBD(filterIndex, chosen);
  std::vector<std::string> paths;
  for (const std::string& path : chosen) paths.push_back(exchange ? RemoveFileExt(path) + ".DBD" : path);
  // As when a data file is loaded: the line items' computation questions
  // are asked afresh.
  ForgetPerCartonChoices();
  stopRequested_ = false;
  StopBtn->show();
  // The loop below lets events through, so the grid is disabled to keep the user from editing or
  // moving rows while files are being registered. Only the stop button is meant to act.
  FileManagerDBGrid->setEnabled(false);
  FileManagerDBGrid->ClearSelectedRows();
  const DataSetEvents events = list_->DetachEvents();
  RegisteredFile last;
  for (std::string path : paths) {
    // A received file is kept where the user says, else passed over.
    if (gtm && (path = SaveDataFileCopyAs(path)).empty()) continue;
    const RegisteredFile file = RegisterExistingFile(path, ChosenCustomer(), true);
    // A later failure does not overwrite the last success, so the row shown at the end always
    // belongs to a registered file.
    if (file.Ok) last = file;
    // A file already in the registry adds no row. While a deferred count is due the number is left
    // alone, since that count will include the new rows.
    if (file.Ok && !file.Existed && !deferredCount_->Due()) ++rowCount_;
    ShowFileCount();
    // Handling events here lets a click on the stop button set stopRequested_ and redraws the
    // count. The flag is tested after the file at hand is finished, so stopping never leaves one
    // half registered.
    QApplication::processEvents();
    if (stopRequested_) break;
  }
  list_->RestoreEvents(events);
  StopBtn->hide();
  FileManagerDBGrid->setEnabled(true);
  if (!last.IEType.empty()) {
    const int index = IETypeComboIndexOfLetter(last.IEType);
    if (index > 0 && index < IETypeCBox->count() && index != IETypeCBox->currentIndex()) {
      // As if the user chose it: the program's type follows.
      IETypeCBox->setCurrentIndex(index);
      // Qt sends activated only for a choice by the user, not for setCurrentIndex, so it is
      // emitted by hand. This comes before ShowRegisteredFile, which reads the listing with the
      // import type already changed.
      emit IETypeCBox->activated(index);
    }
  }
  if (last.Ok) ShowRegisteredFile(last.Folder, last.Name, last.Op, last.Customer);
}

// Call modes 1 and 2 only pick files for the caller, so opening one from disk is not offered
// there. Elsewhere the chosen file is registered and shown, and opened at once when DirectOpenFile
// is on.
void TFileMgrQueryFrm::OpenThroughDialog() {
  if (callMode_ == 1 || callMode_ == 2) return;
  OpenDialogRequest request;
  request.Title = LocalizeWording("開啟舊檔"_b5);
  request.Filter = LocalizeWording("資料檔(*.DBD)|*.DBD"_b5);
  request.InitialFolder = Global.DefaultDataPath;
  request.DefaultExtension = ".DBD";
  request.FileMustExist = true;
  const std::string path = ShowOpenDialog(request).Path;
  if (path.empty()) return;
  PostAndCheckCurrentFile();
  const DataSetEvents events = list_->DetachEvents();
  // A colleague's file only shown through the dialog keeps its operator; it
  // becomes the user's when it is opened at once.
  const RegisteredFile file =
      RegisterExistingFile(path, ChosenCustomer(), false, Global.Settings.On("DirectOpenFile"));
  list_->RestoreEvents(events);
  if (!file.Ok) return;
  ShowRegisteredFile(file.Folder, file.Name, file.Op, file.Customer);
  // ShowRegisteredFile may fail to find the row and leave the cursor elsewhere. The name is
  // therefore compared before OpenCurrentFile, which opens whatever row is current.
  if (Global.Settings.On("DirectOpenFile") && !list_->IsEmpty() &&
      Big5SameText(list_->FieldByName("FileName").AsString(), file.Name)) {
    // The next window and the imports start from the opened file's
    // customer and operator where the combos narrow the list.
    if (CustomerCBox->currentIndex() > 0)
      Global.FileMgrFilterCustomer = Trim(list_->FieldByName("Customer").AsString());
    if (OPNameCBox->currentIndex() > 0)
      Global.FileMgrFilterOperator = Trim(list_->FieldByName("OPName").AsString());
    OpenCurrentFile();
  }
}

void TFileMgrQueryFrm::DeleteDataFiles() {
  if (!(Global.CanDelete || Global.Supervisor)) return;
  if (!PostAndCheckCurrentFile() || IsRowLockedAfterRelease(*list_)) return;
  const DataSetEvents events = list_->DetachEvents();
  // Whether a work file was open must be noted before the deletion, which may empty OpenDataPath.
  // Only a path that was set before and is empty afterwards marks the work file as deleted.
  const bool workOpen = !Global.OpenDataPath.empty();
  const int deleted = DeleteRegisteredFiles(*list_, FileManagerDBGrid->SelectedRows(), callMode_ == 3);
  if (callMode_ == 3 && workOpen && Global.OpenDataPath.empty()) workFileDeleted_ = true;
  list_->RestoreEvents(events);
  FileManagerDBGrid->ClearSelectedRows();
  // The listing is read again only when something was deleted; the chosen rows are forgotten in
  // either case.
  if (deleted > 0) ReopenKeepingRow();
}

void TFileMgrQueryFrm::MultiCopyFile() {
  if (!PostAndCheckCurrentFile()) return;
  const int copies = AskMultiCopyCount();
  if (copies <= 0) return;
  // The source file's folder and name are read before the copying, which may move the cursor. They
  // lead back to the source row afterwards, not to one of the copies.
  const std::string folder = list_->FieldByName("FilePath").AsString();
  const std::string name = list_->FieldByName("FileName").AsString();
  const DataSetEvents events = list_->DetachEvents();
  const int made = MultiCopyDataFile(*list_, copies);
  list_->RestoreEvents(events);
  if (made <= 0) return;
  ListCopiesKeepingFilters(folder, name);
}

void TFileMgrQueryFrm::ListCopiesKeepingFilters(const std::string& folder, const std::string& name) {
  // The copies are registered in the registry proper; the filters stay as
  // the user set them, so a copy they leave out is not shown.
  Global.QueryFileInUse = false;
  // The mode must be applied before the listing is read, so that the reading already takes the
  // registry's table and not the query file's.
  ApplyQueryFileMode();
  RefreshFileList();
  LocateListedFile(folder, name);
}

void TFileMgrQueryFrm::CopyFile(bool advanced) {
  if (!PostAndCheckCurrentFile()) return;
  // FileToolCopyFile2Methods fills these in, and ListCopiesKeepingFilters uses them to find the
  // row.
  std::string folder, name;
  const DataSetEvents events = list_->DetachEvents();
  const bool copied = FileToolCopyFile2Methods(*list_, advanced, folder, name);
  list_->RestoreEvents(events);
  if (!copied) return;
  ListCopiesKeepingFilters(folder, name);
  if (Global.Settings.On("IsSorvanTaiwan")) OpenCurrentFile();
}

void TFileMgrQueryFrm::CopyFilesToFolder() {
  if (!PostAndCheckCurrentFile()) return;
  const std::string last = Global.Settings.Text("DirForCopyFile");
  // The dialog starts in the folder remembered in DirForCopyFile, or in the program's folder when
  // none is remembered. An empty answer means the user cancelled.
  const std::string folder = InstalledFileMgrHooks().ChooseFolder(LocalizeWording("選擇資料夾"_b5),
                                                                  last.empty() ? Global.ProgramPath : last);
  if (folder.empty()) return;
  CopySelectedFilesToFolder(*list_, SelectedOrCurrent(), folder);
}

void TFileMgrQueryFrm::PrintSelectedFiles() {
  PostAndCheckCurrentFile();
  // The selection is passed as it is, even when empty; the current row is not put in its place.
  // After printing, a single chosen row is returned to, and with several only the row then current
  // is chosen again.
  std::vector<std::string> selected = FileManagerDBGrid->SelectedRows();
  const DataSetEvents events = list_->DetachEvents();
  PrintSelectedDataFiles(*list_, selected);
  list_->RestoreEvents(events);
  FileManagerDBGrid->ClearSelectedRows();
  if (selected.size() == 1 && list_->BookmarkValid(selected.front())) list_->GotoBookmark(selected.front());
  if (!selected.empty()) FileManagerDBGrid->SelectCurrentRow();
}

void TFileMgrQueryFrm::SumTotalSelectedFiles() {
  PostAndCheckCurrentFile();
  std::vector<std::string> selected = SelectedOrCurrent();
  const DataSetEvents events = list_->DetachEvents();
  const int summed = FileToolSumTotalForm(*list_, selected);
  list_->RestoreEvents(events);
  if (summed > 0) ReopenKeepingRow();
}

// Going back from the query file to the registry needs no check. Going the other way needs a
// table: with yearly tables the chooser takes over, otherwise the table is made sure of first, and
// the mode stays as it was if that fails.
void TFileMgrQueryFrm::ToggleQueryFile() {
  PostAndCheckCurrentFile();
  // With yearly tables the switch to the query file waits for the table.
  if (!Global.QueryFileInUse && Global.Settings.On("FileBakByYear")) return ShowQueryYearChooser(1);
  if (!Global.QueryFileInUse && !EnsureQueryFileTable(Global.QueryFileTable)) {
    ShowMessageBox("找不到查詢檔 "_b5 + Global.QueryFileTable, mtError, mbOK);
    return;
  }
  Global.QueryFileInUse = !Global.QueryFileInUse;
  ApplyQueryFileMode();
  RefreshFileList();
}

// Moves rows into a query file table, or back into FileMgr when toQueryFile is false. The dialog
// gives the way of moving and the target folder; a MoveMode of 0 counts as cancelled.
void TFileMgrQueryFrm::MoveRows(bool toQueryFile, bool all) {
  if (!PostAndCheckCurrentFile()) return;
  // Which yearly table takes the rows, and whether their files move too.
  const bool byYear = toQueryFile && Global.Settings.On("FileBakByYear");
  const std::vector<std::string> names = byYear ? QueryYearTableNames(true) : std::vector<std::string>();
  TSwitchFileMgrFrm pick(names, ChooserProposal(names, Global.QueryFileTable), this);
  if (pick.exec() != QDialog::Accepted || pick.MoveMode == 0) return;
  // All rows are chosen only after the dialog was accepted, so cancelling leaves the user's
  // selection as it was.
  if (all) SelectAllRows();
  // The name goes on to serve as a table name, so one that is not a valid identifier is ignored
  // and the table used so far remains the target.
  if (byYear && IsValidIdentifier(pick.QueryFileName)) Global.QueryFileTable = pick.QueryFileName;
  const std::string target = toQueryFile ? Global.QueryFileTable : std::string("FileMgr");
  const DataSetEvents events = list_->DetachEvents();
  MoveToQueryFile(*list_, SelectedOrCurrent(), target, pick.MoveMode, pick.TargetFolder);
  list_->RestoreEvents(events);
  FileManagerDBGrid->ClearSelectedRows();
  RefreshFileList();
}

// Sets today's date in the current row but does not post it. The row stays in edit, and the next
// command that calls PostAndCheckCurrentFile stores it or, if posting fails, drops it.
void TFileMgrQueryFrm::SetSingleOKDate() {
  PostAndCheckCurrentFile();
  if (!list_->Active() || list_->IsEmpty() || IsRowLockedAfterRelease(*list_)) return;
  try {
    if (list_->State() == DataSetState::Browse) list_->Edit();
    list_->FieldByName("OKDate").SetAsDateTime(Today());
  } catch (const DbError& error) {
    ShowDBEngineError(tableWording_ ? "FileMgr.Edit" : "FileQry.Edit", error);
  }
  FileManagerDBGrid->DataChanged();
}

// Changes one field of the current row by a statement instead of a grid edit, then does by hand
// what follows a post: the row is found under its new key, its values are compared with the
// snapshot taken before, and the data file is brought up to date.
void TFileMgrQueryFrm::ChangeFieldData() {
  if (!PostAndCheckCurrentFile()) return;
  const int column = FileManagerDBGrid->SelectedIndex();
  const auto& shown = FileManagerDBGrid->Columns();
  if (column < 0 || column >= static_cast<int>(shown.size())) return;
  const std::string field = shown[static_cast<std::size_t>(column)].FieldName;
  const FieldChangeRequest request = PrepareFieldChange(*list_, field);
  if (!request.Allowed) return;
  std::string answer = request.OldText;
  if (!InstalledFileMgrHooks().InputText("更改欄位資料"_b5, request.Prompt, answer)) return;
  FileMgrRowSnapshot before;
  SnapshotFileMgrRow(*list_, before);
  // The row passes the check a post of it would make before the statement
  // writes the field.
  const auto passesCheck = [this] {
    bool passed = false;
    try {
      list_->Edit();
      bool customerAdded = false;
      passed = CheckFileMgrRowBeforePost(*list_, snapshot_, customerAdded);
      if (customerAdded) ReloadCustomerCombo();
    } catch (const DbError&) {
    }
    list_->Cancel();
    return passed;
  };
  if (!ChangeRegistryField(request, answer, passesCheck)) return;
  if (field == "OPName") {
    // The listing follows the row to its new operator (all operators when
    // the new one is not in the list), as a choice in the combo would.
    int index = 0;
    for (int i = 1; i < OPNameCBox->count(); ++i)
      if (Trim(std::string(Big5SafeHead(Big5FromQt(OPNameCBox->itemText(i)), 8))) == Trim(answer)) index = i;
    // Index 0 stands for all operators and is used when no entry has the new code. As
    // setCurrentIndex does not count as a user's choice, activated is emitted to have the listing
    // read.
    OPNameCBox->setCurrentIndex(index);
    emit OPNameCBox->activated(index);
  } else {
    ReopenKeepingRow();
  }
  // The row under its new key carries the change into its data file.
  const std::string folder = field == "FilePath" ? answer : request.Folder;
  // Only the part of the key that was changed comes from the answer. Renaming A001 to A002 looks
  // for the old folder and operator with the name A002; if that row is not listed, the data file
  // step is left out.
  const std::string name = field == "FileName" ? answer : request.Name;
  const std::string op = field == "OPName" ? answer : request.Op;
  if (!LocateFileMgrRowOfUser(*list_, folder, name, op)) return;
  TakeNewFileMgrValues(*list_, before);
  const DataSetEvents events = list_->DetachEvents();
  FileToolFileManagerTableAfterPost(*list_, before);
  list_->RestoreEvents(events);
  // The window's own snapshot must match the row as it now stands, or the next post would be
  // compared with values from before the change.
  SnapshotFileMgrRow(*list_, snapshot_);
  FileManagerDBGrid->DataChanged();
}

// The window closes only when a hit was found and its file opened. The kind, row and field of the
// hit go back in Result, so the caller can go to the place found.
void TFileMgrQueryFrm::SearchAndOpen() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  const DataFileSearchHit hit = InstalledFileMgrHooks().SearchDataFiles(*list_);
  if (hit.File.empty() || !OpenSearchHitFile(hit.File)) return;
  Result.Ok = true;
  Result.Kind = hit.Kind;
  Result.Row = hit.Row;
  Result.Field = hit.Field;
  accept();
}

void TFileMgrQueryFrm::HideCurrentColumn() {
  if (HideSelectedFileMgrColumn(*FileManagerDBGrid, columns_)) ShowGridColumns();
}

void TFileMgrQueryFrm::RestoreDefaultColumns() {
  // The design layout this window stored when it was made; without it the
  // columns stay as they are. Shown again, the columns get their pick lists
  // anew.
  if (LoadDesignGridColumns(columns_, "FileMgr0.FLE")) {
    // The restored layout is shown before the sorting, so that the sort applies to the new
    // columns. The stored sort field is used again.
    ShowGridColumns();
    SortFileList(Global.Settings.Text("GlobalSortFName"), false);
  }
}

void TFileMgrQueryFrm::LoadFileMgrData() {
  PostAndCheckCurrentFile();
  if (!list_->Active()) return;
  const std::vector<std::string> selected = FileManagerDBGrid->SelectedRows();
  const DataSetEvents events = list_->DetachEvents();
  // Fewer than two chosen rows means the whole listing: with one row chosen the form still covers
  // all listed rows, with two or more just those.
  TLoadFileMgrDataFrm form(*list_, selected, selected.size() < 2 ? LoadScope::Listed : LoadScope::Selected,
                           false, this);
  const bool ran = form.exec() == QDialog::Accepted && form.Done() > 0;
  list_->RestoreEvents(events);
  if (ran) ReopenKeepingRow();
}

// Choosing all rows would act on stored rows, so a pending edit is settled first. MoveRows relies
// on this to gather the bookmarks of the whole listing.
void TFileMgrQueryFrm::SelectAllRows() {
  PostAndCheckCurrentFile();
  FileManagerDBGrid->SelectAllRows();
}

}  // namespace vyr
