#include "filemgr/ui/FileMgrQueryFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Customers.h"
#include "common/Global.h"
#include "common/IETypeCaptions.h"
#include "common/MessageBox.h"
#include "common/SettingsFiles.h"
#include "common/TableRoutines.h"
#include "common/ui/MKGrid.h"
#include "common/ui/WordingCaption.h"
#include "filemgr/OpenFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& items, int index) {
  combo->clear();
  for (const std::string& item : items) combo->addItem(QtFromBig5(item));
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

// The sort column as an order clause; a name that is not a registry column
// sorts by customer.
std::string OrderClause(const std::string& field) {
  const TableDef* def = TableCatalogue().Find("FileMgr");
  const std::string column = def && IsValidIdentifier(field) && def->FindField(field) ? field : "Customer";
  return "\r\nOrder By `" + column + "`" + (Global.FileMgrSortDescending ? " Desc" : "");
}

}  // namespace

TFileMgrQueryFrm::TFileMgrQueryFrm(int callMode, QWidget* owner)
    : QDialog(owner), callMode_(callMode), query_(std::make_unique<Query>(MainDatabaseName())) {
  setObjectName("TFileMgrQueryFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("檔案管理員  使用者："_b5) + Global.OPName));
  resize(1000, 600);
  if (Global.Settings.Text("GlobalSortFName").empty()) Global.Settings.Texts["GlobalSortFName"] = "Customer";
  BuildControls();
  columns_ = DefaultFileMgrColumns();
  ApplyFileMgrColumnSwitches(columns_, true);
  userLayoutPath_ = LoadGridColumns(columns_, Global.IEType, "FileMgr0.FLE", "FileMgr.FLE");
}

TFileMgrQueryFrm::~TFileMgrQueryFrm() = default;

void TFileMgrQueryFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QGridLayout;
  const auto box = [&](QCheckBox*& target, const char* name, const char* caption, const char* key,
                       int column) {
    target = new QCheckBox(Caption(caption), this);
    target->setObjectName(name);
    target->setChecked(Global.Settings.On(key));
    filters->addWidget(target, column % 2, 6 + column / 2);
    connect(target, &QCheckBox::clicked, this, [this, key = std::string(key)](bool on) {
      Global.Settings.Switches[key] = on;
      WriteSystemINIBool("System", key, on);
      RefreshFileList();
    });
  };
  box(OnlyOKDateCBox, "OnlyOKDateCBox", "已結", "FMOnlyOKDate", 0);
  box(NotOKDateCBox, "NotOKDateCBox", "未結", "FMNotOkDate", 1);
  box(SendEDICBox, "SendEDICBox", "已報", "FMSendEDI", 2);
  box(UnsendEDICBox, "UnsendEDICBox", "未報", "FMUnsendEDI", 3);
  box(EDIReleaseCBox, "EDIReleaseCBox", "已放", "FMEDIRelease", 4);
  box(EDIUnreleaseCBox, "EDIUnreleaseCBox", "未放", "FMEDIUnrelease", 5);

  CustomerCBox = new QComboBox(this);
  CustomerCBox->setObjectName("CustomerCBox");
  std::vector<std::string> customers;
  const int customer =
      LoadCustomerList(customers, Global.OPName, Global.FileMgrFilterCustomer, Global.CustomerCodeWidth);
  FillCombo(CustomerCBox, customers, customer);
  OPNameCBox = new QComboBox(this);
  OPNameCBox->setObjectName("OPNameCBox");
  const OperatorChoice operators = FillOperatorComboBox(Global.FileMgrFilterOperator);
  FillCombo(OPNameCBox, operators.Items, operators.ItemIndex);
  OPNameCBox->setVisible(operators.Visible);
  IETypeCBox = new QComboBox(this);
  IETypeCBox->setObjectName("IETypeCBox");
  std::vector<std::string> types{LocalizeWording("全部"_b5)};
  for (const std::string& caption : IETypeFilterCaptions()) types.push_back(caption);
  FillCombo(IETypeCBox, types, 0);
  ExtraFilterCBox = new QComboBox(this);
  ExtraFilterCBox->setObjectName("ExtraFilterCBox");
  if (const TableDef* def = TableCatalogue().Find("FileMgr"))
    for (const FieldDef& field : def->Fields)
      if (field.Kind == FieldKind::String) {
        searchFields_.push_back(field.Name);
        ExtraFilterCBox->addItem(QtFromBig5(field.Name));
      }
  filters->addWidget(new QLabel(Caption("客戶名稱"), this), 0, 0);
  filters->addWidget(CustomerCBox, 0, 1);
  filters->addWidget(new QLabel(Caption("經辦人員"), this), 1, 0);
  filters->addWidget(OPNameCBox, 1, 1);
  filters->addWidget(IETypeCBox, 0, 2);
  filters->addWidget(ExtraFilterCBox, 1, 2);

  ExtraFilterEdit = Edit(this, "ExtraFilterEdit");
  AppNoFromEdit = Edit(this, "AppNoFromEdit", 14);
  AppNoToEdit = Edit(this, "AppNoToEdit", 14);
  AppDateFromEdit = Edit(this, "AppDateFromEdit");
  AppDateToEdit = Edit(this, "AppDateToEdit");
  CreateDateFromEdit = Edit(this, "CreateDateFromEdit");
  CreateDateToEdit = Edit(this, "CreateDateToEdit");
  filters->addWidget(ExtraFilterEdit, 1, 3);
  filters->addWidget(AppNoFromEdit, 0, 3);
  filters->addWidget(AppNoToEdit, 0, 4);
  filters->addWidget(AppDateFromEdit, 0, 5);
  filters->addWidget(AppDateToEdit, 1, 5);
  filters->addWidget(CreateDateFromEdit, 1, 4);
  layout->addLayout(filters);
  for (QLineEdit* edit : {ExtraFilterEdit, AppNoFromEdit, AppNoToEdit, AppDateFromEdit, AppDateToEdit,
                          CreateDateFromEdit, CreateDateToEdit})
    connect(edit, &QLineEdit::editingFinished, this, [this] { RefreshFileList(); });
  for (QComboBox* combo : {CustomerCBox, OPNameCBox, IETypeCBox})
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { RefreshFileList(); });

  FileManagerDBGrid = new TMKGrid(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->MultiSelect = true;
  layout->addWidget(FileManagerDBGrid, 1);

  auto* bottom = new QHBoxLayout;
  CountPanel = new QLabel(this);
  CountPanel->setObjectName("CountPanel");
  bottom->addWidget(CountPanel);
  bottom->addStretch();
  OKSBtn =
      new QPushButton(callMode_ == 0 || callMode_ == 3 ? Caption("開啟舊檔 &O") : Caption("確  定"), this);
  OKSBtn->setObjectName("OKSBtn");
  ExitBBtn = new QPushButton(Caption(" 離  開 &X "), this);
  ExitBBtn->setObjectName("ExitBBtn");
  bottom->addWidget(OKSBtn);
  bottom->addWidget(ExitBBtn);
  layout->addLayout(bottom);
  connect(OKSBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(ExitBBtn, &QPushButton::clicked, this, &QDialog::reject);
}

FileMgrFilterInput TFileMgrQueryFrm::FilterInput() const {
  FileMgrFilterInput in;
  in.OnlyOKDate = OnlyOKDateCBox->isChecked();
  in.NotOKDate = NotOKDateCBox->isChecked();
  in.SendEDI = SendEDICBox->isChecked();
  in.UnsendEDI = UnsendEDICBox->isChecked();
  in.EDIRelease = EDIReleaseCBox->isChecked();
  in.EDIUnrelease = EDIUnreleaseCBox->isChecked();
  in.CreateDateFrom = Big5FromQt(CreateDateFromEdit->text());
  in.CreateDateTo = Big5FromQt(CreateDateToEdit->text());
  in.AppDateFrom = Big5FromQt(AppDateFromEdit->text());
  in.AppDateTo = Big5FromQt(AppDateToEdit->text());
  in.AppNoFrom = Big5FromQt(AppNoFromEdit->text());
  in.AppNoTo = Big5FromQt(AppNoToEdit->text());
  const int field = ExtraFilterCBox->currentIndex();
  if (field >= 0 && field < static_cast<int>(searchFields_.size()))
    in.ExtraFilterField = searchFields_[static_cast<std::size_t>(field)];
  in.ExtraFilterText = Big5FromQt(ExtraFilterEdit->text());
  in.CustomerIndex = CustomerCBox->currentIndex();
  in.CustomerText = Big5FromQt(CustomerCBox->currentText());
  in.OperatorIndex = OPNameCBox->currentIndex();
  in.OperatorText = Big5FromQt(OPNameCBox->currentText());
  in.IETypeIndex = IETypeCBox->currentIndex();
  in.HouseBill = Global.Settings.Text("DefaultMAWBNoHAWBNo") == "2";
  if (Global.Settings.On("NearDeclDays")) in.NearDeclDays = Global.Settings.Number("NearDeclDaysInt");
  return in;
}

bool TFileMgrQueryFrm::OpenListing(const FileMgrFilterInput& input, const std::string& sortField) {
  try {
    query_->Close();
    const FileMgrFilter filter = BuildFileMgrFilter(input, true);
    query_->SetRequestLive(Global.CanUpdate || Global.Supervisor);
    query_->SetSQL(filter.Sql() + OrderClause(sortField));
    for (const auto& [name, value] : filter.Params) query_->ParamByName(name).SetValue(value);
    query_->Open();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

void TFileMgrQueryFrm::RefreshFileList() {
  FileMgrFilterInput input = FilterInput();
  if (!OpenListing(input, Global.Settings.Text("GlobalSortFName"))) {
    // Once more with the panel reset; the builder keeps the operator
    // restriction of a user who may not see other operators' rows.
    Global.Settings.Texts["GlobalSortFName"] = "Customer";
    SendEDICBox->setChecked(false);
    UnsendEDICBox->setChecked(false);
    CustomerCBox->setCurrentIndex(0);
    OPNameCBox->setCurrentIndex(0);
    input = FilterInput();
    if (!OpenListing(input, "Customer")) {
      ShowMessageBox("FileMgr 資料庫無法開啟(FileQry) !\r\n"_b5 + query_->SQL(), mtWarning, mbOK);
      return;
    }
  }
  FileManagerDBGrid->SetDataSet(query_.get());
  ShowGridColumns();
  rowCount_ = CountFileMgrRows(input);
  CountPanel->setText(rowCount_ > 0
                          ? QtFromBig5(LocalizeWording("共 "_b5 + std::to_string(rowCount_) + " 筆"_b5))
                          : QString());
}

void TFileMgrQueryFrm::ShowGridColumns() {
  std::vector<TMKGridColumn> shown;
  for (const FileMgrGridColumn& c : columns_) {
    if (!query_->FindField(c.FieldName)) continue;  // the display fields are not columns of the query
    TMKGridColumn column;
    column.FieldName = c.FieldName;
    column.Title = c.Title;
    column.Width = c.Width;
    column.Visible = c.Visible;
    column.ReadOnly = true;
    column.Alignment = c.Alignment == 'R'   ? Qt::AlignRight
                       : c.Alignment == 'C' ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
    shown.push_back(column);
  }
  FileManagerDBGrid->SetColumns(std::move(shown));
}

void TFileMgrQueryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!query_->Active()) RefreshFileList();
}

void TFileMgrQueryFrm::OKSBtnClick() {
  if (!query_->Active() || query_->IsEmpty()) return;
  if (callMode_ == 0 || callMode_ == 3) {
    if (!OpenFileMgrDataFile(*query_)) return;
    Result.Ok = true;
    accept();
    return;
  }
  std::vector<std::string> marks = FileManagerDBGrid->SelectedRows();
  if (marks.empty()) marks.push_back(query_->GetBookmark());
  PickedFiles.clear();
  for (const std::string& mark : marks) {
    if (!query_->BookmarkValid(mark)) continue;
    query_->GotoBookmark(mark);
    PickedFiles.push_back(query_->FieldByName("FilePath").AsString() +
                          query_->FieldByName("FileName").AsString() + ".DBD");
  }
  Result.Ok = true;
  accept();
}

void TFileMgrQueryFrm::done(int result) {
  SaveGridColumns(columns_, userLayoutPath_, "FileMgr0.FLE");
  Global.FileMgrFilterOperator = Trim(std::string(Big5SafeHead(Big5FromQt(OPNameCBox->currentText()), 8)));
  QDialog::done(result);
}

FileManagerResult ShowFileManagerWindow(int /*databaseMode*/, int callMode) {
  const bool queryFile = Global.QueryFileInUse;
  if (callMode == 1 || callMode == 2) Global.QueryFileInUse = false;
  TFileMgrQueryFrm form(callMode);
  form.exec();
  Global.QueryFileInUse = queryFile;
  return form.Result;
}

void InstallFileManagerForms() {
  InstallHook(&WorkFileHooks::ShowFileManager,
              [](int databaseMode) { return ShowFileManagerWindow(databaseMode); });
  InstallHook(&WorkFileHooks::SetFileManagerIEType,
              [](const std::string& ieType) { Global.Settings.Texts["FileManagerIEType"] = ieType; });
}

}  // namespace vyr
