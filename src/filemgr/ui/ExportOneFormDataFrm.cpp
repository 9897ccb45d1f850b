/*
 * Exports a list of data files as forms or data, and edits the stored output definitions. Picking
 * a code loads its definition into the window's controls; OkBtnClick writes the controls back and
 * then calls ExportOneDataFile for the listed files and output rows. specs_ is the window's copy
 * of the definitions, and FillCodes must refill it after TSetFileSpecFrm has changed them. The
 * choices also go into a static record that the next window starts from, and into the system
 * settings. TSetFileSpecFrm holds the definitions in a table and stores them on request and when
 * it closes.
 */
#include "filemgr/ui/ExportOneFormDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <system_error>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "filemgr/pdfmerge/ui/MergePDFFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/FormPickerGrids.h"

namespace vyr {

using namespace literals;

namespace {

// The choices of the last run: they live until the program ends, and are
// written to the settings at the end of every run (never read back).
struct LastBatchExport {
  // False until a window has saved its choices; till then the constructor proposes PDF.
  bool Set = false;
  // Mode holds the number FolderMode() returns, as text: "0" the fixed folder, "1" the data file's
  // own folder, "2" its Backup folder.
  std::string Code, FixedFolder, Mode = "1", Form;
  int KindIndex = kBatchExportPdf;
  bool Background = false;
};

// Gives out the one shared record by reference, so what SaveChoicesToFileSpec writes is what the
// next window reads.
LastBatchExport& LastRun() {
  static LastBatchExport last;
  return last;
}

// Put at the end of a list line once it is exported. OkBtnClick looks for it there to pass over
// finished lines, so both uses must keep the same text.
const char* const kOkMark = " - Ok";

std::string ChoiceText(const QLineEdit* edit) { return Big5FromQt(edit->text()); }
std::string ChoiceText(const QComboBox* box) { return Big5FromQt(box->currentText()); }

// The order is used by number elsewhere: LoadRows fills the cells in it, SaveRows reads them by
// index, the pick list sits on column 3 and AddRow sets column 5. A column moved here must be
// moved there too.
const char* const kFileSpecColumns[][2] = {
    {"Code", "匯出檔資料代碼"},     {"FileSpec", "檔 名 格 式"}, {"FilePath", "匯出至固定資料夾"},
    {"FileType", "匯出檔種類"},     {"FormName", "表單名稱"},    {"IncludeImage", "底圖"},
    {"ExcelName", "Excel / Sheet"}, {"TeamStr", "群組"},
};

// The export kinds' stored names as the pick list of the kind column.
class FileTypePickList : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(parent);
    // Editable, so that a stored kind outside the list can be shown and kept; setCurrentText would
    // otherwise ignore it.
    combo->setEditable(true);
    for (const char* name : {"Text", "WordText", "WordTextBox", "Word97Text", "WordDPI150", "Excel",
                             "ExcelLine", "PDF", "JPG", "TIF", "ExcelDB", "VYRXML", "VYRTXT"})
      combo->addItem(QString::fromLatin1(name));
    return combo;
  }
  // The cast holds because createEditor makes a combo box for this column.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }
};

}  // namespace

// Builds the widgets, sets the last run's choices, then lays the selected code's definition over
// them. Later steps win, so a code's folder and kind replace those of the last run.
TExportOneFormDataFrm::TExportOneFormDataFrm(const std::vector<std::string>& files, QWidget* owner)
    : QDialog(owner) {
  setObjectName("TExportOneFormDataFrm");
  setWindowTitle(Caption("批次匯出資料檔 ( 表單 / VYRXML / VYRText )"));
  auto* layout = new QVBoxLayout(this);
  FileListBox = new QListWidget(this);
  FileListBox->setObjectName("FileListBox");
  for (const std::string& file : files) FileListBox->addItem(QtFromBig5(file));
  layout->addWidget(FileListBox, 1);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Caption("匯出檔資料代碼"), this), 0, 0);
  FileNameSpecCBox = new QComboBox(this);
  FileNameSpecCBox->setObjectName("FileNameSpecCBox");
  grid->addWidget(FileNameSpecCBox, 0, 1, 1, 2);
  auto* specButton = new QToolButton(this);
  specButton->setObjectName("SetFileSpecSBtn");
  specButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  specButton->setToolTip(Caption("設定匯出的檔案名稱格式"));
  grid->addWidget(specButton, 0, 3);
  grid->addWidget(new QLabel(Caption("匯出檔種類"), this), 1, 0);
  FileTypeCBox = new QComboBox(this);
  FileTypeCBox->setObjectName("FileTypeCBox");
  // The combo's index is the position in BatchExportKinds() and is used as such for KindIndex, so
  // nothing may be added or sorted here.
  for (const BatchExportKind& kind : BatchExportKinds()) FileTypeCBox->addItem(Caption(kind.Caption));
  grid->addWidget(FileTypeCBox, 1, 1, 1, 3);
  grid->addWidget(new QLabel(Caption("表單名稱"), this), 2, 0);
  FormNameCBox = new QComboBox(this);
  FormNameCBox->setObjectName("FormNameCBox");
  FormNameCBox->setEditable(true);
  for (const std::string& line : PrintableFormLines()) FormNameCBox->addItem(QtFromBig5(line));
  grid->addWidget(FormNameCBox, 2, 1);
  SelectFormSBtn = new QToolButton(this);
  SelectFormSBtn->setObjectName("SelectFormSBtn");
  SelectFormSBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  SelectFormSBtn->setToolTip(Caption("選擇表單名稱"));
  grid->addWidget(SelectFormSBtn, 2, 2);
  BackgroundCBox = new QCheckBox(Caption("列印底圖"), this);
  BackgroundCBox->setObjectName("BackgroundCBox");
  grid->addWidget(BackgroundCBox, 2, 3);
  TablePanel = new FormPickerGrids(Caption("主表單名稱"), Caption("副表單名稱"), this);
  TablePanel->setObjectName("TablePanel");
  for (QWidget* picker :
       {static_cast<QWidget*>(TablePanel->FormDBGrid), static_cast<QWidget*>(TablePanel->SubFormDBGrid)})
    picker->setToolTip(Caption("雙擊(Double-Click)表單名稱以關閉選單"));
  TablePanel->Activated = [this] { PickForm(); };
  TablePanel->hide();
  grid->addWidget(TablePanel, 3, 0, 1, 4);
  DataDirRBtn = new QRadioButton(Caption("匯出至資料檔所在的資料夾"), this);
  DataDirRBtn->setObjectName("DataDirRBtn");
  BackupDirRBtn = new QRadioButton(Caption("匯出至資料檔所在的資料夾下的 Backup 資料夾"), this);
  BackupDirRBtn->setObjectName("BackupDirRBtn");
  FixDirRBtn = new QRadioButton(Caption("匯出至固定資料夾"), this);
  FixDirRBtn->setObjectName("FixDirRBtn");
  FixDirEdit = new QLineEdit(this);
  FixDirEdit->setObjectName("FixDirEdit");
  auto* dirButton = new QToolButton(this);
  dirButton->setObjectName("FixDirSBtn");
  dirButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  dirButton->setToolTip(Caption("選擇固定要匯出的資料夾"));
  grid->addWidget(DataDirRBtn, 4, 0, 1, 4);
  grid->addWidget(BackupDirRBtn, 5, 0, 1, 4);
  grid->addWidget(FixDirRBtn, 6, 0);
  grid->addWidget(FixDirEdit, 6, 1, 1, 2);
  grid->addWidget(dirButton, 6, 3);
  MergePDFCBox = new QCheckBox(Caption("合併 PDF 檔"), this);
  MergePDFCBox->setObjectName("MergePDFCBox");
  grid->addWidget(MergePDFCBox, 7, 0, 1, 4);
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  OkBtn = CaptionButton(this, "OkBtn", "確 定(&O)");
  StopBtn = CaptionButton(this, "StopBtn", "中 止");
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)");
  StopBtn->hide();
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(StopBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  resize(720, 520);

  // The choices of the last run, PDF and the data file's folder otherwise.
  const LastBatchExport& last = LastRun();
  FileTypeCBox->setCurrentIndex(last.Set ? last.KindIndex : kBatchExportPdf);
  BackgroundCBox->setChecked(last.Background);
  FixDirEdit->setText(QtFromBig5(last.FixedFolder));
  (last.Mode == "0" ? FixDirRBtn : last.Mode == "2" ? BackupDirRBtn : DataDirRBtn)->setChecked(true);
  FormNameCBox->setEditText(QtFromBig5(last.Form));

  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(StopBtn, &QPushButton::clicked, this, [this] { StopBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(dirButton, &QToolButton::clicked, this, [this] { FixDirSBtnClick(); });
  connect(SelectFormSBtn, &QToolButton::clicked, this, [this] { SelectFormSBtnClick(); });
  connect(specButton, &QToolButton::clicked, this, [this] { SetFileSpecSBtnClick(); });
  // activated comes from the user's choice, not from setCurrentIndex. Code that sets either combo
  // therefore has to call the click method itself, as the constructor and SetFileSpecSBtnClick do.
  connect(FileTypeCBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { FileTypeCBoxClick(); });
  connect(FileNameSpecCBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { FileNameSpecCBoxClick(); });

  if (EnsureFileSpecTable()) {
    // A code that has since been deleted falls back to the first one.
    FillCodes(last.Code);
    // The selected code (the last run's, else the first) is applied, so that
    // its folder and kind show from the start.
    if (FileNameSpecCBox->currentIndex() >= 0) FileNameSpecCBoxClick();
  } else {
    FileNameSpecCBox->addItem(Caption("缺少 FileSpec 資料庫 !"));
    FileNameSpecCBox->setCurrentIndex(-1);
    for (QWidget* widget : std::initializer_list<QWidget*>{FileNameSpecCBox, specButton, OkBtn})
      widget->setEnabled(false);
  }
  // Needed also when no code was applied, so that the form controls fit the kind that is set.
  FileTypeCBoxClick();
  PrepareForm(this);
}

TExportOneFormDataFrm::~TExportOneFormDataFrm() {
  // The picker's last master form becomes the current form, and a library
  // it read leaves the work folder.
  if (TablePanel->CurrentForm()) TablePanel->CloseForms();
}

// The button opens and closes the picker in turn; the forms are loaded on each opening.
void TExportOneFormDataFrm::SelectFormSBtnClick() {
  if (TablePanel->isVisible()) {
    TablePanel->hide();
    return;
  }
  TablePanel->LoadForms();
  TablePanel->show();
}

// Writes the pick as name, blank, description, the shape Choices() expects. Form "A1" with
// sub-form "B2" described as "Test" gives "A1.B2 Test", from which Choices() takes "A1.B2".
void TExportOneFormDataFrm::PickForm() {
  const PrintableForm* form = TablePanel->CurrentForm();
  if (!form) return;
  const PrintableForm* sub = TablePanel->CurrentSubForm();
  const std::string line = sub ? form->FormName + "." + sub->FormName + " " + sub->FormDesc
                               : form->FormName + " " + form->FormDesc;
  FormNameCBox->setEditText(QtFromBig5(line));
  TablePanel->hide();
}

// Reads the definitions again and selects keep if it is still there, otherwise the first code, or
// nothing when the table is empty.
void TExportOneFormDataFrm::FillCodes(const std::string& keep) {
  specs_ = ReadFileSpecRows();
  FileNameSpecCBox->clear();
  for (const FileSpecRow& row : specs_) FileNameSpecCBox->addItem(QtFromBig5(row.Code));
  const int at = FileNameSpecCBox->findText(QtFromBig5(keep));
  FileNameSpecCBox->setCurrentIndex(at >= 0 ? at : (specs_.empty() ? -1 : 0));
}

// Returns the lines as shown: an exported one reads as its last output file with the mark, no
// longer as the data file.
std::vector<std::string> TExportOneFormDataFrm::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < FileListBox->count(); ++i) lines.push_back(Big5FromQt(FileListBox->item(i)->text()));
  return lines;
}

// When neither the fixed nor the Backup folder is checked, the answer is 1, the data file's own
// folder.
int TExportOneFormDataFrm::FolderMode() const {
  return FixDirRBtn->isChecked() ? 0 : BackupDirRBtn->isChecked() ? 2 : 1;
}

BatchExportChoices TExportOneFormDataFrm::Choices() const {
  BatchExportChoices choices;
  const std::string form = Trim(ChoiceText(FormNameCBox));
  // Cuts the description off at the first blank: "A1 Invoice" gives "A1". Without a blank find
  // returns npos, and min brings that down to the length, so "A1" stays whole. A disabled combo
  // means the kind takes no form, and the name is left empty.
  choices.FormName = FormNameCBox->isEnabled() ? form.substr(0, std::min(form.find(' '), form.size())) : "";
  choices.KindIndex = FileTypeCBox->currentIndex();
  choices.FolderMode = FolderMode();
  choices.FixedFolder = AddPathBackslash(Trim(ChoiceText(FixDirEdit)));
  choices.Background = BackgroundCBox->isChecked();
  return choices;
}

// Makes the form controls fit the kind. A kind that takes no form also loses the form name, so
// that no stale name stays behind in the greyed combo.
void TExportOneFormDataFrm::FileTypeCBoxClick() {
  const int kind = FileTypeCBox->currentIndex();
  // Compares positions, so the kinds made from forms must stand before kBatchExportExcelDB in the
  // list. With nothing selected the index is -1, which counts as no form.
  const bool composed = kind >= 0 && kind < kBatchExportExcelDB;
  if (!composed) FormNameCBox->setEditText({});
  FormNameCBox->setEnabled(composed);
  SelectFormSBtn->setEnabled(composed);
  if (!composed) TablePanel->hide();
  BackgroundCBox->setVisible(composed);
}

// Loads the definition of the selected code into the controls. A text that matches no code leaves
// them as they are.
void TExportOneFormDataFrm::FileNameSpecCBoxClick() {
  const std::string code = ChoiceText(FileNameSpecCBox);
  const auto row =
      std::find_if(specs_.begin(), specs_.end(), [&](const FileSpecRow& r) { return r.Code == code; });
  if (row == specs_.end()) return;
  // The fixed folder is the starting point; a stored mode of 0, 1 or 2 then decides. A row with an
  // empty or different mode therefore exports to its folder.
  FixDirRBtn->setChecked(true);
  FixDirEdit->setText(QtFromBig5(row->FilePath));
  // A negative index means the stored kind is not known, and the kind now selected stays.
  if (const int kind = FileTypeIndex(row->FileType); kind >= 0) FileTypeCBox->setCurrentIndex(kind);
  const std::string mode = Trim(row->Mode);
  if (mode == "0") FixDirRBtn->setChecked(true);
  if (mode == "1") DataDirRBtn->setChecked(true);
  if (mode == "2") BackupDirRBtn->setChecked(true);
  if (!Trim(row->FormName).empty()) {
    // Takes the first list line that begins with the stored text; if none does, the stored text
    // itself goes into the edit.
    int found = -1;
    for (int i = 0; i < FormNameCBox->count() && found < 0; ++i)
      if (Big5FromQt(FormNameCBox->itemText(i)).starts_with(row->FormName)) found = i;
    if (found >= 0)
      FormNameCBox->setCurrentIndex(found);
    else
      FormNameCBox->setEditText(QtFromBig5(row->FormName));
  } else {
    FormNameCBox->setEditText({});
  }
  // T or Y checks the box, F or N clears it, in either case of letter. Anything else leaves the
  // box as it was.
  const std::string image = Big5UpperCase(Trim(row->IncludeImage));
  if (image == "T" || image == "Y") BackgroundCBox->setChecked(true);
  if (image == "F" || image == "N") BackgroundCBox->setChecked(false);
  // Must come last: it works from the kind set above, and it clears a form name just loaded if
  // that kind takes no form.
  FileTypeCBoxClick();
}

// Saves the controls in two places: the last-run record in any case, and the definition when the
// code is known. The row changed is the one inside specs_, so later reads of specs_ see the new
// values without a reload.
void TExportOneFormDataFrm::SaveChoicesToFileSpec() {
  LastBatchExport& last = LastRun();
  last.Set = true;
  last.Code = ChoiceText(FileNameSpecCBox);
  last.FixedFolder = ChoiceText(FixDirEdit);
  last.Mode = std::to_string(FolderMode());
  last.KindIndex = FileTypeCBox->currentIndex();
  last.Form = ChoiceText(FormNameCBox);
  last.Background = BackgroundCBox->isChecked();
  const auto row =
      std::find_if(specs_.begin(), specs_.end(), [&](const FileSpecRow& r) { return r.Code == last.Code; });
  if (row == specs_.end()) return;
  row->FilePath = last.FixedFolder;
  // The definition keeps the kind's stored name, not its caption or index. With nothing selected
  // the row keeps the kind it had.
  if (last.KindIndex >= 0) row->FileType = BatchExportKinds()[static_cast<std::size_t>(last.KindIndex)].Name;
  // The whole text is stored, description included; FileNameSpecCBoxClick finds the line again by
  // that beginning.
  row->FormName = last.Form;
  row->Mode = last.Mode;
  row->IncludeImage = last.Background ? "Y" : "N";
  SaveFileSpecRow(*row);
}

// Picks a folder by way of a save dialog: the file name offered is a hint to the user, and just
// the folder of the returned path is used.
void TExportOneFormDataFrm::FixDirSBtnClick() {
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇固定匯出的資料夾名稱"_b5);
  request.InitialFolder = ChoiceText(FixDirEdit);
  request.FileName = "選擇資料夾後直接按儲存"_b5;
  request.Filter =
      "DBD 檔 (*.DBD)|*.DBD|Text 檔 (*.TXT)|*.TXT|Word 檔 (*.DOC)|*.DOC|Excel 檔 (*.XLS)|*.XLS|"
      "PDF 檔 (*.PDF)|*.PDF|XML 檔 (*.XML)|*.XML|JPG 檔 (*.JPG)|*.JPG|TIF 檔 (*.TIF)|*.TIF|所有檔案 (*.*)|*.*"_b5;
  // No file is written under the chosen name, so a question about overwriting would mislead.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  // An empty answer leaves both the folder and the folder mode unchanged.
  if (chosen.empty()) return;
  FixDirEdit->setText(QtFromBig5(FolderOfPath(chosen)));
  FixDirRBtn->setChecked(true);
}

void TExportOneFormDataFrm::SetFileSpecSBtnClick() {
  // Stored before the editor opens, because the editor loads its rows from the table and would
  // otherwise show the definition without the changes made in this window.
  SaveChoicesToFileSpec();
  const std::string code = ChoiceText(FileNameSpecCBox);
  TSetFileSpecFrm editor(this);
  editor.exec();
  // The editor may have changed, added or deleted codes. The list is read again, the old code
  // selected if it is still there, and its definition applied to the controls.
  FillCodes(code);
  FileNameSpecCBoxClick();
}

// Checks the choices, then exports line by line on the event loop's own thread, processing events
// in between so the window can repaint and take a stop. The checks return before anything is
// hidden or saved.
void TExportOneFormDataFrm::OkBtnClick() {
  TablePanel->hide();
  // Taken once before the loop, so the whole run works with the same choices.
  const BatchExportChoices choices = Choices();
  if (choices.FormName.empty() && FormNameCBox->isEnabled()) {
    ShowMessageBox("沒有設定表單名稱 !"_b5, mtWarning, mbOK);
    return;
  }
  if (choices.FolderMode == 0) {
    const std::string folder = Trim(ChoiceText(FixDirEdit));
    if (folder.empty()) {
      ShowMessageBox("沒有設定匯出資料夾 !"_b5, mtWarning, mbOK);
      return;
    }
    // With the error code the test does not throw; a folder that cannot be examined is reported
    // like a missing one.
    std::error_code missing;
    if (!std::filesystem::is_directory(ToFsPath(folder), missing)) {
      ShowMessageBox("資料夾 ["_b5 + AddPathBackslash(folder) + "] 不存在 !"_b5, mtWarning, mbOK);
      return;
    }
  }
  // Cleared for this run. The other two buttons are hidden because events are processed in the
  // loop, and a click could otherwise start a second run or close the window during the first.
  stopRequested_ = false;
  StopBtn->show();
  OkBtn->hide();
  ExitBtn->hide();
  // Has to come before RowsToExport, which reads specs_: the current choices must be in the row by
  // then.
  SaveChoicesToFileSpec();
  const std::vector<FileSpecRow> rows = RowsToExport(specs_, ChoiceText(FileNameSpecCBox));
  // Without a code the window's own choices make the one output.
  const std::vector<FileSpecRow> outputs = rows.empty() ? std::vector<FileSpecRow>{FileSpecRow{}} : rows;
  pdfFiles_.clear();
  // One set serves the whole run and is handed to each export, across files and outputs.
  std::set<std::string> namesWritten;
  for (int i = 0; i < FileListBox->count() && !stopRequested_; ++i) {
    // Lets clicks and repaints through. stopRequested_ is tested before each file and each output,
    // so the loop does not cut short an export that has begun.
    QApplication::processEvents();
    const std::string line = Big5FromQt(FileListBox->item(i)->text());
    // A line already exported in this window is passed over.
    if (line.ends_with(kOkMark)) continue;
    std::string written;
    for (const FileSpecRow& row : outputs) {
      if (stopRequested_) break;
      const BatchExportOutput output = ExportOneDataFile(line, row, choices, &namesWritten);
      if (output.File.empty()) continue;
      // Keeps the last file written: if the second of three outputs yields nothing, the line still
      // ends up with the third one's name.
      written = output.File;
      if (output.Pdf) pdfFiles_.push_back(output.File);
    }
    // A line that yielded no file keeps its text and gets no mark.
    if (!written.empty()) FileListBox->item(i)->setText(QtFromBig5(written + kOkMark));
    QApplication::processEvents();
  }
  // Merging needs at least two PDF files from this run.
  if (MergePDFCBox->isChecked() && pdfFiles_.size() > 1) ShowMergePDFForm(pdfFiles_, false, this);
  // A window serves one run.
  OkBtn->setEnabled(false);
  StopBtn->hide();
  OkBtn->show();
  ExitBtn->show();
  // The record was filled by SaveChoicesToFileSpec at the start of the run, so the settings
  // receive the choices the run began with.
  const LastBatchExport& last = LastRun();
  WriteSystemINI("System", "BatchExportCode", last.Code);
  WriteSystemINI("System", "BatchExportPath", last.FixedFolder);
  WriteSystemINI("System", "BatchExportMode", last.Mode);
  WriteSystemINI("System", "BatchExportFileType", std::to_string(last.KindIndex));
  WriteSystemINI("System", "BatchExportForm", last.Form);
  WriteSystemINIBool("System", "BatchExportBackgroup", last.Background);
}

// Builds the definition table with its navigator. LoadRows runs here already, so loadedCodes_ is
// filled before any button can store or delete.
TSetFileSpecFrm::TSetFileSpecFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSetFileSpecFrm");
  setWindowTitle(Caption("設定檔名格式"));
  auto* layout = new QVBoxLayout(this);
  constexpr int columns = static_cast<int>(std::size(kFileSpecColumns));
  FileSpecGrid = new QTableWidget(0, columns, this);
  FileSpecGrid->setObjectName("FileSpecGrid");
  QStringList titles;
  for (const auto& column : kFileSpecColumns) titles << Caption(column[1]);
  FileSpecGrid->setHorizontalHeaderLabels(titles);
  FileSpecGrid->horizontalHeader()->setStretchLastSection(true);
  LoadRows();
  // The kind column offers the export kinds by their stored names.
  FileSpecGrid->setItemDelegateForColumn(3, new FileTypePickList(FileSpecGrid));
  layout->addWidget(FileSpecGrid, 1);
  auto* buttons = new QHBoxLayout;
  // The navigator: moves, a new row, deleting one without a question,
  // storing the rows and dropping the changes not stored.
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"First", [this] { GoToRow(0); }},
      {"Prior", [this] { GoToRow(FileSpecGrid->currentRow() - 1); }},
      {"Next", [this] { GoToRow(FileSpecGrid->currentRow() + 1); }},
      {"Last", [this] { GoToRow(FileSpecGrid->rowCount() - 1); }},
      {"Insert", [this] { AddRow(); }},
      {"Delete", [this] { DeleteRow(); }},
      {"Post", [this] { SaveRows(); }},
      {"Cancel", [this] { LoadRows(); }},
  };
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(moves[i].first));
    LabelNavigatorButton(button, moves[i].first);
    // connect keeps its own copy of the function, so the local array may go when the constructor
    // ends.
    connect(button, &QToolButton::clicked, this, moves[i].second);
    buttons->addWidget(button);
  }
  GiveShortNavigatorHints(this);
  auto* exit = CaptionButton(this, "ExitBtn", "離  開 (&X)");
  buttons->addStretch();
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  const QRect screen =
      QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect();
  // At most 935 wide, or the screen's width if that is less: 800 on an 800-wide screen, 935 on a
  // 1920-wide one.
  resize(screen.isValid() ? std::min(935, screen.width()) : 935, 400);
  // accept() leads to done(), which stores the rows before the dialog closes.
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  PrepareForm(this);
}

// Fills the table from the stored definitions and drops edits not yet stored, which is what the
// Cancel button relies on. loadedCodes_ notes the codes found, so that SaveRows can tell which
// were removed.
void TSetFileSpecFrm::LoadRows() {
  constexpr int columns = static_cast<int>(std::size(kFileSpecColumns));
  FileSpecGrid->setRowCount(0);
  loadedCodes_.clear();
  for (const FileSpecRow& row : ReadFileSpecRows()) {
    const int at = FileSpecGrid->rowCount();
    FileSpecGrid->insertRow(at);
    // In the order of kFileSpecColumns. Mode has no column; SaveRows fetches it from the stored
    // row.
    const std::string values[] = {row.Code,     row.Pattern,      row.FilePath,  row.FileType,
                                  row.FormName, row.IncludeImage, row.ExcelName, row.TeamStr};
    for (int column = 0; column < columns; ++column)
      FileSpecGrid->setItem(at, column, new QTableWidgetItem(QtFromBig5(values[column])));
    loadedCodes_.push_back(row.Code);
  }
}

void TSetFileSpecFrm::GoToRow(int row) {
  if (FileSpecGrid->rowCount() == 0) return;
  // Holds the row inside the table, so Prior and Next need no check: with 5 rows, -1 becomes 0 and
  // 5 becomes 4. With no current cell the column is -1, and the first one is taken.
  row = std::clamp(row, 0, FileSpecGrid->rowCount() - 1);
  FileSpecGrid->setCurrentCell(row, std::max(0, FileSpecGrid->currentColumn()));
}

// Adds an empty row at the end and opens its code for typing. The cells without an item are read
// as empty text by SaveRows.
void TSetFileSpecFrm::AddRow() {
  const int at = FileSpecGrid->rowCount();
  FileSpecGrid->insertRow(at);
  // The new row's code is typed at once; its background is printed unless
  // the user says otherwise.
  FileSpecGrid->setItem(at, 0, new QTableWidgetItem);
  FileSpecGrid->setItem(at, 5, new QTableWidgetItem(QStringLiteral("T")));
  FileSpecGrid->setCurrentCell(at, 0);
  FileSpecGrid->setFocus();
  FileSpecGrid->editItem(FileSpecGrid->item(at, 0));
}

// Takes the row out of the table alone; the stored definition goes at the next SaveRows.
void TSetFileSpecFrm::DeleteRow() {
  if (FileSpecGrid->currentRow() >= 0) FileSpecGrid->removeRow(FileSpecGrid->currentRow());
}

// Makes the stored definitions match the table: writes the rows that have a code, then deletes the
// loaded codes that no row carries any more. With A and B loaded and B renamed to C, it saves A
// and C and deletes B.
void TSetFileSpecFrm::SaveRows() {
  const auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = FileSpecGrid->item(row, column);
    return item ? Trim(Big5FromQt(item->text())) : std::string();
  };
  std::vector<std::string> kept;
  for (int row = 0; row < FileSpecGrid->rowCount(); ++row) {
    // The values follow the field order of FileSpecRow. The empty sixth one is Mode, which the
    // table does not show.
    FileSpecRow spec{cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3), cell(row, 4),
                     {},           cell(row, 5), cell(row, 6), cell(row, 7)};
    if (spec.Code.empty()) continue;
    // Takes the mode over from the stored row of the same code before that row is written, since
    // saving the empty one would lose it.
    for (const FileSpecRow& stored : ReadFileSpecRows())
      if (stored.Code == spec.Code) spec.Mode = stored.Mode;
    SaveFileSpecRow(spec);
    kept.push_back(spec.Code);
  }
  for (const std::string& code : loadedCodes_)
    if (std::find(kept.begin(), kept.end(), code) == kept.end()) DeleteFileSpecRow(code);
  // The next call compares with what is stored now, so a code deleted here is not deleted again.
  loadedCodes_ = kept;
}

// QDialog ends in done() for accept and reject alike, so closing with Esc stores the rows too. To
// drop changes the user has to press the navigator's Cancel first.
void TSetFileSpecFrm::done(int result) {
  SaveRows();
  QDialog::done(result);
}

}  // namespace vyr
