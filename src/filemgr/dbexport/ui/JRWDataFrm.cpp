/*
 * Exports the data files selected in the file list to header and item databases, and optionally on
 * to Excel workbooks or to the sending form. A run reads the selected rows, plans which formats
 * apply, asks for them if the plan says so, and passes each one through RunFormat, which collects
 * targets, workbooks and results in member lists. The report and the sending step then read those
 * lists, so they are cleared at the start of each run. Much of the work leans on Global: the list
 * source flag and the open-file state are changed for a while and put back.
 */
#include "filemgr/dbexport/ui/JRWDataFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFileHooks.h"
#include "common/dates/Dates.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/RegistryFilters.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/ui/EMailFTPFrm.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/dbexport/ExportCompanionFiles.h"
#include "exchange/dbexport/ExportTargetKinds.h"
#include "exchange/dbexport/ExportTargetNames.h"
#include "exchange/dbexport/ExportTargetView.h"
#include "filemgr/OpenFileStandIn.h"
#include "filemgr/dbexport/ui/ExportFormatEditors.h"
#include "filemgr/dbexport/ui/JRWEditFrm.h"
#include "filemgr/dbexport/ui/JRWSelectionFrm.h"
#include "filemgr/reports/ui/DBToExcelForm.h"
#include "filemgr/ui/FileMgrCellDelegate.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QToolButton* TargetButton(QWidget* parent, const char* name, const char* hint, const char* text) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(Caption(text));
  button->setToolTip(Caption(hint));
  return button;
}

// The index is not checked here, so callers first rule out the -1 that stands for no format. The
// result refers to the entry in the global list, not to a copy.
const TExportDBaseEntry& FormatAt(bool items, int index) {
  return items ? static_cast<const TExportDBaseEntry&>(
                     Global.ExportDBaseBodies[static_cast<std::size_t>(index)])
               : Global.ExportDBaseEntries[static_cast<std::size_t>(index)];
}

}  // namespace

TJRWDataFrm::TJRWDataFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TJRWDataFrm");
  setWindowTitle(Caption("匯出資料至資料庫"));
  HelpTopic = 1123;
  // The widget pointers come in by reference, so one call both lays out a row and fills the four
  // member fields for it. The header and item rows differ in nothing but these arguments.
  const auto targetRow = [this](QLineEdit*& edit, const char* editName, const char* hint, QToolButton*& open,
                                const char* openName, const char* openHint, QToolButton*& editButton,
                                const char* editButtonName, const char* editHint, QToolButton*& format,
                                const char* formatName, const char* formatHint, const char* label) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Caption(label), this));
    edit = new QLineEdit(this);
    edit->setObjectName(editName);
    edit->setToolTip(Caption(hint));
    row->addWidget(edit, 1);
    open = TargetButton(this, openName, openHint, "...");
    editButton = TargetButton(this, editButtonName, editHint, "編輯");
    format = TargetButton(this, formatName, formatHint, "格式");
    row->addWidget(open);
    row->addWidget(editButton);
    row->addWidget(format);
    ExtraPanel->addLayout(row);
  };
  targetRow(JRWPathEdit, "JRWPathEdit", "表頭尾資料庫的名稱", OpenEntryDBSBtn, "OpenEntryDBSBtn",
            "瀏覽表頭尾資料庫", EditEntrySBtn, "EditEntrySBtn", "編輯表頭尾資料庫", EditExpFormSBtn,
            "EditExpFormSBtn", "定義表頭尾資料匯出格式", "表頭尾");
  targetRow(JRBPathEdit, "JRBPathEdit", "表身資料庫的名稱", OpenBodyDBSBtn, "OpenBodyDBSBtn",
            "瀏覽表身資料庫", EditBodySBtn, "EditBodySBtn", "編輯表身資料庫", EditExpBodySBtn,
            "EditExpBodySBtn", "定義表身資料匯出格式", "表　身");
  auto* buttons = new QHBoxLayout;
  ShowPanel = new QLabel(this);
  ShowPanel->setObjectName("ShowPanel");
  ShowPanel->hide();
  buttons->addWidget(ShowPanel);
  buttons->addStretch(1);
  OKBtn = CaptionButton(this, "OKBtn", "匯 出(&O)", false);
  ExportBtn = CaptionButton(this, "ExportBtn", "匯出後外傳(&T)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開(&X)", false);
  buttons->addWidget(OKBtn);
  buttons->addWidget(ExportBtn);
  buttons->addWidget(ExitBtn);
  ExtraPanel->addLayout(buttons);
  // The list's own buttons give way to the export's.
  OKSBtn->hide();
  CancelSBtn->hide();

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(OpenEntryDBSBtn, &QToolButton::clicked, this, [this] { OpenDBSBtnClick(false); });
  connect(OpenBodyDBSBtn, &QToolButton::clicked, this, [this] { OpenDBSBtnClick(true); });
  connect(EditEntrySBtn, &QToolButton::clicked, this, [this] { EditDBSBtnClick(false); });
  connect(EditBodySBtn, &QToolButton::clicked, this, [this] { EditDBSBtnClick(true); });
  connect(EditExpFormSBtn, &QToolButton::clicked, this, [this] { EditExpFormSBtnClick(false); });
  connect(EditExpBodySBtn, &QToolButton::clicked, this, [this] { EditExpFormSBtnClick(true); });

  // The window lists the registry until another source is chosen.
  queryFileWas_ = Global.QueryFileInUse;
  // This flag is global and outlives the window, so the value found on opening is kept in
  // queryFileWas_ and put back by the destructor.
  Global.QueryFileInUse = false;
  // The source number is captured by value in each action: 0 is the main database, 1 the query
  // file, 2 a folder of moved files.
  const auto sourceItem = [this](QAction*& item, const char* name, const char* text, int source) {
    item = new QAction(Caption(text), FileManagerDBGrid);
    item->setObjectName(name);
    FileManagerDBGrid->addAction(item);
    connect(item, &QAction::triggered, this, [this, source] { SetListSource(source); });
  };
  auto* separator = new QAction(FileManagerDBGrid);
  separator->setSeparator(true);
  FileManagerDBGrid->addAction(separator);
  sourceItem(FileManagerMenuItem, "FileManagerMenuItem", "使用檔案管理員", 0);
  sourceItem(FileBakMenuItem, "FileBakMenuItem", "使用查詢檔", 1);
  sourceItem(MoveFileMenuItem, "MoveFileMenuItem", "使用移存檔", 2);
  AskMoveFolder = [this](const std::string& start, std::string& folder) {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, Caption("輸入移存檔資料夾"), Caption("移存檔資料夾　"),
                                                QLineEdit::Normal, QtFromBig5(start), &ok);
    // The typed text is stored even on cancel, so a caller must look at the returned flag before
    // using the folder.
    folder = Big5FromQt(typed);
    return ok;
  };
  // The count column shows the exports to a database, and the done colour
  // marks the rows already exported.
  if (auto* cells = dynamic_cast<FileMgrCellDelegate*>(FileManagerDBGrid->itemDelegate()))
    cells->CountsExports = true;
  // The hook already in place is copied before it is replaced, so every column but Times still
  // goes through it. Calling the model's member from inside the new hook would call the hook
  // itself without end.
  const auto shownText = FileManagerDBGrid->GridModel()->ShownText;
  FileManagerDBGrid->GridModel()->ShownText = [this, shownText](int row, const std::string& field,
                                                                std::string& text) {
    if (field == "Times") {
      // A list without a Times column still answers true with an empty text, which keeps the
      // earlier hook from handling that field.
      Field* times = Rows().FindField("Times");
      text = times ? DbExportCountText(Rows().FieldTextAt(row, times->Index())) : std::string();
      return true;
    }
    return shownText && shownText(row, field, text);
  };

  hasItemTable_ = DbTableExists("JRWBody");
  // Hiding the item controls also takes the item family out of planning and running, since
  // ItemControlsShown looks at JRBPathEdit.
  for (QWidget* control :
       std::initializer_list<QWidget*>{JRBPathEdit, OpenBodyDBSBtn, EditBodySBtn, EditExpBodySBtn})
    control->setVisible(hasItemTable_);
  // Without the header table neither export button is offered, even when the item table exists.
  // The message about the missing table waits for the first showEvent.
  if (!DbTableExists("JRWForm")) {
    OKBtn->hide();
    ExportBtn->hide();
    EditExpFormSBtn->hide();
  }
  ExportBtn->setEnabled(DbTableExists("EMailFTP") && DbTableExists("EmailLog"));
  login_.Reload();
  if (AppDateFromEdit) AppDateFromEdit->installEventFilter(this);

  // ChooseFormats and SendFiles are replaceable members, and these are their defaults. A cancelled
  // choice returns false and leaves both code lists untouched.
  ChooseFormats = [this](bool header, bool items, std::vector<std::string>& headerCodes,
                         std::vector<std::string>& itemCodes) {
    TJRWSelectionFrm form(this);
    form.ShowLists(header, items);
    if (form.exec() != QDialog::Accepted) return false;
    headerCodes = form.TickedCodes(false);
    itemCodes = form.TickedCodes(true);
    return true;
  };
  SendFiles = [this](const std::vector<std::string>& files) {
    TEMailFTPFrm form(this);
    for (const std::string& file : files) form.AddFile(file);
    form.exec();
  };
}

TJRWDataFrm::~TJRWDataFrm() { Global.QueryFileInUse = queryFileWas_; }

// Switches the list to another source. Leaving the folder prompt returns before any member,
// setting or query is changed, so the old source stays in use. An accepted folder is remembered in
// the settings and itself serves as the query's database name.
void TJRWDataFrm::SetListSource(int source) {
  std::string database = MainDatabaseName();
  QString caption = Caption("匯出資料至資料庫");
  if (source == 1) {
    caption = Caption("匯出資料至資料庫 (使用查詢檔)");
  } else if (source == 2) {
    std::string folder = Global.Settings.Text("MoveFileDir");
    for (;;) {
      // The same string is passed as start value and as result, so a replacement for AskMoveFolder
      // has to read the first before it writes the second. After a refused folder the prompt comes
      // back with the text just typed.
      if (!AskMoveFolder || !AskMoveFolder(folder, folder)) return;
      folder = Trim(folder);
      if (!folder.empty() && FolderExists(folder)) break;
      ShowMessageBox("[" + folder + "] 資料夾不存在 !"_b5, mtInformation, mbOK);
    }
    folder = AddPathBackslash(folder);
    Global.Settings.Texts["MoveFileDir"] = folder;
    WriteSystemINI("System", "MoveFileDir", folder);
    database = folder;
    caption = Caption("匯出資料至資料庫 (") + QtFromBig5(folder) + ")";
  }
  // Set before the query is reopened, because FileManagerQueryAfterOpen decides by it whether to
  // count this source's own rows.
  listSource_ = source;
  // The moved-files folders and the query file hold their own rows: only
  // source 1 reads the query file.
  Global.QueryFileInUse = source == 1;
  Rows().Close();
  Rows().SetDatabaseName(database);
  if (source == 2) HideMissingFileMgrColumns(database);
  setWindowTitle(caption);
  OpenFileMgrQuery();
}

void TJRWDataFrm::FileManagerQueryAfterOpen() {
  // The base counts the rows of the main database; a moved-files folder
  // counts its own.
  if (listSource_ == 2 && Rows().Active()) ShowRowCount(Rows().RecordCount(), true);
}

// Works out the target name of a format, or shows the error and returns an empty string. Without a
// file, with a naming other than ByPattern, or without a work folder, the name is resolved
// directly. Otherwise the file's header is loaded first, so that the pattern can draw on its data.
std::string TJRWDataFrm::TargetFor(bool items, int index, const std::string& dataFileName,
                                   const DbExportFileRow* file) const {
  TDateTime declarationDate = 0;
  const std::string filterDate = AppDateFromEdit ? Trim(Big5FromQt(AppDateFromEdit->text())) : std::string();
  // Zero stands for no declaration date, and text that does not parse is treated the same as an
  // empty field.
  if (!filterDate.empty() && !ParseDateText(filterDate, declarationDate)) declarationDate = 0;
  const TExportDBaseEntry& format = FormatAt(items, index);
  if (file == nullptr || static_cast<TargetNaming>(format.DBMode) != TargetNaming::ByPattern ||
      Global.WorkSourcePath.empty()) {
    const TargetNameResult name =
        ResolveDbExportTarget(format, dataFileName, CurrentClock().Now(), declarationDate);
    if (!name.Ok()) ShowMessageBox(name.Error, mtWarning, mbOK);
    return name.Ok() ? name.Name : std::string();
  }
  // The data file's header is read into Source and stands for the open file
  // while the name is built; everything is put back afterwards.
  const std::string source = Global.WorkSourcePath;
  TargetNameResult name;
  {
    const KeptOpenFileState kept;
    bool read = false;
    try {
      // The work folder is emptied first, so tables left from an earlier file cannot supply values
      // for this one. The header is read only if the work tables could be made.
      ClearWorkFolder(source);
      read = MakeWorkTables(source, true, false) &&
             ReadDBDToFolder(AddPathBackslash(file->FilePath) + file->FileName + ".DBD", source, true, false);
    } catch (const std::exception&) {
      read = false;
    }
    if (read) {
      StandInForOpenFile(file->FilePath, file->FileName);
      Global.WorkDataPath = source;
      Global.ExportNameDataFolder = source;
    }
    name = ResolveDbExportTarget(format, dataFileName, CurrentClock().Now(), declarationDate, read);
    Global.ExportNameDataFolder.clear();
    kept.Restore();
  }
  ClearWorkFolder(source);
  if (!name.Ok()) ShowMessageBox(name.Error, mtWarning, mbOK);
  return name.Ok() ? name.Name : std::string();
}

// Fills row from the list's current line. A closed or empty list, a blank file name and a database
// error all give false, and row may then be partly filled, so it must not be used.
bool TJRWDataFrm::CurrentFileRow(DbExportFileRow& row) {
  try {
    if (!Rows().Active() || Rows().IsEmpty()) return false;
    row.FilePath = AddPathBackslash(Rows().FieldByName("FilePath").AsString());
    row.FileName = Rows().FieldByName("FileName").AsString();
    return !row.FileName.empty();
  } catch (const DbError&) {
    return false;
  }
}

// Watches the date field for a real change: the text is noted on entry and compared on leaving, so
// merely tabbing through does not rebuild the targets. Every event still goes on to the base
// class.
bool TJRWDataFrm::eventFilter(QObject* object, QEvent* event) {
  if (object == AppDateFromEdit && AppDateFromEdit != nullptr) {
    const std::string text = Trim(Big5FromQt(AppDateFromEdit->text()));
    if (event->type() == QEvent::FocusIn) {
      dateAtEntry_ = text;
    } else if (event->type() == QEvent::FocusOut && text != dateAtEntry_) {
      dateAtEntry_ = text;
      // After the list's own handling of the date it left.
      QTimer::singleShot(0, this, [this] { DeclarationDateChanged(); });
    }
  }
  return TFileManagerBodyFrm::eventFilter(object, event);
}

// Rebuilds just those targets whose database name contains the date word. Other fields keep their
// text, including anything typed by hand. The name comes from the list's current row, or from the
// open data file when there is none.
void TJRWDataFrm::DeclarationDateChanged() {
  const DbExportRunPlan plan = PlanDbExportRun(ItemControlsShown());
  static const std::string dateWord = "報關日期"_b5;
  const auto holdsDate = [](const TExportDBaseEntry& format) {
    return Big5Find(format.DBName, dateWord) != std::string::npos;
  };
  DbExportFileRow current;
  const DbExportFileRow* file = CurrentFileRow(current) ? &current : nullptr;
  const std::string name = file != nullptr ? file->FileName : Global.OpenDataName;
  if (plan.HeaderIndex >= 0 && holdsDate(FormatAt(false, plan.HeaderIndex)))
    JRWPathEdit->setText(QtFromBig5(TargetFor(false, plan.HeaderIndex, name, file)));
  if (ItemControlsShown() && plan.ItemIndex >= 0 && holdsDate(FormatAt(true, plan.ItemIndex)))
    JRBPathEdit->setText(QtFromBig5(TargetFor(true, plan.ItemIndex, name, file)));
}

// isHidden tells whether the field itself was hidden, whereas isVisible would also be false while
// the window is not on screen.
bool TJRWDataFrm::ItemControlsShown() const { return hasItemTable_ && !JRBPathEdit->isHidden(); }

void TJRWDataFrm::showEvent(QShowEvent* event) {
  // Set on the first showing alone, so that showing the window again does not undo the user's own
  // choice.
  if (!prepared_ && OnlyOKDateCBox) OnlyOKDateCBox->setChecked(Global.Settings.On("ShowOKFileFirst"));
  TFileManagerBodyFrm::showEvent(event);
  if (prepared_) return;
  // Marked before the steps below, so a further show event arriving during them does not start
  // them again.
  prepared_ = true;
  SelectOpenDataFile();
  ShowDefaultTargets();
  if (!DbTableExists("JRWForm")) ShowMessageBox("缺少 JRWForm 資料庫 !"_b5, mtError, mbOK);
}

// Fills the fields from the planned formats and the open data file. No file row is passed, so
// TargetFor resolves the names without loading a header. A family with no planned format gets an
// empty field.
void TJRWDataFrm::ShowDefaultTargets() {
  const DbExportRunPlan plan = PlanDbExportRun(ItemControlsShown());
  JRWPathEdit->setText(plan.HeaderIndex >= 0
                           ? QtFromBig5(TargetFor(false, plan.HeaderIndex, Global.OpenDataName))
                           : QString());
  if (ItemControlsShown())
    JRBPathEdit->setText(
        plan.ItemIndex >= 0 ? QtFromBig5(TargetFor(true, plan.ItemIndex, Global.OpenDataName)) : QString());
}

// Runs one format over all the files and appends one entry each to the family's target list, its
// workbook list and Results. Empty strings are appended too, so the two family lists stay in step.
void TJRWDataFrm::RunFormat(bool items, int index, const std::string& target,
                            const std::vector<DbExportFileRow>& files) {
  DbExportRunRequest request;
  request.Files = files;
  request.LoadDataFile = LoadDataFile;
  // Each data file is named as it is loaded, with the part of it being exported.
  request.FileStarted = [this, items](const std::string& dbdPath) {
    ShowPanel->setText(Caption("處理 [") + QtFromBig5(dbdPath) + Caption(items ? "] 表身中" : "] 表頭尾中"));
    // The export runs inside this call, so pending events are handled here to let the panel
    // repaint with the new text.
    QApplication::processEvents();
  };
  ShowPanel->show();
  DbExportFormatResult run = RunDbExportFormat(items, index, Trim(target), request, false, login_);
  ShowPanel->hide();
  // A target that was skipped or never opened counts as none, so it is not offered for sending
  // later.
  std::string targetFile = run.Skipped || !run.Report.TargetOpened ? std::string() : run.Target;
  const TExportDBaseEntry& format = FormatAt(items, index);
  const std::string workbook = ExportTargetToExcel(format, run, files);
  // Where the format goes on to a workbook, the workbook goes out in place of
  // the target, also when the step was refused or wrote none.
  if (ExcelStepApplies(format)) targetFile.clear();
  (items ? ItemTargets : HeaderTargets).push_back(targetFile);
  (items ? ItemWorkbooks : HeaderWorkbooks).push_back(workbook);
  // Moved last, because the target name and the Excel step above still read run.
  Results.push_back(std::move(run));
}

// Passes an exported table on to a workbook and returns the workbook's name, or an empty string
// when the step does not apply, is refused or fails. Each refusal is reported to the user, and the
// exported data is kept in those cases.
std::string TJRWDataFrm::ExportTargetToExcel(const TExportDBaseEntry& format, const DbExportFormatResult& run,
                                             const std::vector<DbExportFileRow>& files) {
  if (!ExcelStepApplies(format)) return {};
  if (run.Kind == ExportTargetKind::Csv) {
    ShowMessageBox("匯出資料至 CSV 檔時，不可再匯出至 Excel。"_b5, mtWarning, mbOK);
    return {};
  }
  if (run.Skipped || !run.Report.TargetOpened) {
    ShowMessageBox("匯出資料不為資料庫時，不可再匯出至 Excel。"_b5, mtWarning, mbOK);
    return {};
  }
  DBToExcelExport request;
  // The source is always handed over as a database and a table name: for a file target the work
  // folder and its copy, for other kinds the format's alias and the table just written.
  if (IsFileTargetKind(run.Kind)) {
    // A table file goes to the workbook through a copy in a work folder.
    request.SourceDatabase = AddPathBackslash(Global.WorkDataPath) + "JRWExcel/";
    request.SourceName = "JRWExcel";
    std::error_code made;
    std::filesystem::create_directories(ToFsPath(request.SourceDatabase), made);
    std::string error;
    if (!CopyExportTargetToTable(run.Target, request.SourceDatabase, request.SourceName, error)) {
      ShowMessageBox("無法開啟 ["_b5 + run.Target + "]，沒有匯出至 Excel !"_b5 + "\r\n" + error, mtWarning,
                     mbOK);
      return {};
    }
  } else {
    request.SourceDatabase = format.DBAlias;
    request.SourceName = run.Target;
  }
  try {
    // Opening the source read-only shows whether it can be reached before a workbook is begun, so
    // that failure gets its own message.
    Table probe(request.SourceName, request.SourceDatabase);
    probe.SetOpenMode(OpenMode::ReadOnly);
    probe.Open();
  } catch (const DbError& error) {
    ShowMessageBox("無法開啟 ["_b5 + run.Target + "]，沒有匯出至 Excel !"_b5 + "\r\n" + error.what(),
                   mtWarning, mbOK);
    return {};
  }
  TargetNameRequest name;
  name.DataName = format.DBExcelOutFile;
  name.Kind = ExportTargetKind::MariaDb;  // the workbook keeps its own ending
  name.Naming = TargetNaming::ByPattern;
  name.DefaultFolder = UserFilesFolder();
  // A single data file lends its name to the pattern. With several files no one name fits, so the
  // part stays empty.
  name.DataFileName = files.size() == 1 ? files.front().FileName : std::string();
  const TargetNameResult output = BuildTargetName(name, CurrentClock().Now());
  // If the pattern cannot be resolved, the format's output text is used as it stands, without a
  // message.
  request.OutputFile = output.Ok() ? output.Name : format.DBExcelOutFile;
  request.TemplateFile = format.DBExcelTemp;
  request.SheetName = format.DBExcelSheet;
  request.FileNameFields = format.DBDataField;
  request.OneFilePerValue = format.DBByField;
  request.UseTemplate = format.DBExcelUseTemp;
  request.WriteFieldNames = format.DBExcelOutHead;
  request.UseOldMethod = format.DBExcelOldMethod;
  const bool written = RunDBToExcelExport(this, request);
  if (!written) {
    ShowMessageBox("匯出至 Excel 失敗，["_b5 + run.Target + "] 保留原匯出的資料。"_b5, mtWarning, mbOK);
    return {};
  }
  // The table is deleted only once the workbook has been written, and only for targets that are
  // not files. A failed deletion is ignored, because the workbook already exists.
  if (format.DBExcelDelete && !IsFileTargetKind(run.Kind)) {
    try {
      Table target(request.SourceName, request.SourceDatabase);
      target.DeleteTable();
    } catch (const DbError&) {
    }
  }
  return request.OutputFile;
}

// Runs the whole export for the selected rows. False means it stopped before any format was tried:
// nothing was selected or the rows could not be read. A cancelled format choice still returns
// true, with empty lists and therefore no report.
bool TJRWDataFrm::RunExport() {
  login_.Reload();
  const std::vector<FileMgrRowKey> keys = SelectedKeys();
  if (keys.empty()) {
    ShowMessageBox("必須先選擇要匯出的資料檔 !"_b5, mtError, mbOK);
    return false;
  }
  std::vector<DbExportFileRow> files;
  try {
    files = ReadDbExportFileRows(keys, FileMgrListTable(), Rows().DatabaseName());
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  // Cleared only after the rows were read, so a run refused above leaves the lists of the previous
  // one in place.
  HeaderTargets.clear();
  HeaderWorkbooks.clear();
  ItemTargets.clear();
  ItemWorkbooks.clear();
  Results.clear();
  const std::string firstName = files.empty() ? std::string() : files.front().FileName;
  const DbExportRunPlan plan = PlanDbExportRun(ItemControlsShown());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restoreCursor = [] { QApplication::restoreOverrideCursor(); };
  // With nothing to ask, the fields' present text is used as the target, so a name typed by the
  // user takes effect.
  if (!plan.NeedsDialog()) {
    if (plan.HeaderIndex >= 0) RunFormat(false, plan.HeaderIndex, Big5FromQt(JRWPathEdit->text()), files);
    if (plan.ItemIndex >= 0) RunFormat(true, plan.ItemIndex, Big5FromQt(JRBPathEdit->text()), files);
  } else {
    std::vector<std::string> headerCodes, itemCodes;
    // Override cursors stack in Qt. The wait cursor is taken off while the dialog is open and set
    // again afterwards, so the restore after this block has exactly one to remove.
    restoreCursor();
    const bool chosen = ChooseFormats && ChooseFormats(plan.AskHeader, plan.AskItem, headerCodes, itemCodes);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (chosen) {
      // Runs one family. Chosen formats each get a target named after the first file. A planned
      // format gets a fresh name for a single file, but with several files the field's text is
      // used as it stands.
      const auto runFamily = [&](bool items, bool asked, int index, const std::vector<std::string>& codes,
                                 QLineEdit* edit) {
        if (asked) {
          for (const std::string& code : codes) {
            const int found = items ? FindExportDBaseBody(code) : FindExportDBaseEntry(code);
            // A code that is no longer in the format list is passed over without a message.
            if (found < 0) continue;
            edit->setText(QtFromBig5(TargetFor(items, found, firstName, &files.front())));
            RunFormat(items, found, Big5FromQt(edit->text()), files);
          }
          // With two codes the field shows the first target, then the second, and is emptied at
          // the end, as neither stands for both. A single code leaves its target showing.
          if (codes.size() > 1) edit->clear();
        } else if (index >= 0) {
          if (files.size() == 1)
            edit->setText(QtFromBig5(TargetFor(items, index, firstName, &files.front())));
          RunFormat(items, index, Big5FromQt(edit->text()), files);
        }
      };
      runFamily(false, plan.AskHeader, plan.HeaderIndex, headerCodes, JRWPathEdit);
      if (ItemControlsShown()) runFamily(true, plan.AskItem, plan.ItemIndex, itemCodes, JRBPathEdit);
    }
  }
  restoreCursor();
  // The list is read again after the run, and the first exported file is then located so the
  // cursor returns to it.
  OpenFileMgrQuery();
  if (!files.empty()) {
    FileMgrRowKey first{files.front().FilePath, files.front().FileName, {}};
    LocateFileMgrRowKey(Rows(), first);
  }
  ShowRunReport();
  return true;
}

// Builds one line for each run, such as "[A] target : 12 筆" for twelve written rows, with its
// problems indented below, or the reason when it was skipped. One run that was skipped, had
// problems or did not open its target turns the whole message into a warning.
void TJRWDataFrm::ShowRunReport() {
  std::string text;
  for (const DbExportFormatResult& run : Results) {
    text += "[" + run.Code + "] ";
    if (run.Skipped) {
      text += run.SkipReason + "\r\n";
      continue;
    }
    text += run.Target + " : "_b5 + std::to_string(run.Report.Written) + " 筆"_b5 + "\r\n";
    for (const std::string& problem : run.Report.Problems) text += "    " + problem + "\r\n";
  }
  if (text.empty()) return;
  bool failed = false;
  for (const DbExportFormatResult& run : Results)
    failed = failed || run.Skipped || !run.Report.Problems.empty() || !run.Report.TargetOpened;
  ShowMessageBox(text, failed ? mtWarning : mtInformation, mbOK);
}

void TJRWDataFrm::OKBtnClick() { RunExport(); }

void TJRWDataFrm::ExportBtnClick() {
  if (!RunExport()) return;
  // The order is header targets, header workbooks, item targets, item workbooks. Entries may be
  // empty where a run left nothing to send, and they are passed to FilesToSendAfterExport as they
  // are.
  std::vector<std::string> outputs = HeaderTargets;
  outputs.insert(outputs.end(), HeaderWorkbooks.begin(), HeaderWorkbooks.end());
  outputs.insert(outputs.end(), ItemTargets.begin(), ItemTargets.end());
  outputs.insert(outputs.end(), ItemWorkbooks.begin(), ItemWorkbooks.end());
  const std::vector<std::string> files = FilesToSendAfterExport(outputs);
  if (!files.empty() && SendFiles) SendFiles(files);
}

void TJRWDataFrm::OpenDBSBtnClick(bool items) {
  QLineEdit* edit = items ? JRBPathEdit : JRWPathEdit;
  const std::string current = Trim(Big5FromQt(edit->text()));
  const std::size_t slash = current.find_last_of('/');
  OpenDialogRequest request;
  request.Title = items ? "選擇表身資料庫"_b5 : "選擇表頭尾資料庫"_b5;
  request.Filter = "JRW 資料庫 [MK*.DB]|MK*.DB|Paradox 資料庫 [*.DB]|*.DB|DBase 資料庫 [*.DBF]|*.DBF"_b5;
  // The dialog starts in the folder of the present target: "D:/DB/MK1.DB" gives "D:/DB/". A name
  // without a slash starts in the user's files folder.
  request.InitialFolder = slash == std::string::npos ? UserFilesFolder() : current.substr(0, slash + 1);
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means no choice was made, and the field keeps its text.
  if (!answer.Path.empty()) edit->setText(QtFromBig5(answer.Path));
}

void TJRWDataFrm::EditDBSBtnClick(bool items) {
  const std::string name = Trim(Big5FromQt((items ? JRBPathEdit : JRWPathEdit)->text()));
  if (name.empty()) {
    ShowMessageBox("請先選擇要編輯的資料庫名稱 !"_b5, mtError, mbOK);
    return;
  }
  // The editor works on a local file, so a target that is a server table, or one not exported yet,
  // stops here.
  if (!LocalFileExists(name)) {
    ShowMessageBox(name + " 資料庫還沒有產生 !"_b5, mtError, mbOK);
    return;
  }
  const std::size_t slash = name.find_last_of('/');
  TJRWEditFrm form(this);
  // "D:/DB/MK1.DB" is split into "D:/DB/" and "MK1.DB". Without a slash, npos + 1 wraps to 0,
  // which gives an empty folder and the whole name.
  form.SetTarget(name.substr(0, slash + 1), name.substr(slash + 1), items ? "JRWBody" : "JRWForm");
  form.exec();
}

void TJRWDataFrm::EditExpFormSBtnClick(bool items) {
  if (!Global.Supervisor) {
    ShowMessageBox("具有最高管理員權限才可使用。"_b5, mtInformation, mbOK);
    return;
  }
  const bool ok = OpenExportFormatEditor(this, items);
  // The targets derive from the format settings, so they are rebuilt after the editor was left by
  // its exit button. This replaces any text typed into the fields.
  if (ok) ShowDefaultTargets();
}

}  // namespace vyr
