/*
 * Lets the user pick a registry report, limit its rows and print it, or export a user-defined one
 * to workbooks. OpenRegistryReports hands in the query and sort column before the window opens;
 * the first show saves the query in handed_ as the state to go back to. A choice of report goes
 * through ReportRBtnClick, which shows and enables the controls for its kind. PrintBtnClick,
 * FilterBtnClick and SetExcelSBtnClick lead to PrintChosenReport, which sets the order on the
 * shared query, calls the installed hook or the export, and puts the query back. Long readings
 * report through WaitPanel, whose Stop button sets stop_.
 */
#include "filemgr/reports/ui/PrintFileMgrFrm.h"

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
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "editors/entry/ui/CalendarFrm.h"
#include "filemgr/reports/CustomReportData.h"
#include "filemgr/reports/TobaccoReport.h"
#include "filemgr/reports/ui/ReportDataFrms.h"
#include "filemgr/reports/ui/ReportFilterFrm.h"
#include "filemgr/reports/ui/SetAuto2ExcelFrm.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The position is the report kind, 0 to 8: ChosenKind returns the index of the checked button, so
// the order here cannot change alone.
const char* const kReportCaptions[] = {"押匯文件管理報表", "文件管理報表 - Ⅰ", "文件管理報表 - Ⅱ",
                                       "文件管理報表 - Ⅲ", "文件管理報表 - Ⅳ", "文件管理報表 - B4",
                                       "接單日報表",       "結案日報表",       "月統計報表"};

QToolButton* ChooserToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                               const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(Caption(hint));
  return button;
}

// A panel of the two directions of one sort column.
QWidget* SortPanel(QWidget* parent, const char* name, const char* title, QRadioButton*& up,
                   const char* upName, QRadioButton*& down, const char* downName) {
  // The two buttons exclude each other through their shared parent, so each sort column needs a
  // panel of its own, apart from the report buttons on the dialog. up and down hand the buttons
  // back to the members.
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(Caption(title), panel));
  up = new QRadioButton(Caption("由小至大"), panel);
  up->setObjectName(upName);
  up->setChecked(true);
  down = new QRadioButton(Caption("由大至小"), panel);
  down->setObjectName(downName);
  row->addWidget(up);
  row->addWidget(down);
  panel->hide();
  return panel;
}

QWidget* DatePanel(QWidget* parent, const char* name, const char* title, QLineEdit*& edit,
                   const char* editName) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel(Caption(title), panel));
  edit = new QLineEdit(panel);
  edit->setObjectName(editName);
  row->addWidget(edit);
  panel->hide();
  return panel;
}

}  // namespace

std::string& TPrintFileMgrFrm::LastUserReport() {
  // Lives as long as the program, so the next chooser opened can start with the user report
  // printed last.
  static std::string name;
  return name;
}

TPrintFileMgrFrm::TPrintFileMgrFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TPrintFileMgrFrm");
  setWindowTitle(Caption("列印文件管理報表"));
  BuildControls();
  PrepareForm(this);
  const std::string today = DateToDisplayText(Today());
  Filter2Edit->setText(QtFromBig5(today));
  Filter3Edit->setText(QtFromBig5(today));
  // Cuts the last three characters, the day with its slash: 113/05/20 becomes 113/05.
  Filter4Edit->setText(QtFromBig5(today.size() > 3 ? today.substr(0, today.size() - 3) : today));
  // The definition tables have to be there before the list of report names is read.
  EnsureReportDefinitionTables();
  FillReportList(LastUserReport(), true);
  if (!Global.Supervisor) {
    FileRepMasterSBtn->setEnabled(false);
    FileRepMasterSBtn->setToolTip(Caption("報表設定視窗，只有最高管理員才可進入。"));
  } else if (!InstalledFileMgrReportHooks().EditReportSettings) {
    FileRepMasterSBtn->setEnabled(false);
  }
  Report98RBtn->setEnabled(Global.IEType != "E");
  // With the setting on, the box only shows it: PrintBtnClick leaves the selected-rows line alone
  // in that case.
  if (Global.Settings.On("FMDefaultSelectAll")) {
    DefaultSelectAllCBox->setChecked(true);
    DefaultSelectAllCBox->setEnabled(false);
  }
}

void TPrintFileMgrFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* choices = new QVBoxLayout;
  for (int i = 0; i < 9; ++i) {
    ReportRBtn[i] = new QRadioButton(Caption(kReportCaptions[i]), this);
    ReportRBtn[i]->setObjectName(QString("Report%1RBtn").arg(i));
    choices->addWidget(ReportRBtn[i]);
  }
  Report98RBtn = new QRadioButton(Caption("進口菸品明細表"), this);
  Report98RBtn->setObjectName("Report98RBtn");
  CustomerRBtn = new QRadioButton(Caption("自定報表"), this);
  CustomerRBtn->setObjectName("CustomerRBtn");
  choices->addWidget(Report98RBtn);
  choices->addWidget(CustomerRBtn);
  body->addLayout(choices);
  for (QRadioButton* button :
       {ReportRBtn[0], ReportRBtn[1], ReportRBtn[2], ReportRBtn[3], ReportRBtn[4], ReportRBtn[5],
        ReportRBtn[6], ReportRBtn[7], ReportRBtn[8], Report98RBtn, CustomerRBtn})
    connect(button, &QRadioButton::clicked, this, [this] { ReportRBtnClick(); });

  auto* side = new QVBoxLayout;
  CreateDatePanel = SortPanel(this, "CreateDatePanel", "接單日期", ICreateDateRBtn, "ICreateDateRBtn",
                              DCreateDateRBtn, "DCreateDateRBtn");
  AppDatePanel =
      SortPanel(this, "AppDatePanel", "報關日期", IAppDateRBtn, "IAppDateRBtn", DAppDateRBtn, "DAppDateRBtn");
  AppNoPanel = SortPanel(this, "AppNoPanel", "報單號碼", IAppNoRBtn, "IAppNoRBtn", DAppNoRBtn, "DAppNoRBtn");
  B4CountryCBox = new QCheckBox(Caption("列印生產國家"), this);
  B4CountryCBox->setObjectName("B4CountryCBox");
  B4CountryCBox->hide();
  Filter2Panel = DatePanel(this, "Filter2Panel", "接單日期", Filter2Edit, "Filter2Edit");
  CreateDateSBtn =
      ChooserToolButton(Filter2Panel, "CreateDateSBtn", QStyle::SP_FileDialogContentsView, "線上日曆");
  Filter2Panel->layout()->addWidget(CreateDateSBtn);
  Filter3Panel = DatePanel(this, "Filter3Panel", "結案日期", Filter3Edit, "Filter3Edit");
  OKDateSBtn = ChooserToolButton(Filter3Panel, "OKDateSBtn", QStyle::SP_FileDialogContentsView, "線上日曆");
  Filter3Panel->layout()->addWidget(OKDateSBtn);
  Filter4Panel = DatePanel(this, "Filter4Panel", "統計月份", Filter4Edit, "Filter4Edit");
  MonthCBox = new QComboBox(Filter4Panel);
  MonthCBox->setObjectName("MonthCBox");
  for (const char* month :
       {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"})
    MonthCBox->addItem(Caption(month));
  MonthCBox->setCurrentIndex(-1);
  Filter4Panel->layout()->addWidget(MonthCBox);
  CustomerPanel = new QWidget(this);
  CustomerPanel->setObjectName("CustomerPanel");
  auto* customer = new QHBoxLayout(CustomerPanel);
  customer->setContentsMargins(0, 0, 0, 0);
  CustomerReportCBox = new QComboBox(CustomerPanel);
  CustomerReportCBox->setObjectName("CustomerReportCBox");
  RereadDataCBox = new QCheckBox(Caption("重讀"), CustomerPanel);
  RereadDataCBox->setObjectName("RereadDataCBox");
  EditSBtn = ChooserToolButton(CustomerPanel, "EditSBtn", QStyle::SP_FileDialogInfoView, "編輯資料");
  FileRepMasterSBtn = ChooserToolButton(CustomerPanel, "FileRepMasterSBtn", QStyle::SP_FileDialogDetailedView,
                                        "進入[自定報表] 設定視窗");
  DeleteSBtn = ChooserToolButton(CustomerPanel, "DeleteSBtn", QStyle::SP_TrashIcon, "刪除過期的報表資料");
  for (QWidget* w : std::initializer_list<QWidget*>{CustomerReportCBox, RereadDataCBox, EditSBtn,
                                                    FileRepMasterSBtn, DeleteSBtn})
    customer->addWidget(w);
  CustomerPanel->hide();
  for (QWidget* w : {CreateDatePanel, AppDatePanel, AppNoPanel, static_cast<QWidget*>(B4CountryCBox),
                     Filter2Panel, Filter3Panel, Filter4Panel, CustomerPanel})
    side->addWidget(w);
  side->addStretch();
  DefaultSelectAllCBox = new QCheckBox(Caption("暫時設為 [全選]"), this);
  DefaultSelectAllCBox->setObjectName("DefaultSelectAllCBox");
  side->addWidget(DefaultSelectAllCBox);
  body->addLayout(side, 1);
  layout->addLayout(body);

  auto* exportRow = new QHBoxLayout;
  ExportCBox = new QCheckBox(Caption("匯出文字檔"), this);
  ExportCBox->setObjectName("ExportCBox");
  FileNameEdit = new QLineEdit(this);
  FileNameEdit->setObjectName("FileNameEdit");
  DataPathSBtn = ChooserToolButton(this, "DataPathSBtn", QStyle::SP_DirOpenIcon, "選擇匯出資料的檔案名稱");
  exportRow->addWidget(ExportCBox);
  exportRow->addWidget(FileNameEdit, 1);
  exportRow->addWidget(DataPathSBtn);
  layout->addLayout(exportRow);
  FileNameEdit->hide();
  DataPathSBtn->hide();

  StopPanel = new QWidget(this);
  StopPanel->setObjectName("StopPanel");
  PaintHintPanel(StopPanel);
  auto* stopRow = new QHBoxLayout(StopPanel);
  ReadingLabel = new QLabel(StopPanel);
  ReadingLabel->setObjectName("ReadingLabel");
  StopBtn = CaptionButton(StopPanel, "StopBtn", "停 止", false);
  stopRow->addWidget(ReadingLabel, 1);
  stopRow->addWidget(StopBtn);
  StopPanel->hide();
  layout->addWidget(StopPanel);

  auto* buttons = new QHBoxLayout;
  FilterSBtn = ChooserToolButton(this, "FilterSBtn", QStyle::SP_BrowserReload, "還原為檔案管理員的篩選");
  SetExcelSBtn = ChooserToolButton(this, "SetExcelSBtn", QStyle::SP_DialogSaveButton, "匯出資料至 Excel");
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 (&P)");
  FilterBtn = CaptionButton(this, "FilterBtn", "篩 選 (&S)");
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)");
  buttons->addWidget(FilterSBtn);
  buttons->addWidget(SetExcelSBtn);
  buttons->addStretch();
  buttons->addWidget(PrintBtn);
  buttons->addWidget(FilterBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);

  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(FilterBtn, &QPushButton::clicked, this, [this] { FilterBtnClick(); });
  connect(FilterSBtn, &QToolButton::clicked, this, [this] { FilterSBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(StopBtn, &QPushButton::clicked, this, [this] { stop_ = true; });
  connect(SetExcelSBtn, &QToolButton::clicked, this, [this] { SetExcelSBtnClick(); });
  connect(EditSBtn, &QToolButton::clicked, this, [this] { EditSBtnClick(); });
  connect(DeleteSBtn, &QToolButton::clicked, this, [this] { DeleteSBtnClick(); });
  connect(FileRepMasterSBtn, &QToolButton::clicked, this, [this] { FileRepMasterSBtnClick(); });
  connect(ExportCBox, &QCheckBox::clicked, this, [this] { ExportCBoxClick(); });
  // activated comes only from a pick by the user, so FillReportList can refill the box without
  // changing the file name.
  connect(CustomerReportCBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { ProposeExportFile(); });
  connect(DataPathSBtn, &QToolButton::clicked, this, [this] {
    SaveDialogRequest request;
    const std::string current = Big5FromQt(FileNameEdit->text());
    request.InitialFolder = FolderOfPath(current);
    request.FileName = NameOfPath(current);
    request.Filter = LocalizeWording("匯出文字檔的資料夾 (*.TXT)|*.TXT"_b5);
    const std::string chosen = ShowSaveDialog(request);
    if (!chosen.empty()) FileNameEdit->setText(QtFromBig5(chosen));
  });
  for (auto [button, edit] : {std::pair{CreateDateSBtn, Filter2Edit}, std::pair{OKDateSBtn, Filter3Edit}}) {
    // The lambda takes a plain copy because a structured binding cannot be captured before C++20.
    QLineEdit* target = edit;
    connect(button, &QToolButton::clicked, this, [this, target] {
      TCalendarFrm calendar(this);
      if (calendar.exec() == QDialog::Accepted && calendar.PickedDate > 0)
        target->setText(QtFromBig5(DateToDisplayText(calendar.PickedDate)));
    });
  }
  for (QLineEdit* edit : {Filter2Edit, Filter3Edit, Filter4Edit})
    connect(edit, &QLineEdit::editingFinished, this,
            [this, edit] { ReadDateEdit(edit, edit == Filter4Edit); });
  connect(MonthCBox, QOverload<int>::of(&QComboBox::activated), this, [this](int month) {
    const DateParts today = DecodeDate(Today());
    // The picked month means its latest occurrence up to today: on 2024-05-20, June gives
    // 2024-06-01, which is still to come, so 2023-06-01 is used, while May stays in 2024. month
    // counts from 0.
    TDateTime first = EncodeDate(today.Year, month + 1, 1);
    if (first > Today()) first = EncodeDate(today.Year - 1, month + 1, 1);
    Filter4Edit->setText(QtFromBig5(FormatDateText("eee/mm", first)));
  });
}

void TPrintFileMgrFrm::ReadDateEdit(QLineEdit* edit, bool month) {
  // editingFinished also comes when the field merely loses focus. The flag is cleared before
  // parsing, so a text that cannot be read stays as typed and is not parsed again until the user
  // edits it; setText clears the flag as well.
  if (!edit->isModified()) return;
  edit->setModified(false);
  const std::string text = Trim(Big5FromQt(edit->text()));
  TDateTime date = 0;
  if (!month) {
    if (ParseDateText(text, date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
    return;
  }
  if (!ParseYearMonthText(text, date, true)) return;
  const std::string shown = DateToDisplayText(date);
  // Cuts the day from the display date by the length of the year: 113/05/01 starts with 1 and
  // keeps 6 characters, 99/05/01 keeps 5.
  edit->setText(QtFromBig5(shown.substr(0, !shown.empty() && shown[0] == '1' ? 6 : 5)));
}

void TPrintFileMgrFrm::FillReportList(const std::string& select, bool strict) {
  CustomerReportCBox->clear();
  for (const std::string& name : UserReportNames()) CustomerReportCBox->addItem(QtFromBig5(name));
  if (CustomerReportCBox->count() > 0) CustomerReportCBox->setCurrentIndex(0);
  // Without a name to look for, the first report stays chosen, or none if the list is empty.
  if (select.empty()) return;
  // With strict, a report no longer listed leaves none chosen, so that it is
  // never replaced by one the user did not pick; otherwise the first stays.
  const int found = CustomerReportCBox->findText(QtFromBig5(select));
  if (found >= 0 || strict) CustomerReportCBox->setCurrentIndex(found);
}

void TPrintFileMgrFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window shown again keeps the first snapshot; taking a new one could save a query already
  // changed by filters.
  if (handed_) return;
  FirstActivation();
}

void TPrintFileMgrFrm::FirstActivation() {
  // ReportQuery is set after construction, so this cannot be done in the constructor. It must also
  // come before a filter or a print touches the query.
  if (ReportQuery) handed_ = TakeQuerySnapshot(*ReportQuery);
  if (GetCompanyShortName().empty())
    ShowMessageBox(
        "公司資料內的 [公司簡稱] 沒有輸入 !\r\n\r\n公司資料內的 [公司簡稱] 欄位如果有\r\n輸入，則印出的報表會有公司的抬頭 !"_b5,
        mtInformation, mbOK);
  ReportRBtnClick();
}

void TPrintFileMgrFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1223);
    return;
  }
  QDialog::keyPressEvent(event);
}

int TPrintFileMgrFrm::ChosenKind() const {
  for (int i = 0; i < 9; ++i)
    if (ReportRBtn[i]->isChecked()) return i;
  if (Report98RBtn->isChecked()) return kReportKindTobacco;
  if (CustomerRBtn->isChecked()) return kReportKindUser;
  // No button is checked when the window opens, so it starts as kind 0 without one marked.
  return 0;
}

std::string TPrintFileMgrFrm::ReportName() const {
  const int kind = ChosenKind();
  // For a user report the name is the list's current text, which is also the key for reading its
  // definition; it is empty when none is chosen.
  if (kind == kReportKindUser) return Big5FromQt(CustomerReportCBox->currentText());
  if (kind == kReportKindTobacco) return Big5FromQt(Report98RBtn->text());
  return Big5FromQt(ReportRBtn[kind]->text());
}

void TPrintFileMgrFrm::ReportRBtnClick() {
  const int kind = ChosenKind();
  // Kinds 0 to 5 are lists that can be sorted; of the three direction panels only the one matching
  // SortColumn shows, and with another sort column none does.
  const bool list = kind >= 0 && kind <= 5;
  CreateDatePanel->setVisible(list && SameName(SortColumn, "CreateDate"));
  AppDatePanel->setVisible(list && SameName(SortColumn, "AppDate"));
  AppNoPanel->setVisible(list && SameName(SortColumn, "AppNo"));
  B4CountryCBox->setVisible(kind == 5 && Global.FileMgrHas.Origin && Global.IEType == "I");
  Filter2Panel->setVisible(kind == 6);
  Filter3Panel->setVisible(kind == 7);
  Filter4Panel->setVisible(kind == 8);
  CustomerPanel->setVisible(kind == kReportKindUser);
  const bool right = Global.CanPrintDB || Global.Supervisor;
  const FileMgrReportHooks& hooks = InstalledFileMgrReportHooks();
  // The daily reports and the monthly one (6 to 8) take their date from their own panel and have
  // no filter window.
  FilterBtn->setEnabled(right && (list || kind == kReportKindTobacco || kind == kReportKindUser));
  FilterSBtn->setEnabled(right);
  // A report whose form is not part of the program cannot be printed.
  const bool printable = kind == kReportKindUser ? static_cast<bool>(hooks.PrintUserReport)
                                                 : static_cast<bool>(hooks.PrintFixedReport);
  PrintBtn->setEnabled(right && printable);
  SetExcelSBtn->setEnabled(kind == kReportKindUser);
  // setChecked does not send clicked, so ExportCBoxClick is called below to hide the file name
  // when the box is cleared here. It also renews the proposed name for the new kind when the box
  // is checked.
  if (kind == kReportKindTobacco) ExportCBox->setChecked(false);
  ExportCBox->setEnabled(kind != kReportKindTobacco);
  ExportCBoxClick();
}

void TPrintFileMgrFrm::ProposeExportFile() {
  const int kind = ChosenKind();
  FileNameEdit->setText(QtFromBig5(ProposeReportExportFile(Global.Settings.Text("FMExportPath"), kind,
                                                           Big5FromQt(CustomerReportCBox->currentText()))));
}

void TPrintFileMgrFrm::ExportCBoxClick() {
  const bool on = ExportCBox->isChecked();
  FileNameEdit->setVisible(on);
  DataPathSBtn->setVisible(on);
  if (on) ProposeExportFile();
}

ReportProgress TPrintFileMgrFrm::WaitPanel() {
  ReportProgress progress;
  // A stop from an earlier reading would otherwise end the next one at once. Show displays the
  // panel with the first message and leaves hiding it to the caller. Both callbacks keep this, so
  // they must not outlive the window.
  stop_ = false;
  progress.Show = [this](const std::string& text) {
    StopPanel->show();
    ReadingLabel->setText(QtFromBig5(text));
    // Lets Qt repaint the label and take in a click on Stop; without it stop_ could not change
    // during the reading.
    QApplication::processEvents();
  };
  progress.Stopped = [this] { return stop_; };
  return progress;
}

bool TPrintFileMgrFrm::Overwrite() {
  if (!ExportCBox->isChecked()) return true;
  const std::string name = Big5FromQt(FileNameEdit->text());
  if (!LocalFileExists(name)) return true;
  return ShowMessageBox("檔案 ["_b5 + name + "] 已經存在 !"_b5 + "\r\n\r\n" + "是否要覆寫 ?"_b5,
                        mtInformation, mbYes | mbNo) == mrYes;
}

void TPrintFileMgrFrm::PrintBtnClick() {
  if (!ReportQuery) return;
  // Printing starts from the text the file manager handed over, so conditions FilterBtnClick left
  // in the query do not count here.
  if (handed_) ReportQuery->SetSQL(handed_->Sql);
  if (DefaultSelectAllCBox->isChecked() && !Global.Settings.On("FMDefaultSelectAll"))
    DropSelectedRowsLine(*ReportQuery);
  const int kind = ChosenKind();
  if (kind != kReportKindUser) {
    PrintChosenReport(0);
    return;
  }
  // The filter stored for the report is applied to the shared query, so a copy is kept to undo it
  // after printing.
  const QuerySnapshot copy = TakeQuerySnapshot(*ReportQuery);
  {
    // The filter form is never shown: it is filled and accepted in code to apply the filter saved
    // for this report. Without a saved one the query goes back to the copy, in case the form
    // changed it.
    TFilterManagerFrm filter(this);
    filter.ReportKind = kReportKindUser;
    filter.ReportCaption = ReportName();
    filter.FilterQuery = ReportQuery;
    filter.FillFilterRows();
    filter.AcceptFilter(false);
    if (filter.NoSavedFilter) RestoreQuerySnapshot(*ReportQuery, copy);
    PrintChosenReport(0);
  }
  RestoreQuerySnapshot(*ReportQuery, copy);
  // Kept for the next chooser in this run and also written to the settings file.
  LastUserReport() = ReportName();
  WriteSystemINI("System", "RepXSelection", LastUserReport());
}

void TPrintFileMgrFrm::PrintChosenReport(int kind) {
  if (!ReportQuery || !Overwrite()) return;
  // 0 stands for the choice on the window, which may itself be kind 0; SetExcelSBtnClick passes
  // its own kind, since no report button stands for it.
  if (kind == 0) kind = ChosenKind();
  // The branches below, also those that end in a message, fall through to the restore at the end,
  // so callers get the query back with their own order and conditions.
  const QuerySnapshot saved = TakeQuerySnapshot(*ReportQuery);
  ReportSortDirections directions;
  directions.CreateDateDescending = DCreateDateRBtn->isChecked();
  directions.AppDateDescending = DAppDateRBtn->isChecked();
  directions.AppNoDescending = DAppNoRBtn->isChecked();
  SetReportOrder(*ReportQuery, ReportOrderLine(SortColumn, kind, directions));
  const FileMgrReportHooks& hooks = InstalledFileMgrReportHooks();
  FileMgrReportRequest request;
  request.Kind = kind;
  request.Rows = ReportQuery;
  request.Export = ExportCBox->isChecked();
  request.ExportFile = Big5FromQt(FileNameEdit->text());
  const auto noRows = [] { ShowMessageBox("沒有資料可以列印 !"_b5, mtWarning, mbOK); };
  bool shown = false;
  if (kind >= 0 && kind <= 5) {
    request.PrintCountry = kind == 5 && B4CountryCBox->isChecked();
    if (hooks.PrintFixedReport) {
      shown = hooks.PrintFixedReport(request);
      if (!shown) noRows();
    }
  } else if (kind == 6 || kind == 7) {
    // A date that cannot be read or is not above 0 stops the report before the hook is called.
    // Kind 6 reads Filter2Edit, kind 7 Filter3Edit.
    TDateTime date = 0;
    if (!ParseDateText(Big5FromQt((kind == 6 ? Filter2Edit : Filter3Edit)->text()), date, false) ||
        date <= 0) {
      ShowMessageBox(kind == 6 ? "接單日期需要輸入正確的日期 !"_b5 : "結案日期需要輸入正確的日期 !"_b5,
                     mtWarning, mbOK);
    } else if (hooks.PrintFixedReport) {
      request.Date = date;
      shown = hooks.PrintFixedReport(request);
    }
  } else if (kind == 8) {
    TDateTime month = 0;
    if (!ParseYearMonthText(Big5FromQt(Filter4Edit->text()), month, false) || month <= 0) {
      ShowMessageBox("統計月份需要輸入正確的月份 !"_b5, mtWarning, mbOK);
    } else if (hooks.PrintFixedReport) {
      request.Date = month;
      shown = hooks.PrintFixedReport(request);
      if (!shown) noRows();
    }
  } else if (kind == kReportKindTobacco) {
    request.Export = false;
    // The work table lives only for this report: it is filled here, kept until the hook returns
    // and then deleted, with or without rows. Stopping the reading keeps the items found so far,
    // and the report still goes to the hook.
    FillTobaccoReportTable(*ReportQuery, WaitPanel());
    StopPanel->hide();
    if (hooks.PrintFixedReport && !hooks.PrintFixedReport(request)) noRows();
    DeleteTobaccoReportTable();
  } else if (kind == kReportKindUser) {
    // No report is chosen when the list is empty or, after a strict FillReportList, when the last
    // one is gone.
    if (CustomerReportCBox->currentIndex() < 0) {
      ShowMessageBox("需要定義及選擇報表 !"_b5, mtWarning, mbOK);
    } else {
      const PreparedReportData prepared = PrepareReportData(*ReportQuery);
      sortField_ = prepared.SortField;
      sortAscending_ = prepared.SortAscending;
      request.ReportName = ReportName();
      request.CustomFields = prepared.CustomFields;
      if (hooks.PrintUserReport) shown = hooks.PrintUserReport(request);
    }
  } else if (kind == kReportKindExcel) {
    RunExcelExport();
  }
  // Only the folder of the export file is remembered, as ProposeExportFile's starting point for
  // the next name. The tobacco report has no text file, and the workbook export works from its own
  // settings in excel_.
  if (kind != kReportKindTobacco && kind != kReportKindExcel && ExportCBox->isChecked()) {
    Global.Settings.Texts["FMExportPath"] = FolderOfPath(Big5FromQt(FileNameEdit->text()));
    WriteSystemINI("System", "FMExportPath", Global.Settings.Text("FMExportPath"));
  }
  RestoreQuerySnapshot(*ReportQuery, saved);
}

void TPrintFileMgrFrm::FilterBtnClick() {
  if (!ReportQuery) return;
  TFilterManagerFrm filter(this);
  filter.ReportKind = ChosenKind();
  filter.ReportCaption = ReportName();
  filter.FilterQuery = ReportQuery;
  // Accepting the filter prints at once. What the filter window changed in the query stays there
  // afterwards, until FilterSBtnClick or the next PrintBtnClick puts back the handed-over text.
  if (filter.exec() == QDialog::Accepted) PrintChosenReport(0);
}

void TPrintFileMgrFrm::FilterSBtnClick() {
  // Brings back both the SQL and its parameters as they were at the first show.
  if (ReportQuery && handed_) RestoreQuerySnapshot(*ReportQuery, *handed_);
}

void TPrintFileMgrFrm::SetExcelSBtnClick() {
  const std::string name = ReportName();
  const UserReportDefinition report =
      CustomerRBtn->isChecked() ? ReadUserReport(name) : UserReportDefinition{};
  // excel_ has to be filled before PrintChosenReport, because RunExcelExport takes it from the
  // member. Without a stored definition it starts from default settings and nothing is written
  // back.
  excel_ = report.Found ? ReadReportExcelSettings(report.Settings) : ReportExcelSettings{};
  PrintChosenReport(kReportKindExcel);
  if (report.Found) {
    // The definition is read again so that the workbook settings go into its present text and not
    // over changes stored during the export.
    const UserReportDefinition now = ReadUserReport(name);
    StoreUserReportSettings(name, WriteReportExcelSettings(now.Settings, excel_));
  }
}

PreparedReportData TPrintFileMgrFrm::PrepareReportData(Query& query) {
  // The rows are read again under the hourglass, whichever path needs them.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PreparedReportData prepared =
      PrepareCustomReportData(ReportName(), query, RereadDataCBox->isChecked(), WaitPanel());
  StopPanel->hide();
  QApplication::restoreOverrideCursor();
  return prepared;
}

void TPrintFileMgrFrm::RunExcelExport() {
  PrepareReportData(*ReportQuery);
  ExportReportQueryToExcel(this, excel_, LocalizeWording("匯出資料至 Excel"_b5), *ReportQuery);
}

void TPrintFileMgrFrm::EditSBtnClick() {
  if (!ReportQuery) return;
  // Works on a copy, so preparing and editing the report data leaves the chooser's query as it
  // was. The copy is declared before the filter form, which holds a pointer to it.
  Query copy(ReportQuery->DatabaseName());
  RestoreQuerySnapshot(copy, TakeQuerySnapshot(*ReportQuery));
  {
    TFilterManagerFrm filter(this);
    filter.ReportKind = ChosenKind();
    filter.ReportCaption = ReportName();
    filter.FilterQuery = &copy;
    filter.OnReportData = true;
    filter.FillFilterRows();
  }
  const PreparedReportData prepared = PrepareReportData(copy);
  sortField_ = prepared.SortField;
  sortAscending_ = prepared.SortAscending;
  TEditReportDataFrm editor(this);
  editor.ReportKind = ChosenKind();
  editor.ReportCaption = ReportName();
  editor.DataSortField = sortField_;
  editor.DataSortAscending = sortAscending_;
  editor.exec();
}

void TPrintFileMgrFrm::DeleteSBtnClick() {
  TPFileMgrDeleteFrm deletion(this);
  deletion.exec();
}

void OpenRegistryReports(QWidget* owner, Query& rows, const std::string& sortColumn) {
  TPrintFileMgrFrm chooser(owner);
  // Both members must be set before exec, as the first show already reads them. With no sort
  // column Customer is used, which matches none of the direction panels. exec returns only when
  // the window closes, so rows need only live through this call.
  chooser.ReportQuery = &rows;
  chooser.SortColumn = sortColumn.empty() ? "Customer" : sortColumn;
  chooser.exec();
}

void TPrintFileMgrFrm::FileRepMasterSBtnClick() {
  const auto& settings = InstalledFileMgrReportHooks().EditReportSettings;
  if (!settings) return;
  const std::string ended = settings(Big5FromQt(CustomerReportCBox->currentText()));
  // The list is read again, since the reports may have changed in the settings window. It is not
  // strict: if the returned name is missing, the first report is chosen.
  FillReportList(ended, false);
}

}  // namespace vyr
