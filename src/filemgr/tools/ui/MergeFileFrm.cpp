#include "filemgr/tools/ui/MergeFileFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "filemgr/tools/DataToolImport.h"
#include "filemgr/tools/MergeFiles.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

std::string EditPath(const QLineEdit* edit) { return Big5FromQt(edit->text().trimmed()); }

QCheckBox* CheckBox(QWidget* owner, const char* name, const char* caption) {
  auto* box = new QCheckBox(Caption(caption), owner);
  box->setObjectName(name);
  box->setChecked(true);
  return box;
}

std::string PickDataFile(const std::string& folder) {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("資料檔名稱 [*.DBD]|*.DBD"_b5);
  request.DefaultExtension = ".DBD";
  request.InitialFolder = folder;
  request.FileMustExist = true;
  return ShowOpenDialog(request).Path;
}

}  // namespace

std::string ChooseMergeTarget(const std::string& current) {
  std::string name = RemoveDBDExt(NameOfPath(current));
  while (true) {
    SaveDialogRequest request;
    request.Title = LocalizeWording("合併多檔案至 ..."_b5);
    request.Filter = "VYR 資料檔 [*.DBD]|*.DBD"_b5;
    request.InitialFolder = Global.OpenDataFolder;
    request.FileName = name;
    const std::string path = ShowSaveDialog(request);
    if (path.empty()) return {};
    int status = 1;
    std::string result;
    CheckDataFilePathLimits(path, 1, status, result);
    if (status == 1) return result.empty() ? path : result;
    if (status == 2) return {};
    name = RemoveDBDExt(NameOfPath(path));
  }
}

TMergeFileFrm::TMergeFileFrm(QWidget* owner) : TFileManagerBodyFrm(owner) {
  setObjectName("TMergeFileFrm");
  HelpTopic = 1226;
  setWindowTitle(Caption("合併多檔的資料至一個新檔"));
  auto* grid = new QGridLayout;
  auto* entryTitle = new QLabel(Caption("表頭尾使用的檔案"), this);
  entryTitle->setObjectName("EntryTitleLabel");
  EntryFileCBox = new QComboBox(this);
  EntryFileCBox->setObjectName("EntryFileCBox");
  EntryFileCBox->setEditable(true);
  OpenDataFileSBtn = CaptionButton(this, "OpenDataFileSBtn", "...", false);
  OpenDataFileSBtn->setToolTip(Caption("選擇資料檔"));
  grid->addWidget(entryTitle, 0, 0);
  grid->addWidget(EntryFileCBox, 0, 1);
  grid->addWidget(OpenDataFileSBtn, 0, 2);
  NewFileEdit = new QLineEdit(this);
  NewFileEdit->setObjectName("NewFileEdit");
  NewFileSBtn = CaptionButton(this, "NewFileSBtn", "...", false);
  NewFileSBtn->setToolTip(Caption("選擇目的 DBD 資料檔"));
  grid->addWidget(new QLabel(Caption("新檔名稱"), this), 1, 0);
  grid->addWidget(NewFileEdit, 1, 1);
  grid->addWidget(NewFileSBtn, 1, 2);
  auto* boxes = new QHBoxLayout;
  mEntryCBox = CheckBox(this, "mEntryCBox", "合併表頭尾");
  mItemCBox = CheckBox(this, "mItemCBox", "合併發票、報單資料");
  mPackingCBox = CheckBox(this, "mPackingCBox", "合併裝箱單資料");
  mShipmarkCBox = CheckBox(this, "mShipmarkCBox", IsMainlandMode() ? "合併麥頭" : "合併嘜頭");
  for (QCheckBox* box : {mEntryCBox, mItemCBox, mPackingCBox, mShipmarkCBox}) boxes->addWidget(box);
  MergeDBDBtn = CaptionButton(this, "MergeDBDBtn", "按設定合併", false);
  boxes->addWidget(MergeDBDBtn);
  grid->addLayout(boxes, 2, 1);
  ExtraPanel->addLayout(grid);
  connect(mEntryCBox, &QCheckBox::toggled, this, [=, this](bool on) {
    entryTitle->setVisible(on);
    EntryFileCBox->setVisible(on);
    mShipmarkCBox->setVisible(on);
  });
  connect(EntryFileCBox, &QComboBox::activated, this, [this] { headerChosen_ = true; });
  connect(EntryFileCBox->lineEdit(), &QLineEdit::textEdited, this, [this] { headerChosen_ = true; });
  connect(OpenDataFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = PickDataFile(FolderOfPath(Big5FromQt(EntryFileCBox->currentText())));
    if (path.empty()) return;
    EntryFileCBox->setEditText(QtFromBig5(path));
    headerChosen_ = true;
  });
  connect(NewFileEdit, &QLineEdit::editingFinished, this, [this] { NewFileEditExit(); });
  connect(NewFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = ChooseMergeTarget(EditPath(NewFileEdit));
    if (!path.empty()) NewFileEdit->setText(QtFromBig5(path));
  });
  connect(MergeDBDBtn, &QPushButton::clicked, this, [this] { MergeDBDBtnClick(); });
}

void TMergeFileFrm::showEvent(QShowEvent* event) {
  TFileManagerBodyFrm::showEvent(event);
  if (prepared_) return;
  prepared_ = true;
  SelectOpenDataFile();
  if (Global.NewFileFormat.empty() && NewFileEdit->text().isEmpty())
    NewFileEdit->setText(QtFromBig5(Global.OpenDataFolder));
}

void TMergeFileFrm::FileManagerQueryAfterOpen() {
  const QString before = EntryFileCBox->currentText();
  EntryFileCBox->clear();
  Query& rows = Rows();
  for (rows.First(); !rows.Eof(); rows.Next())
    EntryFileCBox->addItem(QtFromBig5(AddPathBackslash(rows.FieldByName("FilePath").AsString()) +
                                      rows.FieldByName("FileName").AsString() + ".DBD"));
  rows.First();
  const int index = EntryFileCBox->findText(before);
  if (index >= 0)
    EntryFileCBox->setCurrentIndex(index);
  else if (headerChosen_)
    EntryFileCBox->setEditText(before);
  else if (EntryFileCBox->count() > 0)
    EntryFileCBox->setCurrentIndex(0);
}

void TMergeFileFrm::NewFileEditExit() {
  std::string name = EditPath(NewFileEdit);
  if (!NamesDataFile(name)) return;
  if (FolderOfPath(name).empty()) name = AddPathBackslash(Global.OpenDataFolder) + name;
  NewFileEdit->setText(QtFromBig5(FolderOfPath(name) + RemoveDBDExt(NameOfPath(name)) + ".DBD"));
}

void TMergeFileFrm::OKSBtnClick() {
  const std::vector<FileMgrRowKey> keys = SelectedKeys();
  std::string newFile = EditPath(NewFileEdit);
  if (!CheckMergeTarget(newFile, keys.size())) return;
  NewFileEdit->setText(QtFromBig5(newFile));
  MergeRequest request;
  request.HeaderFile = Big5FromQt(EntryFileCBox->currentText().trimmed());
  request.Entry = mEntryCBox->isChecked();
  request.Marks = mShipmarkCBox->isChecked();
  request.Items = mItemCBox->isChecked();
  request.Packing = mPackingCBox->isChecked();
  request.NewFile = newFile;
  for (const FileMgrRowKey& key : keys)
    request.Files.push_back(AddPathBackslash(key.Folder) + key.Name + ".DBD");
  // A header file from outside the list takes the values of the first
  // listed row.
  if (request.Entry && EntryFileCBox->findText(EntryFileCBox->currentText()) < 0) {
    const std::vector<FileMgrRowKey> listed = ListedKeys();
    if (!listed.empty()) request.CopyFrom = listed.front();
  }
  if (MergeDataFiles(request)) accept();
}

void TMergeFileFrm::MergeDBDBtnClick() {
  TMergeDBDFrm form(this);
  form.exec();
  OpenFileMgrQuery();
}

TMergeDBDFrm::TMergeDBDFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TMergeDBDFrm");
  setWindowTitle(Caption("按設定合併 DBD 資料檔"));
  auto* layout = new QHBoxLayout(this);
  MergeDBDDBGrid = new QListWidget(this);
  MergeDBDDBGrid->setObjectName("MergeDBDDBGrid");
  layout->addWidget(MergeDBDDBGrid);
  auto* fields = new QGridLayout;
  const auto edit = [this, fields](const char* name, const char* caption, int row) {
    auto* line = new QLineEdit(this);
    line->setObjectName(name);
    fields->addWidget(new QLabel(Caption(caption), this), row, 0);
    fields->addWidget(line, row, 1);
    return line;
  };
  const auto pick = [this, fields](const char* name, const char* hint, int row) {
    QPushButton* button = CaptionButton(this, name, "...", false);
    button->setToolTip(Caption(hint));
    fields->addWidget(button, row, 2);
    return button;
  };
  CodeEdit = edit("CodeEdit", "代碼", 0);
  CodeEdit->setMaxLength(8);
  DescriptionEdit = edit("DescriptionEdit", "功 能 描 述", 1);
  DescriptionEdit->setMaxLength(40);
  EntryDBDDBEdit = edit("EntryDBDDBEdit", "表頭尾使用的檔案", 2);
  EntryDBDSBtn = pick("EntryDBDSBtn", "選擇 DBD 資料檔", 2);
  ItemDBDDBMemo = new QPlainTextEdit(this);
  ItemDBDDBMemo->setObjectName("ItemDBDDBMemo");
  AddItemSBtn = CaptionButton(this, "AddItemSBtn", "+", false);
  AddItemSBtn->setToolTip(Caption("增加表身的 DBD 檔"));
  fields->addWidget(AddItemSBtn, 3, 0);
  fields->addWidget(ItemDBDDBMemo, 3, 1);
  auto* boxes = new QHBoxLayout;
  EntryCBox = CheckBox(this, "EntryCBox", "合併表頭");
  MarkCBox = CheckBox(this, "MarkCBox", "合併嘜頭");
  ItemCBox = CheckBox(this, "ItemCBox", "合併表身");
  PakgCBox = CheckBox(this, "PakgCBox", "合併裝箱單");
  for (QCheckBox* box : {EntryCBox, MarkCBox, ItemCBox, PakgCBox}) boxes->addWidget(box);
  fields->addLayout(boxes, 4, 1);
  NewFileEdit = edit("NewFileEdit", "新檔名稱", 5);
  NewFileSBtn = pick("NewFileSBtn", "選擇目的 DBD 資料檔", 5);
  auto* buttons = new QHBoxLayout;
  SaveBtn = CaptionButton(this, "SaveBtn", "存檔", false);
  DeleteBtn = CaptionButton(this, "DeleteBtn", "刪除", false);
  OkBtn = CaptionButton(this, "OkBtn", "合併檔案(&O)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離開(&X)", false);
  for (QPushButton* button : {SaveBtn, DeleteBtn, OkBtn, ExitBtn}) buttons->addWidget(button);
  fields->addLayout(buttons, 6, 1);
  layout->addLayout(fields, 1);
  connect(MergeDBDDBGrid, &QListWidget::currentRowChanged, this, [this](int row) { ShowSet(row); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveSet(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteSet(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(AddItemSBtn, &QPushButton::clicked, this, [this] { AddItemSBtnClick(); });
  connect(EntryDBDSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = PickDataFile(FolderOfPath(EditPath(EntryDBDDBEdit)));
    if (!path.empty()) EntryDBDDBEdit->setText(QtFromBig5(path));
  });
  connect(NewFileSBtn, &QPushButton::clicked, this, [this] {
    const std::string path = ChooseMergeTarget(EditPath(NewFileEdit));
    if (!path.empty()) NewFileEdit->setText(QtFromBig5(path));
  });
  Reload({});
}

void TMergeDBDFrm::Reload(const std::string& code) {
  MergeDBDDBGrid->clear();
  int current = 0;
  const std::vector<MergeSet> sets = LoadMergeSets();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    MergeDBDDBGrid->addItem(QtFromBig5(sets[i].Code + "  " + sets[i].Description));
    MergeDBDDBGrid->item(static_cast<int>(i))->setData(Qt::UserRole, QtFromBig5(sets[i].Code));
    if (sets[i].Code == code) current = static_cast<int>(i);
  }
  if (!sets.empty()) MergeDBDDBGrid->setCurrentRow(current);
}

void TMergeDBDFrm::ShowSet(int index) {
  const std::vector<MergeSet> sets = LoadMergeSets();
  if (index < 0 || index >= static_cast<int>(sets.size())) return;
  const MergeSet& set = sets[static_cast<std::size_t>(index)];
  CodeEdit->setText(QtFromBig5(set.Code));
  DescriptionEdit->setText(QtFromBig5(set.Description));
  EntryDBDDBEdit->setText(QtFromBig5(set.EntryDBD));
  std::string lines;
  for (const std::string& line : set.ItemDBD) lines += line + "\n";
  ItemDBDDBMemo->setPlainText(QtFromBig5(lines));
  EntryCBox->setChecked(set.Entry);
  MarkCBox->setChecked(set.Mark);
  ItemCBox->setChecked(set.Item);
  PakgCBox->setChecked(set.Pakg);
}

bool TMergeDBDFrm::SaveSet() {
  MergeSet set;
  set.Code = EditPath(CodeEdit);
  if (set.Code.empty()) return false;
  set.Description = EditPath(DescriptionEdit);
  set.EntryDBD = EditPath(EntryDBDDBEdit);
  for (const QString& line : ItemDBDDBMemo->toPlainText().split('\n'))
    if (!line.trimmed().isEmpty()) set.ItemDBD.push_back(Big5FromQt(line.trimmed()));
  set.Entry = EntryCBox->isChecked();
  set.Mark = MarkCBox->isChecked();
  set.Item = ItemCBox->isChecked();
  set.Pakg = PakgCBox->isChecked();
  if (!SaveMergeSet(set)) return false;
  Reload(set.Code);
  return true;
}

void TMergeDBDFrm::DeleteSet() {
  const std::string code = EditPath(CodeEdit);
  if (code.empty() || ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  DeleteMergeSet(code);
  Reload({});
}

void TMergeDBDFrm::AddItemSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("資料檔名稱 [*.DBD]|*.DBD"_b5);
  request.InitialFolder = FolderOfPath(EditPath(EntryDBDDBEdit));
  request.FileMustExist = true;
  request.MultiSelect = true;
  for (const std::string& path : ShowOpenDialog(request).Paths)
    ItemDBDDBMemo->appendPlainText(QtFromBig5(path));
}

void TMergeDBDFrm::OkBtnClick() {
  if (!EditPath(CodeEdit).empty()) SaveSet();
  MergeSet set;
  for (const MergeSet& saved : LoadMergeSets())
    if (saved.Code == EditPath(CodeEdit)) set = saved;
  std::string newFile = EditPath(NewFileEdit);
  if (!CheckMergeTarget(newFile, set.ItemDBD.size())) return;
  NewFileEdit->setText(QtFromBig5(newFile));
  MergeDataFiles(MergeRequestOfSet(set, newFile));
}

}  // namespace vyr
