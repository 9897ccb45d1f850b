// The composer's driver: the job's forms and data files, one per-form cycle
// after the other.
#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/WorkTableHelpers.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/interaction/ProgressWindowScope.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerGraphics.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"

namespace vyr {

using namespace literals;

FormPageComposer::FormPageComposer(TextMeasurer& measurer, ComposerGraphics& graphics)
    : measurer_(measurer), graphics_(graphics), pages_(measurer), templates_(graphics) {
  SetDataFolder(Global.WorkDataPath);
}

// The composition is built on this composer and its pages, so it goes before the page tables are
// removed.
FormPageComposer::~FormPageComposer() {
  form_.reset();
  pages_.Remove();
}

// Page tables and data share this folder at first. The loops over data files later change
// workFolder_ alone, so the pages of all files stay together in the base folder.
void FormPageComposer::SetDataFolder(const std::string& folder) {
  workFolder_ = AddPathBackslash(folder);
  pages_.SetFolder(workFolder_);
}

void FormPageComposer::Status(const std::string& text) { Progress(0, 0, LocalizeWording(text)); }

// Sets up what the whole job shares and must run before any form cycle. A database error from
// creating the page tables goes to the caller, which reports it.
void FormPageComposer::Prepare() {
  pages_.Create();
  defaultContinuation_.clear();
  const int continuation = Global.Roles.EZ[14];
  if (continuation > 0) {
    // The continuation text is optional: when it cannot be read, it stays empty and the job goes
    // on.
    try {
      Query note(Global.WorkMainPath);
      note.SetSQL("SELECT `Note` FROM `CB21` WHERE `EntryNo` = :entry");
      note.ParamByName("entry").SetAsInteger(continuation);
      note.Open();
      if (!note.IsEmpty()) defaultContinuation_ = note.FieldByName("Note").AsString();
    } catch (const DbError&) {
    }
  }
  selectedForm_ = 0;
  selectedDataFile_ = 0;
  // Without a list the current data file becomes the only line, so the lines are never empty.
  dataFileLines_ = DataFileList.empty() ? std::vector<std::string>{CurrentDataFilePath} : DataFileList;
  jobPageTotal_ = 0;
  prepared_ = true;
}

// Gives each form a fresh composition, so no counters of the form before carry over. The combine
// mark is cleared because it lives in the pages, which outlast the form.
void FormPageComposer::ResetComposeState() {
  currentPage_ = 1;
  pageCount_ = 1;
  templates_.ResetForForm();
  form_ = std::make_unique<FormComposition>(*this);
  pages_.CombineMark.clear();
}

void FormPageComposer::CloseFormTables() {
  if (form_) form_->Close();
  form_.reset();
}

// Composes the selected form with the selected data file. The steps are chained: parameters are
// read only for a form that was resolved, and the layout starts only when both worked.
bool FormPageComposer::RunFormCycle() {
  ResetComposeState();
  pages_.DataFileIndex = selectedDataFile_;
  pages_.FormIndex = selectedForm_;
  bool result = false;
  try {
    result = templates_.Resolve(FormRefList[selectedForm_], SourceFormFolder, SourceFormTable, workFolder_) &&
             templates_.ReadParameters(templates_.Form.FormName, 1, PreviewJob) && ComposeForm();
  } catch (const DbError& error) {
    // The page table or a work table failed under the layout: the form has
    // no trustworthy pages.
    ShowMessageBox("表單 ["_b5 + FormRefList[selectedForm_] + "] 排版失敗 !\r\n"_b5 + error.what(), mtError,
                   mbOK, 0);
    result = false;
  }
  // Also reached after a database error, so the form's tables are closed whether or not the layout
  // worked.
  CloseFormTables();
  return result;
}

bool FormPageComposer::ComposeForm() { return form_->Compose(); }

// Takes n from 1 and makes a folder beside the work folder: "work/" with n = 2 gives "work2/". The
// folder name is set even when loading fails, because the caller still needs it to clean up.
bool FormPageComposer::LoadNumberedFolder(int n, std::string& folder) {
  std::string base = workFolder_;
  if (!base.empty() && base.back() == kPathDelim) base.pop_back();
  folder = base + std::to_string(n) + kPathDelim;
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(folder), error);
  const bool loaded = LoadDBDToWorkFolder(dataFileLines_[n - 1], folder);
  // The file's own underline options replace the current ones even when loading failed, so every
  // path after this has to restore them.
  LoadUnderlineOptions(folder);
  return loaded;
}

void FormPageComposer::DropNumberedFolder(const std::string& folder) {
  if (!std::filesystem::exists(ToFsPath(folder))) return;
  ClearWorkFolder(folder);
  ForceRemoveDir(folder);
  RestoreUnderlineOptions();
}

// With ComposeOnShow it only prepares, and ComposeDeferred does the composing. Without a list of
// data files every form is composed until one fails; with a list only the first form is used, once
// for each file.
bool FormPageComposer::ComposePages() {
  // The status lines of a composition go to one progress window.
  const ProgressWindowScope progressWindow;
  try {
    Prepare();
  } catch (const DbError& error) {
    ShowMessageBox("無法建立排版資料表 !\r\n"_b5 + error.what(), mtError, mbOK, 0);
    return false;
  }
  if (ComposeOnShow) return true;
  if (FormRefList.empty()) return false;
  if (DataFileList.empty()) {
    bool result = false;
    for (selectedForm_ = 0; selectedForm_ < static_cast<int>(FormRefList.size()); ++selectedForm_) {
      result = RunFormCycle();
      if (!result) break;
    }
    // After a failure the index stays on the form that failed; after a full run it goes back to
    // the first.
    if (selectedForm_ >= static_cast<int>(FormRefList.size())) selectedForm_ = 0;
    return result;
  }
  // Every data file is tried; one that cannot be read is left out and
  // named. The job's result is that of the last data file.
  const std::string base = workFolder_;
  bool result = false;
  selectedForm_ = 0;
  for (int n = 1; n <= static_cast<int>(dataFileLines_.size()); ++n) {
    selectedDataFile_ = n - 1;
    std::string folder;
    const bool loaded = LoadNumberedFolder(n, folder);
    workFolder_ = folder;
    result = loaded && RunFormCycle();
    if (!loaded) {
      ShowMessageBox("資料檔 ["_b5 + dataFileLines_[n - 1] + "] 讀取失敗，沒有列印 !"_b5, mtError, mbOK, 0);
    }
    // The base must be back before the next round, since the next folder's name is built from it:
    // after "work1/" the second file would otherwise land in "work12/".
    workFolder_ = base;
    DropNumberedFolder(folder);
  }
  selectedDataFile_ = 0;
  return result;
}

// Runs once and remembers its result, so later calls neither compose again nor retry after a
// failure. Unlike ComposePages it stops at the first data file that fails.
bool FormPageComposer::ComposeDeferred() {
  if (deferredDone_) return deferredResult_;
  const ProgressWindowScope progressWindow;
  deferredDone_ = true;
  // Set ahead of the work so that every early return leaves a failure behind for later calls.
  deferredResult_ = false;
  try {
    // ComposePages may have prepared the job already; preparing again would create the page tables
    // a second time.
    if (!prepared_) Prepare();
  } catch (const DbError& error) {
    ShowMessageBox("無法建立排版資料表 !\r\n"_b5 + error.what(), mtError, mbOK, 0);
    return false;
  }
  if (FormRefList.empty()) return false;
  if (DataFileList.empty()) {
    for (selectedForm_ = 0; selectedForm_ < static_cast<int>(FormRefList.size()); ++selectedForm_) {
      Status(" 讀取 "_b5 + FormRefList[selectedForm_] + " 表單的資料中 ......"_b5);
      if (!RunFormCycle()) return false;
    }
    selectedForm_ = 0;
    deferredResult_ = true;
    return true;
  }
  const std::string base = workFolder_;
  selectedForm_ = 0;
  for (int n = 1; n <= static_cast<int>(dataFileLines_.size()); ++n) {
    selectedDataFile_ = n - 1;
    Status(" 讀取 "_b5 + dataFileLines_[n - 1] + " 檔案的資料中 ......"_b5);
    std::string folder;
    const bool loaded = LoadNumberedFolder(n, folder);
    workFolder_ = folder;
    const bool composed = loaded && RunFormCycle();
    // Put back before the result is checked, so the failing exit leaves the base folder in place
    // too.
    workFolder_ = base;
    // A failed file keeps its folder for a look at what was read; the
    // underline options go back to the program's own all the same.
    if (!composed) {
      RestoreUnderlineOptions();
      return false;
    }
    DropNumberedFolder(folder);
  }
  selectedDataFile_ = 0;
  deferredResult_ = true;
  return true;
}

}  // namespace vyr
