/*
 * Gathers the files and switches for an import into the loaded data file and hands them to
 * RunDataTool. One edit names the header file, five more the body files, and a memo in a panel
 * that starts hidden takes further ones. Typed names are completed and checked in DataEditExit,
 * picked ones are filled in by DataSBtnClick or AddOneSBtnClick, and OKBBtnClick packs everything
 * into a DataToolRun. The outcome decides whether the dialog closes. An event filter on the
 * controls lets Enter start the import.
 */
#include "filemgr/tools/ui/DataToolFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/ShownWording.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/tools/DataToolImport.h"
#include "filemgr/tools/ui/DataToolProFrm.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Trimming makes an edit holding just blanks count as empty.
std::string PathEditText(const QLineEdit* edit) { return Big5FromQt(edit->text().trimmed()); }

}  // namespace

TDataToolFrm::TDataToolFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TDataToolFrm");
  setWindowTitle(Caption("資料檔維護"));
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  // The wording before and after the path is localized separately, so the folder and file name
  // themselves are shown unaltered.
  TitleLabel->setText(QtFromBig5(LocalizeWording("資料將匯入已載入的 "_b5) + Global.OpenDataFolder +
                                 Global.OpenDataName + LocalizeWording(" 中"_b5)));
  layout->addWidget(TitleLabel);
  const auto box = [this](const char* name, const char* caption, bool checked) {
    auto* check = new QCheckBox(Caption(caption), this);
    check->setObjectName(name);
    check->setChecked(checked);
    return check;
  };
  const auto fileRow = [this](QGridLayout* grid, int row, const char* edit, const char* button) {
    auto* line = new QLineEdit(this);
    line->setObjectName(edit);
    auto* pick = new QPushButton("...", this);
    pick->setObjectName(button);
    // Without this, a dialog button can become the one that Enter presses.
    pick->setAutoDefault(false);
    grid->addWidget(new QLabel(Caption("資料檔名稱："), this), row, 0);
    grid->addWidget(line, row, 1);
    grid->addWidget(pick, row, 2);
    // The edit's pointer is captured by value because the handler outlives this lambda. It tells
    // the handler which row was used, so the six rows share two methods.
    connect(pick, &QPushButton::clicked, this, [this, line] { DataSBtnClick(line); });
    connect(line, &QLineEdit::editingFinished, this, [this, line] { DataEditExit(line); });
    return line;
  };
  auto* header = new QGridLayout;
  header->addWidget(new QLabel(Caption("表頭尾"), this), 0, 0);
  EntryEdit = fileRow(header, 1, "EntryEdit", "EntrySBtn");
  EntryEdit->setText(QtFromBig5(Global.Settings.Text("DataToolSourcePath")));
  EntryCBox = box("EntryCBox", "轉表頭尾資料", true);
  ClearEntryCBox = box("ClearEntryCBox", "先清空現有資料再匯入", false);
  DefineCBox = box("DefineCBox", "只轉有設定的項次", Global.Settings.On("DataToolUseDefine"));
  SetOKDateCBox = box("SetOKDateCBox", "匯入後設定結案日為今天", false);
  auto* headerBoxes = new QHBoxLayout;
  for (QCheckBox* check : {EntryCBox, ClearEntryCBox, DefineCBox, SetOKDateCBox})
    headerBoxes->addWidget(check);
  header->addLayout(headerBoxes, 2, 1);
  layout->addLayout(header);
  auto* body = new QGridLayout;
  body->addWidget(new QLabel(Caption("表身"), this), 0, 0);
  for (int i = 0; i < 5; ++i) {
    const std::string edit = "IData" + std::to_string(i + 1) + "Edit";
    const std::string button = "IData" + std::to_string(i + 1) + "SBtn";
    // The names count from 1 and the array from 0: i = 0 makes IData1Edit in grid row 1 and slot
    // 0, i = 4 makes IData5Edit in row 5 and slot 4. The check boxes then go into row 6.
    IDataEdits[static_cast<std::size_t>(i)] = fileRow(body, i + 1, edit.c_str(), button.c_str());
  }
  ItemCBox = box("ItemCBox", "轉發票及報單資料", true);
  PackingCBox = box("PackingCBox", "轉裝箱單資料", true);
  ClearBodyCBox = box("ClearBodyCBox", "先清空現有資料再匯入", false);
  auto* bodyBoxes = new QHBoxLayout;
  for (QCheckBox* check : {ItemCBox, PackingCBox, ClearBodyCBox}) bodyBoxes->addWidget(check);
  AddSBtn = CaptionButton(this, "AddSBtn", "+", false);
  AddSBtn->setToolTip(Caption(" 增加其他表身檔"));
  bodyBoxes->addWidget(AddSBtn);
  body->addLayout(bodyBoxes, 6, 1);
  layout->addLayout(body);
  OthersPanel = new QWidget(this);
  OthersPanel->setObjectName("OthersPanel");
  auto* others = new QHBoxLayout(OthersPanel);
  OthersMemo = new QPlainTextEdit(OthersPanel);
  OthersMemo->setObjectName("OthersMemo");
  AddOneSBtn = CaptionButton(OthersPanel, "AddOneSBtn", "+1", false);
  AddOneSBtn->setToolTip(Caption("增加一個檔案"));
  ClearSBtn = CaptionButton(OthersPanel, "ClearSBtn", "C", false);
  ClearSBtn->setToolTip(Caption("清空已選檔案"));
  CloseSBtn = CaptionButton(OthersPanel, "CloseSBtn", "X", false);
  CloseSBtn->setToolTip(Caption(" 關閉 [增加其他表身檔]"));
  others->addWidget(OthersMemo, 1);
  for (QPushButton* button : {AddOneSBtn, ClearSBtn, CloseSBtn}) others->addWidget(button);
  OthersPanel->hide();
  layout->addWidget(OthersPanel);
  auto* buttons = new QHBoxLayout;
  OKBBtn = CaptionButton(this, "OKBBtn", "確 定 (&O)", false);
  ResetBBtn = CaptionButton(this, "ResetBBtn", "重 設 (&R)", false);
  CancelBBtn = CaptionButton(this, "CancelBBtn", "取 消 (&X)", false);
  AdvanceBitBtn = CaptionButton(this, "AdvanceBitBtn", "進 階 (&A)", false);
  AdvanceBitBtn->setVisible(Global.Supervisor);
  for (QPushButton* button : {OKBBtn, ResetBBtn, AdvanceBitBtn, CancelBBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OKBBtn, &QPushButton::clicked, this, [this] { OKBBtnClick(); });
  connect(ResetBBtn, &QPushButton::clicked, this, [this] { ResetBBtnClick(); });
  connect(CancelBBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(AddSBtn, &QPushButton::clicked, this, [this] { OthersPanel->show(); });
  // Hiding the panel keeps the memo's text, and OKBBtnClick reads it whether or not the panel is
  // visible. ClearSBtn is the way to drop the files while the dialog is in use without a full
  // reset.
  connect(CloseSBtn, &QPushButton::clicked, this, [this] { OthersPanel->hide(); });
  connect(ClearSBtn, &QPushButton::clicked, this, [this] { OthersMemo->clear(); });
  connect(AddOneSBtn, &QPushButton::clicked, this, [this] { AddOneSBtnClick(); });
  connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { ShowDataToolProForm(this); });
  PrepareForm(this);
  // The window sees every key first: Enter in a check box or on a button runs
  // the import as it does in the edits.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // The caption names the loaded file and why it may not be changed; such a
  // file takes nothing in.
  std::string caption;
  const bool locked = ShowFileStateInCaption(caption, LocalizeWording("資料檔維護"_b5));
  setWindowTitle(ShownWording(caption));
  // Disabling the button blocks the Enter key too, since eventFilter tests whether it is enabled.
  OKBBtn->setEnabled(!locked && !Global.DataFileReadOnly);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [] { ShowHelpPage(1110); });
}

bool TDataToolFrm::eventFilter(QObject* object, QEvent* event) {
  // Enter runs the import from any control, the memo of further files too.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && OKBBtn->isEnabled()) {
      // Enter is consumed here before the edit receives it, so editingFinished is not sent for it.
      // The name is therefore completed by hand first, or the import would get the short form that
      // was typed.
      if (auto* edit = qobject_cast<QLineEdit*>(object)) DataEditExit(edit);
      OKBBtnClick();
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

void TDataToolFrm::DataEditExit(QLineEdit* edit) {
  const std::string text = PathEditText(edit);
  // Text that does not name a data file is left as it is, without a message.
  if (!NamesDataFile(text)) return;
  // A bare name is looked for beside the loaded file: with D:\DATA open, A1 becomes D:\DATA\A1
  // and, after the next step, D:\DATA\A1.DBD.
  std::string path = FolderOfPath(text).empty() ? AddPathBackslash(Global.OpenDataFolder) + text : text;
  if (NameOfPath(path).find('.') == std::string::npos) path += ".DBD";
  if (!LocalFileExists(path)) {
    ShowMessageBox(path + "\r\n" + "資料檔不存在 !"_b5, mtError, mbOK);
    return;
  }
  const std::string name = NameOfPath(path);
  // The length is tested first because size() - 4 is unsigned: for the three bytes of A.B it would
  // wrap to a huge position and substr would throw. Upper-casing lets .dbd pass as well.
  if (name.size() < 4 || Big5UpperCase(name.substr(name.size() - 4)) != ".DBD") {
    ShowMessageBox("不是 VYR 的資料檔 !"_b5, mtError, mbOK);
    return;
  }
  // The full path is written back only after both checks, so a rejected entry stays as typed for
  // correction.
  edit->setText(QtFromBig5(path));
  // The header file is also proposed as the first body file, as one file often serves for both. A
  // body file already entered is not replaced.
  if (edit == EntryEdit && IDataEdits[0]->text().trimmed().isEmpty())
    IDataEdits[0]->setText(QtFromBig5(path));
}

void TDataToolFrm::DataSBtnClick(QLineEdit* edit) {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("VYR 資料檔 (*.DBD)|*.DBD"_b5);
  // The dialog starts in the folder of this edit, then in that of the header file, and last in the
  // folder of the loaded file.
  std::string folder = FolderOfPath(PathEditText(edit));
  if (folder.empty()) folder = FolderOfPath(PathEditText(EntryEdit));
  request.InitialFolder = folder.empty() ? Global.OpenDataFolder : folder;
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  edit->setText(QtFromBig5(answer.Path));
  if (edit == EntryEdit && IDataEdits[0]->text().trimmed().isEmpty())
    IDataEdits[0]->setText(QtFromBig5(answer.Path));
}

void TDataToolFrm::AddOneSBtnClick() {
  OpenDialogRequest request;
  request.Filter = LocalizeWording("VYR 資料檔 (*.DBD)|*.DBD"_b5);
  // The dialog starts where the files named last are.
  const QStringList lines = OthersMemo->toPlainText().split('\n');
  // Empty lines are skipped so that a line break at the end of the memo does not hide the last
  // file named.
  const QStringList named = OthersMemo->toPlainText().split('\n', Qt::SkipEmptyParts);
  request.InitialFolder = named.isEmpty() ? std::string() : FolderOfPath(Big5FromQt(named.back().trimmed()));
  if (request.InitialFolder.empty()) request.InitialFolder = FolderOfPath(PathEditText(EntryEdit));
  if (request.InitialFolder.empty()) request.InitialFolder = Global.OpenDataFolder;
  request.FileMustExist = true;
  request.MultiSelect = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  for (const std::string& file : answer.Paths) {
    // The comparison uses the memo as it was before the dialog opened, and needs the same spelling
    // and letter case. Declining skips this file alone; the others picked are still added.
    if (lines.contains(QtFromBig5(file)) &&
        ShowMessageBox(file + "\r\n" + "選取的檔案已在清單中，還要再加入一次嗎 ?"_b5, mtConfirmation,
                       mbYes | mbNo) != mrYes)
      continue;
    OthersMemo->appendPlainText(QtFromBig5(file));
  }
}

void TDataToolFrm::ResetBBtnClick() {
  ClearEntryCBox->setChecked(false);
  ClearBodyCBox->setChecked(false);
  ItemCBox->setChecked(true);
  PackingCBox->setChecked(true);
  // The header path goes back to the configured one, not to empty. EntryCBox, DefineCBox and
  // SetOKDateCBox are not touched by a reset.
  EntryEdit->setText(QtFromBig5(Global.Settings.Text("DataToolSourcePath")));
  for (QLineEdit* edit : IDataEdits) edit->clear();
  OthersMemo->clear();
  OthersPanel->hide();
  EntryEdit->setFocus();
}

void TDataToolFrm::OKBBtnClick() {
  DataToolRun run;
  run.EntryFile = PathEditText(EntryEdit);
  run.Entry = EntryCBox->isChecked();
  run.ClearEntry = ClearEntryCBox->isChecked();
  run.DefineOnly = DefineCBox->isChecked();
  run.SetOKDate = SetOKDateCBox->isChecked();
  // The five edits are added even when empty, so the memo's files start at index 5. Two lines in
  // the memo make seven entries, and the size test below relies on this.
  for (QLineEdit* edit : IDataEdits) run.BodyFiles.push_back(PathEditText(edit));
  for (const QString& line : OthersMemo->toPlainText().split('\n'))
    if (!line.trimmed().isEmpty()) run.BodyFiles.push_back(Big5FromQt(line.trimmed()));
  run.Items = ItemCBox->isChecked();
  run.Packing = PackingCBox->isChecked();
  run.ClearBody = ClearBodyCBox->isChecked();
  const DataToolOutcome outcome = RunDataTool(run);
  // More than five entries means the memo named files, and the missing one may be among them, so
  // the panel is opened to show them.
  if (outcome == DataToolOutcome::Missing && run.BodyFiles.size() > 5) OthersPanel->show();
  // Done is the one outcome that closes the dialog. After the others it stays open with its
  // entries kept, so the user can correct them and try again.
  if (outcome == DataToolOutcome::Done) accept();
  if (outcome == DataToolOutcome::SaveFailed)
    ShowMessageBox(Global.OpenDataFolder + Global.OpenDataName + "\r\n" + "存檔失敗 !"_b5, mtError, mbOK);
}

// Runs the dialog modally and returns true after a finished import; leaving it by cancel or Esc
// gives false.
bool ShowDataToolForm(QWidget* owner) {
  TDataToolFrm form(owner);
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
