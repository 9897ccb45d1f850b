#include "filemgr/ui/FileManagerBodyFrm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

TFileManagerBodyFrm::TFileManagerBodyFrm(QWidget* owner)
    : QDialog(owner), list_(std::make_unique<Query>(MainDatabaseName())) {
  setObjectName("TFileManagerBodyFrm");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  OnlyOKDateCBox = new QCheckBox(Caption("已結"), this);
  OnlyOKDateCBox->setObjectName("OnlyOKDateCBox");
  NotOKDateCBox = new QCheckBox(Caption("未結"), this);
  NotOKDateCBox->setObjectName("NotOKDateCBox");
  const auto edit = [this](const char* name, int length) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    line->setMaxLength(length);
    connect(line, &QLineEdit::editingFinished, this, [this] { OpenFileMgrQuery(); });
    return line;
  };
  AppDateFromEdit = edit("AppDateFromEdit", 10);
  AppDateToEdit = edit("AppDateToEdit", 10);
  FileFromEdit = edit("FileFromEdit", 30);
  FileToEdit = edit("FileToEdit", 30);
  top->addWidget(OnlyOKDateCBox);
  top->addWidget(NotOKDateCBox);
  top->addWidget(new QLabel(Caption("報關日期"), this));
  top->addWidget(AppDateFromEdit);
  top->addWidget(AppDateToEdit);
  top->addWidget(new QLabel(Caption("檔案名稱"), this));
  top->addWidget(FileFromEdit);
  top->addWidget(FileToEdit);
  layout->addLayout(top);
  for (QCheckBox* box : {OnlyOKDateCBox, NotOKDateCBox})
    connect(box, &QCheckBox::toggled, this, [this] { OpenFileMgrQuery(); });
  ExtraPanel = new QVBoxLayout;
  layout->addLayout(ExtraPanel);
  FileManagerDBGrid = new TMKGrid(this);
  FileManagerDBGrid->setObjectName("FileManagerDBGrid");
  FileManagerDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  std::vector<TMKGridColumn> columns;
  for (const char* field : {"FileName", "Customer", "AppNo", "AppDate", "OKDate", "OPName", "FilePath"}) {
    TMKGridColumn column;
    column.FieldName = field;
    column.Title = field;
    column.ReadOnly = true;
    columns.push_back(column);
  }
  FileManagerDBGrid->SetColumns(columns);
  layout->addWidget(FileManagerDBGrid, 1);
  auto* bottom = new QHBoxLayout;
  CountPanel = new QLabel(this);
  CountPanel->setObjectName("CountPanel");
  SelectAllBtn = CaptionButton(this, "SelectAllBtn", "全選", false);
  OKSBtn = CaptionButton(this, "OKSBtn", "確 定(&O)", false);
  CancelSBtn = CaptionButton(this, "CancelSBtn", "離 開(&X)", false);
  bottom->addWidget(CountPanel, 1);
  bottom->addWidget(SelectAllBtn);
  bottom->addWidget(OKSBtn);
  bottom->addWidget(CancelSBtn);
  layout->addLayout(bottom);
  connect(SelectAllBtn, &QPushButton::clicked, this, [this] { FileManagerDBGrid->SelectAllRows(); });
  connect(OKSBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(CancelSBtn, &QPushButton::clicked, this, [this] { reject(); });
  resize(900, 560);
}

TFileManagerBodyFrm::~TFileManagerBodyFrm() { FileManagerDBGrid->SetDataSet(nullptr); }

void TFileManagerBodyFrm::CopyExtraFilterFrom(const TFileMgrQueryFrm& form) {
  input_ = form.FilterInput();
  OnlyOKDateCBox->setChecked(input_.OnlyOKDate);
  NotOKDateCBox->setChecked(input_.NotOKDate);
  AppDateFromEdit->setText(QtFromBig5(input_.AppDateFrom));
  AppDateToEdit->setText(QtFromBig5(input_.AppDateTo));
  FileFromEdit->setText(QtFromBig5(input_.FileFrom));
  FileToEdit->setText(QtFromBig5(input_.FileTo));
}

FileMgrFilterInput TFileManagerBodyFrm::FilterInput() const {
  FileMgrFilterInput input = input_;
  input.OnlyOKDate = OnlyOKDateCBox->isChecked();
  input.NotOKDate = NotOKDateCBox->isChecked();
  input.AppDateFrom = Big5FromQt(AppDateFromEdit->text().trimmed());
  input.AppDateTo = Big5FromQt(AppDateToEdit->text().trimmed());
  input.FileFrom = Big5FromQt(FileFromEdit->text().trimmed());
  input.FileTo = Big5FromQt(FileToEdit->text().trimmed());
  return input;
}

void TFileManagerBodyFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  OpenFileMgrQuery();
}

void TFileManagerBodyFrm::ShowRowCount(int count, bool store) {
  CountPanel->setText(Caption("共 ") + QString::number(count) + Caption(" 筆"));
  if (store) rowCount_ = count;
}

void TFileManagerBodyFrm::OpenFileMgrQuery() {
  if (!shown_) return;
  const FileMgrFilterInput input = FilterInput();
  FileManagerDBGrid->SetDataSet(nullptr);
  try {
    list_->Close();
    const FileMgrFilter filter = BuildFileMgrFilter(input, true);
    list_->SetSQL(filter.Sql() + "\r\nOrder By `FileName`, `FilePath`");
    for (const auto& [name, value] : filter.Params) list_->ParamByName(name).SetValue(value);
    list_->Open();
  } catch (const DbError& error) {
    ShowMessageBox("開啟 FileMgr 時發生錯誤(MgrBody-3) !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return;
  }
  FileManagerDBGrid->SetDataSet(list_.get());
  ShowRowCount(CountFileMgrRows(input), true);
  FileManagerQueryAfterOpen();
}

std::vector<FileMgrRowKey> TFileManagerBodyFrm::SelectedKeys() {
  std::vector<FileMgrRowKey> keys;
  if (!list_->Active()) return keys;
  const std::string back = list_->IsEmpty() ? std::string() : list_->GetBookmark();
  for (const std::string& mark : FileManagerDBGrid->SelectedRows()) {
    if (!list_->BookmarkValid(mark)) continue;
    list_->GotoBookmark(mark);
    FileMgrRowKey key;
    if (CurrentFileMgrRowKey(*list_, key)) keys.push_back(key);
  }
  if (!back.empty()) list_->GotoBookmark(back);
  return keys;
}

std::vector<FileMgrRowKey> TFileManagerBodyFrm::ListedKeys() {
  std::vector<FileMgrRowKey> keys;
  if (!list_->Active()) return keys;
  for (list_->First(); !list_->Eof(); list_->Next()) {
    FileMgrRowKey key;
    if (CurrentFileMgrRowKey(*list_, key)) keys.push_back(key);
  }
  list_->First();
  return keys;
}

void TFileManagerBodyFrm::SelectOpenDataFile() {
  FileManagerDBGrid->ClearSelectedRows();
  if (!list_->Active() || Global.OpenDataName.empty()) return;
  const std::string name = RemoveDBDExt(Global.OpenDataName);
  if (list_->Locate("FilePath;FileName", {Variant(Global.OpenDataFolder), Variant(name)}))
    FileManagerDBGrid->SelectCurrentRow();
}

}  // namespace vyr
