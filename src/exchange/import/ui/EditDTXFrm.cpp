/*
 * Shows the catalogue of import conversions in a read-only grid, with one row at a time open in
 * the fields below it. FillRows loads the stored rows into rows_ and the grid, and ShowCurrentRow
 * copies the current one to shown_ and the fields. editOPName_ and editShortName_ keep the key the
 * row is stored under, and an empty editShortName_ marks a row not stored yet. FieldsChanged
 * compares the fields with shown_, PostBtnClick writes them and reloads through FillRows. The
 * remaining handlers pick, create, copy or edit the table files the rows point to; a path they put
 * in a field reaches the catalogue only when the row is posted.
 */
#include "exchange/import/ui/EditDTXFrm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "exchange/import/dispatch/TransferCatalogue.h"
#include "exchange/import/ui/ChangeDirNameFrm.h"
#include "exchange/import/ui/DTXTreeForm.h"
#include "exchange/import/ui/ImportControls.h"
#include "exchange/import/ui/PreviewXMLFrm.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/settings/DefaultFolders.h"

namespace vyr {

using namespace literals;

namespace {

// A conversion table's name typed without an extension gets ".DTX".
std::string WithDtxExtension(const std::string& path) {
  // Only the name part is searched, so a dot in a folder does not count: "D:/T.1/ORDER" becomes
  // "D:/T.1/ORDER.DTX", while "ORDER.TXT" stays as typed.
  return NameOfPath(path).find('.') == std::string::npos ? path + ".DTX" : path;
}

QLineEdit* CatalogueEdit(QWidget* parent, const char* name) {
  return NamedImportControl(new QLineEdit(parent), name);
}

// Where the user's conversion tables go: beside the data files worked on, else
// in the user's own files folder (the program folder is read only).
std::string UserTableFolder() {
  return Global.CurrentDataFolder.empty() ? UserFilesFolder() : Global.CurrentDataFolder;
}

// A new conversion table: its head lines, the rest for the user to write.
std::string NewConversionTableText() {
  // The suffix after the last piece applies to the whole joined literal, so the text is one Big5
  // string. Its lines end in CR LF, and it starts out as type N with an empty item block.
  return "* 匯入資料轉換表：以 * 開頭的行是說明，匯入時略過。\r\n"
         "* ::TYPE:: 之後是來源檔的種類：N 文字檔，C 或 CL 試算表及 CSV 檔，X XML 檔，PDF。\r\n"
         "::TYPE::N\r\n"
         "* ::ITEM:: 與 ::END:: 之間每行一個表身欄位：<欄位號碼> 說明,起始欄,長度 (例如 <2> "
         "貨物名稱,4,25)。\r\n"
         "::ITEM::\r\n"
         "::END::\r\n"_b5;
}

QToolButton* EllipsisButton(QWidget* parent, const char* name) {
  auto* button = NamedImportControl(new QToolButton(parent), name);
  button->setText(QStringLiteral("..."));
  return button;
}

}  // namespace

// Builds the widgets first, then connects them, and fills the grid last, because FillRows ends in
// ShowCurrentRow, which writes to the fields and shows or hides the XML buttons.
TEditDTXFrm::TEditDTXFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditDTXFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("設定匯入資料轉換表"_b5)));
  auto* layout = new QVBoxLayout(this);
  hint_ = NamedImportControl(new QLabel(this), "HintLabel");
  hint_->setWordWrap(true);
  layout->addWidget(hint_);
  // The five columns stand in the same order as the cells array in FillRows; change both together.
  grid_ = NamedImportControl(new QTableWidget(0, 5, this), "TransferDBGrid");
  grid_->setHorizontalHeaderLabels({QString::fromUtf8("經辨人員"), QString::fromUtf8("簡  稱"),
                                    QString::fromUtf8("轉 換 表 資 料 夾 及 檔 案 名 稱"),
                                    QString::fromUtf8("資料副檔名"), QString::fromUtf8("資 料 檔 資 料 夾")});
  // Rows are changed through the fields below only, so FieldsRow sees every edit.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The last column takes the width left over, which is why the loop below sizes columns 0 to 3
  // only.
  grid_->horizontalHeader()->setStretchLastSection(true);
  // The heads show whole ("經辨人員" was cut), and so do the names under them.
  for (int column = 0; column < 4; ++column)
    grid_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  layout->addWidget(grid_, 1);

  auto* fields = new QFormLayout;
  opName_ = NamedImportControl(new QComboBox(this), "OPNameCBox");
  for (const std::string& name : TransferOperatorChoices()) opName_->addItem(QtFromBig5(name));
  shortName_ = CatalogueEdit(this, "CNameEdit");
  shortName_->setMaxLength(20);
  filePath_ = CatalogueEdit(this, "FilePathEdit");
  extName_ = CatalogueEdit(this, "ExtNameEdit");
  dataPath_ = CatalogueEdit(this, "DataPathEdit");
  // The row layout is made without a parent; the form layout takes it over in addRow.
  auto withButton = [this](QLineEdit* edit, QToolButton* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
  };
  auto* fileButton = EllipsisButton(this, "FilePathSBtn");
  auto* dataButton = EllipsisButton(this, "DataPathSBtn");
  fields->addRow(QString::fromUtf8("經辦人員"), opName_);
  fields->addRow(QString::fromUtf8("簡稱"), shortName_);
  fields->addRow(QString::fromUtf8("轉換表檔"), withButton(filePath_, fileButton));
  fields->addRow(QString::fromUtf8("資料副檔名"), extName_);
  fields->addRow(QString::fromUtf8("資料檔資料夾"), withButton(dataPath_, dataButton));
  layout->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  // Each call adds its button to the row at once, so the order of the calls, with the navigator
  // and the stretch between them, is the order on screen.
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = NamedImportControl(new QPushButton(QString::fromUtf8(caption), this), name);
    buttons->addWidget(b);
    return b;
  };
  // The table's navigator: moving to another row writes the row being typed
  // first, as leaving a row of the grid does; Cancel shows the row as stored.
  auto* navigator = NamedImportControl(new QWidget(this), "DBNavigator");
  auto* navigatorRow = new QHBoxLayout(navigator);
  navigatorRow->setContentsMargins(0, 0, 0, 0);
  auto navigatorButton = [this, navigator, navigatorRow](const char* move, const char* name) {
    auto* b = NamedImportControl(new QPushButton(navigator), name);
    LabelNavigatorButton(b, move);
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press one of
    // the navigator's buttons.
    b->setAutoDefault(false);
    navigatorRow->addWidget(b);
    return b;
  };
  // The test for an empty list must come before the clamp, whose upper bound would be -1, below
  // the lower one. A target outside the list ends at its edge: from the first row, Prior asks for
  // -1 and gets 0. A save that fails leaves the current row where it is.
  auto moveTo = [this](int row) {
    if (rows_.empty() || !PostPendingEdit()) return;
    grid_->setCurrentCell(std::clamp(row, 0, static_cast<int>(rows_.size()) - 1), 1);
  };
  connect(navigatorButton("First", "NavFirst"), &QPushButton::clicked, this, [moveTo] { moveTo(0); });
  connect(navigatorButton("Prior", "NavPrior"), &QPushButton::clicked, this,
          [this, moveTo] { moveTo(grid_->currentRow() - 1); });
  connect(navigatorButton("Next", "NavNext"), &QPushButton::clicked, this,
          [this, moveTo] { moveTo(grid_->currentRow() + 1); });
  connect(navigatorButton("Last", "NavLast"), &QPushButton::clicked, this,
          [this, moveTo] { moveTo(static_cast<int>(rows_.size()) - 1); });
  auto* insert = navigatorButton("Insert", "InsertBtn");
  auto* remove = navigatorButton("Delete", "DeleteBtn");
  auto* post = navigatorButton("Post", "PostBtn");
  connect(navigatorButton("Cancel", "NavCancel"), &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  buttons->addWidget(navigator);
  auto* editSys = button("編輯轉換表", "EditSysBtn");
  buttons->addStretch();
  auto* ok = button("確 定 (&O)", "OKBtn");
  auto* exit = button("離 開 (&X)", "ExitBtn");
  auto* tools = new QHBoxLayout;
  auto tool = [this, tools](const char* caption, const char* name) {
    auto* b = NamedImportControl(new QPushButton(QString::fromUtf8(caption), this), name);
    tools->addWidget(b);
    return b;
  };
  auto* editXml = tool("編輯 XML 轉換表", "EditXMLSBtn");
  auto* previewXml = tool("預覽 XML 檔", "PreviewXMLSBtn");
  auto* changeDtxDir = tool("更改轉換表資料夾名稱", "ChangeDTXDirSBtn");
  auto* changeDataDir = tool("更改資料檔資料夾", "ChangeDataDirSBtn");
  auto* newFile = tool("新增 DTX 檔", "NewFileBitBtn");
  auto* copyFile = tool("複製 DTX 檔", "CopyFileBitBtn");
  // ShowXmlButtons uses these two members, so they are set before extName_ is connected and before
  // the first FillRows.
  editXml_ = editXml;
  previewXml_ = previewXml;
  tools->addStretch();
  layout->addLayout(tools);
  layout->addLayout(buttons);

  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowCurrentRow(); });
  connect(insert, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
  connect(post, &QPushButton::clicked, this, [this] { PostBtnClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(editSys, &QPushButton::clicked, this, [this] {
    // The editor works on a local copy of the path that is not read back, so the field keeps its
    // text.
    std::string file = Trim(Big5FromQt(filePath_->text()));
    EditTextFileDialog(file, true, "", 0, false);
  });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  // Exit closes without posting the fields, and the Chosen names stay unset.
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(fileButton, &QToolButton::clicked, this, [this] { FilePathSBtnClick(); });
  connect(editXml, &QPushButton::clicked, this, [this] { EditXMLSBtnClick(); });
  connect(previewXml, &QPushButton::clicked, this, [this] { PreviewXMLSBtnClick(); });
  connect(changeDtxDir, &QPushButton::clicked, this, [this] { ChangeDTXDirSBtnClick(); });
  connect(changeDataDir, &QPushButton::clicked, this, [this] { ChangeDataDirSBtnClick(); });
  connect(newFile, &QPushButton::clicked, this, [this] { NewFileBitBtnClick(); });
  connect(copyFile, &QPushButton::clicked, this, [this] { CopyFileBitBtnClick(); });
  // textChanged comes for typed text and for setText or clear alike, so the buttons follow the
  // extension when another handler changes it too.
  connect(extName_, &QLineEdit::textChanged, this, [this] { ShowXmlButtons(); });
  // The file name's own menu copies another conversion table as well.
  auto* copyMenu = NamedImportControl(new QMenu(filePath_), "CopyPopupMenu");
  copyMenu->addAction(QString::fromUtf8("由其它 DTX 檔案複製"), this, [this] { CopyFileBitBtnClick(); })
      ->setObjectName("CopyFileName");
  // The custom policy replaces the line edit's standard menu with copyMenu. The requested position
  // is relative to the field, hence mapToGlobal before the popup.
  filePath_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(filePath_, &QLineEdit::customContextMenuRequested, this,
          [this, copyMenu](const QPoint& at) { copyMenu->popup(filePath_->mapToGlobal(at)); });
  connect(dataButton, &QToolButton::clicked, this, [this] { DataPathSBtnClick(); });
  PrepareForm(this);
  // With empty keys no particular row is asked for, and the first one becomes current.
  FillRows({}, {});
}

// Reloads the catalogue and makes the row with this owner and short name current. When none
// matches, as after a deletion, current stays 0 and the first row is shown.
void TEditDTXFrm::FillRows(const std::string& opName, const std::string& shortName) {
  rows_ = LoadTransferEntries();
  // Rebuilding the grid would fire currentCellChanged and run ShowCurrentRow halfway through. The
  // block lasts to the end of the method and silences setCurrentCell too, so ShowCurrentRow is
  // called by hand at the end.
  const QSignalBlocker block(grid_);
  grid_->setRowCount(static_cast<int>(rows_.size()));
  int current = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TransferEntry& row = rows_[i];
    const std::string cells[] = {row.OPName, row.ShortName, row.FilePath, row.ExtName, row.DataPath};
    // setItem takes ownership of the new item and deletes the one it replaces.
    for (int c = 0; c < 5; ++c)
      grid_->setItem(static_cast<int>(i), c, new QTableWidgetItem(QtFromBig5(cells[c])));
    if (row.OPName == opName && row.ShortName == shortName) current = static_cast<int>(i);
  }
  if (!rows_.empty()) grid_->setCurrentCell(current, 1);
  hint_->setText(QtFromBig5(
      rows_.empty()
          ? LocalizeWording("目錄中還沒有轉換表：按 [新增]，填入簡稱，選擇轉換表檔 (*.DTX) 及資料檔的"
                            "副檔名與資料夾，再按 [存檔]。"_b5)
          : std::string()));
  hint_->setVisible(rows_.empty());
  ShowCurrentRow();
}

// Makes the grid's current row the one being edited, overwriting whatever the fields held.
void TEditDTXFrm::ShowCurrentRow() {
  const int row = grid_->currentRow();
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    shown_ = rows_[static_cast<std::size_t>(row)];
  } else {
    // With no current row everything is emptied, the stored key included, so what is typed next
    // counts as a new row.
    shown_ = {};
  }
  // The key is taken before shown_.OPName is replaced below, so saving and deleting still name the
  // row as it is stored.
  editOPName_ = shown_.OPName;
  editShortName_ = shown_.ShortName;
  int index = opName_->findText(QtFromBig5(shown_.OPName));
  // An owner missing from the choices is added to the list; otherwise the box would fall back to
  // its first choice and show the row under another name.
  if (index < 0 && !shown_.OPName.empty()) {
    opName_->addItem(QtFromBig5(shown_.OPName));
    index = opName_->count() - 1;
  }
  opName_->setCurrentIndex(std::max(index, 0));
  // Reads back what the box really shows. A row with an empty owner displays the first choice, and
  // without this line FieldsChanged would report an edit nobody made.
  shown_.OPName = Big5FromQt(opName_->currentText());
  shortName_->setText(QtFromBig5(shown_.ShortName));
  filePath_->setText(QtFromBig5(shown_.FilePath));
  extName_->setText(QtFromBig5(shown_.ExtName));
  dataPath_->setText(QtFromBig5(shown_.DataPath));
  // Needed although extName_ has its own signal: setText with the same text emits nothing, for
  // instance when the first row shown has no extension.
  ShowXmlButtons();
}

// The values are matched to TransferEntry by position, so their order must follow its fields.
TransferEntry TEditDTXFrm::FieldsRow() const {
  return {Trim(Big5FromQt(opName_->currentText())), Trim(Big5FromQt(shortName_->text())),
          Trim(Big5FromQt(filePath_->text())), Trim(Big5FromQt(extName_->text())),
          Trim(Big5FromQt(dataPath_->text()))};
}

// The fields are compared after trimming, so a blank typed behind a name is not an edit.
bool TEditDTXFrm::FieldsChanged() const {
  const TransferEntry row = FieldsRow();
  return row.OPName != shown_.OPName || row.ShortName != shown_.ShortName ||
         row.FilePath != shown_.FilePath || row.ExtName != shown_.ExtName || row.DataPath != shown_.DataPath;
}

// Prepares the fields for a new row; nothing is stored until it is posted. Yes makes 全部 the owner,
// any other answer the current operator.
void TEditDTXFrm::InsertBtnClick() {
  const bool forAll = ShowMessageBox(LocalizeWording("這項設定要給全部人員使用嗎 ?"_b5), mtConfirmation,
                                     mbYes | mbNo) == mrYes;
  const QSignalBlocker block(grid_);
  // Leaves the grid without a current row. CancelBtnClick recognises a new row by this, and a
  // click on the row shown before counts as a change again and brings it back.
  grid_->setCurrentCell(-1, -1);
  shown_ = {};
  editOPName_.clear();
  editShortName_.clear();
  const std::string owner = forAll ? LocalizeWording("全部"_b5) : Global.OPName;
  int index = opName_->findText(QtFromBig5(owner));
  if (index < 0) {
    opName_->addItem(QtFromBig5(owner));
    index = opName_->count() - 1;
  }
  opName_->setCurrentIndex(index);
  // Clearing extName_ also hides the XML buttons through its signal, as the block covers the grid
  // alone.
  for (QLineEdit* edit : {shortName_, filePath_, extName_, dataPath_}) edit->clear();
  shortName_->setFocus();
}

// Hands over the new values together with the old key, so that a row whose owner or short name was
// changed can still be identified. On failure the fields stay as typed and false stops the caller;
// on success FillRows selects the row under its new key, which becomes the stored key.
bool TEditDTXFrm::PostBtnClick() {
  const TransferEntry row = FieldsRow();
  std::string error;
  if (!SaveTransferRow(row, editOPName_, editShortName_, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  FillRows(row.OPName, row.ShortName);
  return true;
}

void TEditDTXFrm::CancelBtnClick() {
  // A new row is being dropped: going from no row to row 0 fires currentCellChanged, which fills
  // the fields, so ShowCurrentRow need not be called here.
  if (editShortName_.empty() && grid_->currentRow() < 0 && !rows_.empty()) {
    grid_->setCurrentCell(0, 1);
    return;
  }
  ShowCurrentRow();
}

void TEditDTXFrm::DeleteBtnClick() {
  // A new row has nothing stored to delete.
  if (editShortName_.empty()) return;
  if (ShowMessageBox(LocalizeWording("確定要刪除這筆資料嗎 ?"_b5), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Deletes by the stored key, not by what the fields now say, so a half-typed rename does not
  // matter.
  DeleteTransferRow(editOPName_, editShortName_);
  FillRows({}, {});
}

// A row being typed is written first, as leaving the grid would post it.
void TEditDTXFrm::OKBtnClick() {
  // A new row counts as pending once it has a short name, a stored one when any field differs. If
  // the save fails the dialog stays open.
  if ((editShortName_.empty() ? !Trim(Big5FromQt(shortName_->text())).empty() : FieldsChanged()) &&
      !PostBtnClick())
    return;
  // After a save these already hold the new key, because PostBtnClick reloaded the row.
  ChosenOPName = editOPName_;
  ChosenShortName = editShortName_;
  // Without a short name to return, the first row is chosen; with an empty catalogue both names
  // stay empty.
  if (ChosenShortName.empty() && !rows_.empty()) {
    ChosenOPName = rows_.front().OPName;
    ChosenShortName = rows_.front().ShortName;
  }
  accept();
}

void TEditDTXFrm::FilePathSBtnClick() {
  const std::string current = Trim(Big5FromQt(filePath_->text()));
  OpenDialogRequest request;
  request.Title = LocalizeWording("選擇資料轉換表檔案名稱"_b5);
  request.Filter = "轉換表 [*.DTX]|*.DTX|所有檔案 [*.*]|*.*"_b5;
  request.InitialFolder = current.empty() ? UserTableFolder() : FolderOfPath(current);
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (!answer.Path.empty()) filePath_->setText(QtFromBig5(answer.Path));
}

// Picks a folder by way of a save dialog: the suggested file name is only an instruction to the
// user, and of the answer just the folder part is kept.
void TEditDTXFrm::DataPathSBtnClick() {
  const std::string current = Trim(Big5FromQt(dataPath_->text()));
  const std::string ext = Trim(Big5FromQt(extName_->text()));
  SaveDialogRequest request;
  request.Title = LocalizeWording("選擇要匯入的資料檔預設資料夾"_b5);
  request.FileName = LocalizeWording("選擇資料夾後直接按存檔"_b5);
  request.InitialFolder = current.empty() ? UserFilesFolder() : current;
  // The data files of the row, then every file.
  const std::string pattern = Big5UpperCase(TransferExtensionPattern(ext));
  const std::size_t dot = pattern.find('.');
  // What follows the first dot: "*.TXT" gives "TXT", a pattern without a dot gives an empty
  // string.
  const std::string bareExtension = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
  request.Filter = LocalizeWording(
      (pattern.empty()
           ? std::string()
           : MakeFileFilterEntry(Trim(Big5FromQt(shortName_->text())), pattern, bareExtension) + "|") +
      "所有檔案 [*.*]|*.*"_b5);
  // No file is written under the chosen name, so a question about overwriting would mislead.
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) dataPath_->setText(QtFromBig5(FolderOfPath(chosen)));
}

// Looks for XML anywhere in the extension field and in either case, so "xml" and "*.XML" both show
// the buttons.
void TEditDTXFrm::ShowXmlButtons() {
  const bool xml = Big5UpperCase(Big5FromQt(extName_->text())).find("XML") != std::string::npos;
  editXml_->setVisible(xml);
  previewXml_->setVisible(xml);
}

// True when the caller may go on: a stored row is unchanged, or its changes were saved. The tests
// run left to right, so PostBtnClick is reached only for a stored row with changes.
bool TEditDTXFrm::PostPendingEdit() { return editShortName_.empty() || !FieldsChanged() || PostBtnClick(); }

void TEditDTXFrm::EditXMLSBtnClick() {
  const std::string file = Trim(Big5FromQt(filePath_->text()));
  if (file.empty()) {
    ShowMessageBox("沒有設定檔案名稱 !"_b5, mtWarning, mbOK);
    return;
  }
  if (!LocalFileExists(file)) {
    ShowMessageBox("檔案 ["_b5 + file + "] 不存在 !"_b5, mtWarning, mbOK);
    return;
  }
  // Works on the file itself, whether or not the row has been posted. The result is not needed,
  // since the path field and the row stay as they are.
  EditDTXTree(file, this);
}

void TEditDTXFrm::PreviewXMLSBtnClick() {
  TPreviewXMLFrm preview(Trim(Big5FromQt(dataPath_->text())), this);
  preview.exec();
}

void TEditDTXFrm::ChangeFolder(const char* field, const std::string& note, const std::string& oldFolder) {
  // The rename rewrites every row of the catalogue, other clerks' and other
  // VAN ids' among them, so it needs the right to change others' data.
  if (!Global.CanAgent && !Global.Supervisor) {
    ShowMessageBox("沒有修改他人資料的權限，不能更改所有轉換設定的資料夾名稱 !"_b5, mtWarning, mbOK);
    return;
  }
  // Posted before the rename, because FillRows afterwards reloads the fields from the catalogue
  // and would lose the edit. If the save fails, nothing is renamed.
  if (!PostPendingEdit()) return;
  // Remembers the key so that the same row is current again after the reload.
  const TransferEntry current = FieldsRow();
  TChangeDirNameFrm rename("Transfer", field, note, oldFolder, {}, this);
  if (rename.exec() == QDialog::Accepted) FillRows(current.OPName, current.ShortName);
}

void TEditDTXFrm::ChangeDTXDirSBtnClick() {
  // FilePath holds a file name, so its folder is cut out first; DataPath is a folder already and
  // is passed whole.
  ChangeFolder("FilePath", "轉換表資料夾名稱"_b5, FolderOfPath(Trim(Big5FromQt(filePath_->text()))));
}

void TEditDTXFrm::ChangeDataDirSBtnClick() {
  ChangeFolder("DataPath", "資料檔資料夾名稱"_b5, Trim(Big5FromQt(dataPath_->text())));
}

void TEditDTXFrm::CopyFileBitBtnClick() {
  // The sample tables lie in DOC above the shared system folder (the host
  // folder), else in DOC beside the program's folder.
  const std::string program = Global.ProgramPath;
  // Trailing separators are removed first, or FolderOfPath would return the same folder instead of
  // the one above: "C:/APP/BIN/" is cut to "C:/APP/BIN", whose folder "C:/APP/" gives
  // "C:/APP/DOC/".
  auto docAbove = [](std::string folder) {
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    folder = FolderOfPath(folder);
    return folder.empty() ? std::string() : folder + "DOC/";
  };
  const std::string hostDoc =
      Trim(Global.VYRHostPath).empty() ? std::string() : AddPathBackslash(Trim(Global.VYRHostPath)) + "DOC/";
  const std::string doc = docAbove(program);
  // Takes the first of the two DOC folders that exists, and the program folder when neither does.
  const std::string start = !hostDoc.empty() && FolderExists(hostDoc) ? hostDoc
                            : !doc.empty() && FolderExists(doc)       ? doc
                                                                      : program;
  OpenDialogRequest source;
  source.Title = "選擇來源的轉換表檔"_b5;
  source.Filter = "轉換表 [*.DTX]|*.DTX|所有檔案 [*.*]|*.*"_b5;
  source.InitialFolder = start;
  const std::string from = ShowOpenDialog(source).Path;
  if (from.empty()) return;
  SaveDialogRequest target;
  target.Title = LocalizeWording("輸入目的轉換表檔"_b5);
  target.Filter = source.Filter;
  target.InitialFolder = UserTableFolder();
  std::string to = ShowSaveDialog(target);
  if (to.empty()) return;
  to = WithDtxExtension(to);
  std::string bytes;
  // The source is wholly in memory before the target is written, so choosing the same file for
  // both rewrites it with its own bytes.
  if (!ReadWholeFile(from, bytes) || !WriteFileAtomically(to, bytes).Ok) return;
  filePath_->setText(QtFromBig5(to));
  std::string file = to;
  EditTextFileDialog(file, true, "", 0, false);
}

void TEditDTXFrm::NewFileBitBtnClick() {
  SaveDialogRequest target;
  target.Title = LocalizeWording("輸入新轉換表檔的名稱"_b5);
  target.Filter = "轉換表 [*.DTX]|*.DTX"_b5;
  target.InitialFolder = UserTableFolder();
  std::string to = ShowSaveDialog(target);
  if (to.empty()) return;
  to = WithDtxExtension(to);
  // On a failed write the path field keeps its old value, so the row never points to a table that
  // was not created.
  if (!WriteFileAtomically(to, NewConversionTableText()).Ok) {
    ShowMessageBox(LocalizeWording("無法寫入轉換表檔 ["_b5 + to + "] !"_b5), mtError, mbOK);
    return;
  }
  filePath_->setText(QtFromBig5(to));
  std::string file = to;
  EditTextFileDialog(file, true, "", 0, false);
}

void TEditDTXFrm::keyPressEvent(QKeyEvent* event) {
  // F1 ends here; other keys go on to QDialog, which keeps Esc and Enter working.
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1137);
    return;
  }
  QDialog::keyPressEvent(event);
}

void InstallConversionTableCatalogue() {
  // Registers a callback that builds a new form at each call, so the catalogue is read afresh. The
  // caller learns only whether it ended with OK; the Chosen names go away with the form.
  InstallConversionTableEditor([] {
    TEditDTXFrm form(nullptr);
    return form.exec() == QDialog::Accepted;
  });
}

}  // namespace vyr
