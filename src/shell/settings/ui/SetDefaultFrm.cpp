/*
 * Shows the default folders and file names of a user in a dialog and hands them back for storing.
 * BuildControls creates every control once; the first showing opens the defaults file into file_
 * and fills the controls. From then on ShowValues and CollectValues carry a DefaultFolderValues
 * between the screen and the functions that read or store it. OK stores the collected values
 * through file_, while the other ways out discard it. Texts are converted between Qt strings and
 * Big5 at the edits.
 */
#include "shell/settings/ui/SetDefaultFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/FieldChecks.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/ui/SettingsFormParts.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// These names must match the object names given in BuildControls, which looks them up in edits_
// and installs the event filter on the result. The two lists decide whether leaving an edit checks
// a file or offers to create a folder. NewFileEdit is in neither, since it holds a name format and
// not a path.
const char* const kFileEdits[] = {"WTableNameEdit", "WDataNameEdit",  "ITableNameEdit",
                                  "IDataNameEdit",  "ETableNameEdit", "EDataNameEdit"};
const char* const kFolderEdits[] = {"WDataPathEdit", "IDataPathEdit", "EDataPathEdit", "SpecifyDirEdit"};

}  // namespace

TSetDefaultFrm::TSetDefaultFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("SetDefaultFrm");
  setWindowTitle(SettingsCaption("設定預設資料夾及檔案名稱"));
  BuildControls();
  PrepareForm(this);
  // The size hint is known only once the controls exist; expandedTo makes 720 by 460 the minimum
  // starting size and lets larger contents widen it.
  resize(sizeHint().expandedTo(QSize(720, 460)));
}

// Covers closing by the window frame, which rejects the dialog without passing CancelBtnClick. It
// also runs after OK and Cancel, so DiscardDefaultsFile has to accept a file_ that was already
// stored or discarded.
TSetDefaultFrm::~TSetDefaultFrm() { DiscardDefaultsFile(file_); }

void TSetDefaultFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  ieType_ = new QLabel(this);
  ieType_->setObjectName("IETypeLabel");
  layout->addWidget(ieType_);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // Shared by reference with addRow, so the rows added by hand and by the lambda stay in one
  // sequence. Each side takes four rows (title and three edits): 0 to 3, 4 to 7 and 8 to 11; the
  // new-file format then lands in row 12.
  int row = 0;
  const auto addRow = [&](const char* label, const char* edit, const char* button) {
    grid->addWidget(new QLabel(SettingsCaption(label), this), row, 0);
    auto* field = new QLineEdit(this);
    field->setObjectName(edit);
    edits_[edit] = field;
    grid->addWidget(field, row, 1);
    auto* pick = new QToolButton(this);
    pick->setObjectName(button);
    pick->setText("...");
    grid->addWidget(pick, row, 2);
    ++row;
    return pick;
  };
  const struct {
    char Side;
    const char* Title;
  } sides[] = {{'W', "目前"}, {'I', "進口"}, {'E', "出口"}};
  for (const auto& side : sides) {
    // The side letter prefixes every object name, for example "W" with "TableNameEdit". FormShow,
    // ShowValues and CollectValues find the controls by these composed names, so a change here
    // must be made there too.
    const std::string s(1, side.Side);
    grid->addWidget(new QLabel(SettingsCaption(side.Title), this), row++, 0);
    QToolButton* table = addRow("主表單檔", (s + "TableNameEdit").c_str(), (s + "TableSBtn").c_str());
    QToolButton* data = addRow("資料檔", (s + "DataNameEdit").c_str(), (s + "DataSBtn").c_str());
    QToolButton* folder = addRow("資料檔資料夾", (s + "DataPathEdit").c_str(), (s + "DataPathSBtn").c_str());
    // Local pointers are taken so that the click handlers can capture them by value; s and the
    // loop variables are gone when a click arrives.
    QLineEdit* tableEdit = edits_[s + "TableNameEdit"];
    QLineEdit* dataEdit = edits_[s + "DataNameEdit"];
    QLineEdit* folderEdit = edits_[s + "DataPathEdit"];
    connect(table, &QToolButton::clicked, this,
            [this, tableEdit] { PickFile(tableEdit, "主表單檔 (*.DBT)|*.DBT"); });
    connect(data, &QToolButton::clicked, this,
            [this, dataEdit] { PickFile(dataEdit, "資料檔 (*.DBD)|*.DBD"); });
    connect(folder, &QToolButton::clicked, this,
            [this, folderEdit] { PickFolder(folderEdit, "資料檔的資料夾 (*.DBD)|*.DBD"); });
  }
  auto* newFile = new QLineEdit(this);
  newFile->setObjectName("NewFileEdit");
  edits_["NewFileEdit"] = newFile;
  grid->addWidget(new QLabel(SettingsCaption("新檔案名稱格式"), this), row, 0);
  grid->addWidget(newFile, row++, 1);
  // Both radio buttons have the dialog as parent, which makes them exclude each other.
  // CollectValues therefore reads only this one.
  sameDir_ = new QRadioButton(SettingsCaption("在同一個資料夾內編碼"), this);
  sameDir_->setObjectName("SameDirCBtn");
  fileMgr_ = new QRadioButton(SettingsCaption("用檔案管理員的檔名編碼"), this);
  fileMgr_->setObjectName("FileMgrCBox");
  auto* modes = new QHBoxLayout;
  modes->addWidget(sameDir_);
  modes->addWidget(fileMgr_);
  grid->addLayout(modes, row++, 1);
  QToolButton* specify = addRow("暫存資料夾", "SpecifyDirEdit", "SpecifyDirSBtn");
  connect(specify, &QToolButton::clicked, this,
          [this] { PickFolder(edits_["SpecifyDirEdit"], "暫存檔的資料夾 (*.*)|*.*"); });
  specifyDir_ = new QCheckBox(SettingsCaption("用指定暫存資料夾"), this);
  specifyDir_->setObjectName("SpecifyDirCBox");
  grid->addWidget(specifyDir_, row++, 1);

  auto* transferRow = new QHBoxLayout;
  transfer_ = new QComboBox(this);
  transfer_->setObjectName("TransferCBox");
  transferRow->addWidget(transfer_, 1);
  auto* catalogue = new QToolButton(this);
  catalogue->setObjectName("TXSysSBtn");
  catalogue->setText("...");
  transferRow->addWidget(catalogue);
  auto* editTransfer = new QPushButton(SettingsCaption("編輯"), this);
  editTransfer->setObjectName("EditTXSysBtn");
  // An auto-default button would take Enter for itself while focused; without it the key reaches
  // keyPressEvent and means OK.
  editTransfer->setAutoDefault(false);
  transferRow->addWidget(editTransfer);
  layout->addLayout(transferRow);
  connect(catalogue, &QToolButton::clicked, this, [this] {
    if (EditConversionTables()) FillTransferBox();
  });
  connect(editTransfer, &QPushButton::clicked, this, [this] {
    // The box holds display text, which is turned back into Big5 to find its file. An empty
    // result, as with nothing selected, opens no editor.
    std::string file = ConversionTableFile(SettingsBig5(transfer_->currentText()));
    if (!file.empty()) EditTextFileDialog(file, true, {}, 0, false);
  });

  auto* buttons = new QHBoxLayout;
  // A tooltip alone left these two blank: their captions say what they do.
  auto* saveNames = new QToolButton(this);
  saveNames->setObjectName("SaveDBTSBtn");
  saveNames->setText(SettingsCaption("儲存進出口表單名稱"));
  saveNames->setToolTip(saveNames->text());
  auto* readNames = new QToolButton(this);
  readNames->setObjectName("ReadDBTSBtn");
  readNames->setText(SettingsCaption("讀回進出口表單名稱"));
  readNames->setToolTip(readNames->text());
  buttons->addWidget(saveNames);
  buttons->addWidget(readNames);
  buttons->addStretch();
  const auto [ok, cancel] = AddOkCancelButtons(this, buttons);
  layout->addLayout(buttons);
  connect(saveNames, &QToolButton::clicked, this, [this] { SaveSideMasterFormNames(CollectValues()); });
  connect(readNames, &QToolButton::clicked, this, [this] {
    // Starts from what is on screen, so that edits not touched by ReadSideMasterFormNames survive
    // the ShowValues that follows.
    DefaultFolderValues values = CollectValues();
    ReadSideMasterFormNames(values);
    ShowValues(values);
  });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  // eventFilter casts the watched object to QLineEdit without a check, so install the filter on
  // line edits only.
  for (const char* name : kFileEdits) edits_[name]->installEventFilter(this);
  for (const char* name : kFolderEdits) edits_[name]->installEventFilter(this);
}

void TSetDefaultFrm::showEvent(QShowEvent* event) {
  // Qt sends a show event again whenever the window reappears. Without this guard the second one
  // would reopen the defaults file and overwrite what the user has typed.
  if (!opened_) FormShow();
  QDialog::showEvent(event);
}

void TSetDefaultFrm::FormShow() {
  opened_ = true;
  file_ = OpenDefaultsFile();
  ShowValues(ReadDefaultFolderValues(file_));
  const bool exportSide = Global.IEType == "E";
  ieType_->setText(exportSide ? SettingsCaption("出口") : SettingsCaption("進口"));
  FillTransferBox();
  // Any type other than "E" counts as import. The rows of the running side are locked: with "E"
  // these are ETableNameEdit, EDataNameEdit, EDataPathEdit and their buttons, while the W rows and
  // the opposite side stay editable. Locked edits are still read by CollectValues, so their values
  // are passed on at OK.
  const std::string side = exportSide ? "E" : "I";
  for (const char* part : {"TableNameEdit", "DataNameEdit", "DataPathEdit"})
    edits_[side + part]->setEnabled(false);
  for (const char* part : {"TableSBtn", "DataSBtn", "DataPathSBtn"})
    findChild<QToolButton*>(QString::fromStdString(side + part))->setEnabled(false);
}

void TSetDefaultFrm::ShowValues(const DefaultFolderValues& values) {
  // The pointers refer into values and are used only within this call. A new text field needs an
  // entry here and a line in CollectValues, or it is lost at OK.
  const std::pair<const char*, const std::string*> texts[] = {
      {"WTableNameEdit", &values.WTable},    {"WDataNameEdit", &values.WData},
      {"WDataPathEdit", &values.WDataPath},  {"ITableNameEdit", &values.ITable},
      {"IDataNameEdit", &values.IData},      {"IDataPathEdit", &values.IDataPath},
      {"ETableNameEdit", &values.ETable},    {"EDataNameEdit", &values.EData},
      {"EDataPathEdit", &values.EDataPath},  {"NewFileEdit", &values.NewFileFormat},
      {"SpecifyDirEdit", &values.SpecifyDir}};
  for (const auto& [name, text] : texts) edits_[name]->setText(SettingsText(*text));
  sameDir_->setChecked(values.SameDirNumbering);
  fileMgr_->setChecked(!values.SameDirNumbering);
  specifyDir_->setChecked(values.SpecifyDirOn);
}

DefaultFolderValues TSetDefaultFrm::CollectValues() const {
  // The method is const, so it uses at(); this also makes a misspelt name throw instead of adding
  // an empty entry.
  const auto text = [this](const char* name) { return SettingsBig5(edits_.at(name)->text()); };
  DefaultFolderValues values;
  values.WTable = text("WTableNameEdit");
  values.WData = text("WDataNameEdit");
  values.WDataPath = text("WDataPathEdit");
  values.ITable = text("ITableNameEdit");
  values.IData = text("IDataNameEdit");
  values.IDataPath = text("IDataPathEdit");
  values.ETable = text("ETableNameEdit");
  values.EData = text("EDataNameEdit");
  values.EDataPath = text("EDataPathEdit");
  values.NewFileFormat = text("NewFileEdit");
  values.SameDirNumbering = sameDir_->isChecked();
  values.SpecifyDir = text("SpecifyDirEdit");
  values.SpecifyDirOn = specifyDir_->isChecked();
  return values;
}

void TSetDefaultFrm::FillTransferBox() {
  transfer_->clear();
  for (const std::string& item : ConversionTableItems()) transfer_->addItem(SettingsText(item));
  // Refilling always goes back to the first table, whatever was selected before; -1 stands for an
  // empty list.
  transfer_->setCurrentIndex(transfer_->count() > 0 ? 0 : -1);
}

void TSetDefaultFrm::OKBtnClick() {
  StoreDefaultFolderValues(CollectValues(), file_);
  accept();
}

void TSetDefaultFrm::CancelBtnClick() {
  // Discarding comes before reject(), so the opened defaults file is dropped before the caller
  // sees the dialog end.
  DiscardDefaultsFile(file_);
  reject();
}

void TSetDefaultFrm::PickFile(QLineEdit* edit, const char* filter) {
  OpenDialogRequest request;
  request.Filter = LocalizeWording(Utf8ToBig5(filter));
  request.InitialFolder = FolderOfPath(SettingsBig5(edit->text()));
  request.FileMustExist = true;
  const std::string chosen = ShowOpenDialog(request).Path;
  // A cancelled dialog returns an empty path and leaves the edit as it was. The explicit check is
  // needed because setting the text from code causes no focus change, so eventFilter does not see
  // the new name.
  if (!chosen.empty() && CheckFileNameExists(chosen)) edit->setText(SettingsText(chosen));
}

void TSetDefaultFrm::PickFolder(QLineEdit* edit, const char* filter) {
  const std::string chosen =
      ChooseThroughSaveDialog(filter, SettingsBig5(edit->text()), "選擇資料夾後直接按存檔"_b5);
  // The folder is picked through a save dialog, so the result carries a file name; only its folder
  // part is kept.
  if (!chosen.empty()) edit->setText(SettingsText(FolderOfPath(chosen)));
}

// Enter and Escape are caught before QDialog handles them: its own Escape would call reject()
// without CancelBtnClick, and its Enter would click the default button. Other keys go on to
// QDialog.
void TSetDefaultFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: OKBtnClick(); return;
    case Qt::Key_Escape: CancelBtnClick(); return;
    case Qt::Key_F1: ShowHelpPage(1163); return;
    default: QDialog::keyPressEvent(event);
  }
}

bool TSetDefaultFrm::eventFilter(QObject* watched, QEvent* event) {
  // Fires on every loss of focus, also when another window becomes active. The results of the
  // checks are ignored and the event is passed on, so the user is told but can still leave the
  // edit.
  if (event->type() == QEvent::FocusOut) {
    const QString name = watched->objectName();
    const std::string text = SettingsBig5(static_cast<QLineEdit*>(watched)->text());
    for (const char* file : kFileEdits)
      if (name == file) CheckFileNameExists(text);
    for (const char* folder : kFolderEdits)
      if (name == folder) OfferToCreateFolder(text);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vyr
