// The page composer without its window: a job of forms (of a master form or
// of sub-form libraries) and data files composed into the page table, page
// by page, for the preview, printing, exports and page counts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "print/composer/FormTemplates.h"
#include "print/composer/PageTable.h"

namespace vyr {

class ComposerGraphics;
class TextMeasurer;
struct FormComposition;

class FormPageComposer {
 public:
  FormPageComposer(TextMeasurer& measurer, ComposerGraphics& graphics);
  // Removes the page table and the barcode pictures.
  ~FormPageComposer();
  FormPageComposer(const FormPageComposer&) = delete;
  FormPageComposer& operator=(const FormPageComposer&) = delete;

  // The job. The caller's form table: CB20 of the master form (or CB20L of
  // a library) in SourceFormFolder. Each form line is a form name, or form
  // "." sub-form, possibly followed by batch-print devices. With data files
  // listed only the first form line is composed, once for each file, each in
  // a numbered work folder of its own (work folder + n); without, the forms
  // are composed from the work folder, which holds CurrentDataFilePath's
  // tables.
  std::string SourceFormFolder;
  std::string SourceFormTable = "CB20";
  bool ComposeOnShow = false;
  bool PreviewJob = false;
  std::vector<std::string> FormRefList;
  std::vector<std::string> DataFileList;
  std::string CurrentDataFilePath;
  std::vector<std::string> OutputFileList;

  // Work folder and page folder together (default WorkDataPath).
  void SetDataFolder(const std::string& folder);
  const std::string& WorkFolder() const { return workFolder_; }
  const std::string& PageFolder() const { return pages_.Folder(); }

  // Composes the job, or with ComposeOnShow only prepares it. False when a
  // form could not be composed (after its message) or, with data files, when
  // the last data file failed to load or compose (the others are composed
  // whatever their result); true when deferred.
  bool ComposePages();
  // The deferred job, composed when the preview is first shown; later calls
  // compose nothing and return the first result. False at the first form or
  // data file that fails.
  bool ComposeDeferred();

  // The pages of the last form composed.
  int PageCount() const { return pageCount_; }
  // The pages of every form composed in the job.
  int JobPageTotal() const { return jobPageTotal_; }
  PageTable& Pages() { return pages_; }
  FormTemplates& Templates() { return templates_; }
  // "此表單用到 Windows 沒有安裝的字型：" and the fonts, when any were missing.
  const std::string& MissingFontsText() const { return missingFontsText_; }
  // The list lines and the positions selected while composing.
  std::vector<std::string> DataFileLines() const { return dataFileLines_; }
  int SelectedForm() const { return selectedForm_; }
  int SelectedDataFile() const { return selectedDataFile_; }

 private:
  friend struct FormComposition;
  void Prepare();
  bool RunFormCycle();
  void ResetComposeState();
  void CloseFormTables();
  bool ComposeForm();
  void Status(const std::string& text);
  // Loads data file n (from 1) into its numbered work folder; false when
  // reading failed.
  bool LoadNumberedFolder(int n, std::string& folder);
  void DropNumberedFolder(const std::string& folder);

  TextMeasurer& measurer_;
  ComposerGraphics& graphics_;
  PageTable pages_;
  FormTemplates templates_;
  std::string workFolder_;
  std::vector<std::string> dataFileLines_;
  int selectedForm_ = 0;
  int selectedDataFile_ = 0;
  int pageCount_ = 1;
  int currentPage_ = 1;
  int jobPageTotal_ = 0;
  bool deferredDone_ = false;
  bool deferredResult_ = false;
  bool prepared_ = false;
  std::string defaultContinuation_;
  std::string missingFontsText_;
  std::unique_ptr<FormComposition> form_;
};

}  // namespace vyr
