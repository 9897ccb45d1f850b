/*
 * Lets the user choose which registry rows to process and what to do with them, then runs the job
 * and closes with OK. RunOfControls turns the controls into a LoadFileMgrDataRun: the checked
 * scope button gives the scope, and the option panel that is open gives the target. ExecBtnClick
 * takes that run, switches the window to its running look and hands it to RunLoadFileMgrData with
 * the rows and chosen bookmarks. The callback passed along shows the path and handles events,
 * which is how a click on the stop button reaches stop_ during the run.
 */
#include "filemgr/ui/LoadFileMgrDataFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QCheckBox* NamedCheckBox(QWidget* parent, const char* name, const char* utf8) {
  auto* box = new QCheckBox(Caption(utf8), parent);
  box->setObjectName(name);
  return box;
}

// The parent also sets the group: Qt makes radio buttons under one parent exclude each other, so
// the scopes in ScopePanel and the copy rules in ToDBDPanel are separate choices.
QRadioButton* NamedRadioButton(QWidget* parent, const char* name, const char* utf8) {
  auto* button = new QRadioButton(Caption(utf8), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// rows is kept by reference, so the caller's data set must outlive the dialog.
TLoadFileMgrDataFrm::TLoadFileMgrDataFrm(DataSet& rows, std::vector<std::string> selected, LoadScope scope,
                                         bool wholeList, QWidget* owner)
    : QDialog(owner), rows_(rows), selected_(std::move(selected)), wholeList_(wholeList) {
  setObjectName("TLoadFileMgrDataFrm");
  setWindowTitle(Caption("填補檔案管理資訊"));
  auto* layout = new QVBoxLayout(this);
  ScopePanel = new QWidget(this);
  auto* scopes = new QVBoxLayout(ScopePanel);
  const std::pair<const char*, const char*> buttons[] = {
      {"AllRBtn", "1. 處理檔案管理員內的所有檔案"},  {"ERBtn", "2. 只處理檔案管理員內的出口資料"},
      {"IRBtn", "3. 只處理檔案管理員內的進口資料"},  {"SelectAllRBtn", "4. 只處理顯示在檔案管理員的檔案"},
      {"CursorRBtn", "5. 只處理目前游標所在的檔案"}, {"SelectedRBtn", "6. 只處理檔案管理員內被勾選的檔案"}};
  // The position is the scope: button i stands for LoadScope i + 1 here, in RunOfControls and in
  // the remembered setting, so reordering the table would change what a button runs.
  for (int i = 0; i < 6; ++i) {
    scopeButtons_[i] = NamedRadioButton(ScopePanel, buttons[i].first, buttons[i].second);
    scopes->addWidget(scopeButtons_[i]);
  }
  DelFirstCBox = NamedCheckBox(ScopePanel, "DelFirstCBox", "先刪除游標所在的檔案，再重新戴入");
  DefaultCBox = NamedCheckBox(ScopePanel, "DefaultCBox", "記住選項");
  scopes->addWidget(DelFirstCBox);
  scopes->addWidget(DefaultCBox);
  layout->addWidget(ScopePanel);

  auto* panelButtons = new QHBoxLayout;
  MoveDataSBtn = CaptionButton(this, "MoveDataSBtn", "選擇要從 FileMgr 搬移至 EDIBase 的欄位", false);
  CopyToDBDSBtn = CaptionButton(this, "CopyToDBDSBtn", "拷貝 FileMgr 的資料至 DBD 資料檔", false);
  panelButtons->addWidget(MoveDataSBtn);
  panelButtons->addWidget(CopyToDBDSBtn);
  layout->addLayout(panelButtons);
  EDIBasePanel = new QWidget(this);
  EDIBasePanel->setObjectName("EDIBasePanel");
  auto* edibase = new QHBoxLayout(EDIBasePanel);
  OrderNoCBox = NamedCheckBox(EDIBasePanel, "OrderNoCBox", "OrderNo");
  CustomNoCBox = NamedCheckBox(EDIBasePanel, "CustomNoCBox", "CustomNo");
  MAWBNoCBox = NamedCheckBox(EDIBasePanel, "MAWBNoCBox", "MAWBNo");
  HAWBNoCBox = NamedCheckBox(EDIBasePanel, "HAWBNoCBox", "HAWBNo");
  for (QCheckBox* box : {OrderNoCBox, CustomNoCBox, MAWBNoCBox, HAWBNoCBox}) edibase->addWidget(box);
  layout->addWidget(EDIBasePanel);
  ToDBDPanel = new QWidget(this);
  ToDBDPanel->setObjectName("ToDBDPanel");
  auto* toDBD = new QVBoxLayout(ToDBDPanel);
  CopyAllRBtn = NamedRadioButton(ToDBDPanel, "CopyAllRBtn", "不分 FileMgr 有無資料皆拷貝至 DBD 檔");
  Has2AllRBtn = NamedRadioButton(ToDBDPanel, "Has2AllRBtn", "FileMgr 有資料才拷貝至 DBD 檔");
  Has2NilRBtn = NamedRadioButton(ToDBDPanel, "Has2NilRBtn", "FileMgr 有資料且 DBD 沒資料時才拷貝");
  Has2NilRBtn->setChecked(true);
  for (QRadioButton* button : {CopyAllRBtn, Has2AllRBtn, Has2NilRBtn}) toDBD->addWidget(button);
  layout->addWidget(ToDBDPanel);

  ShowPanel = new QLabel(this);
  ShowPanel->setObjectName("ShowPanel");
  layout->addWidget(ShowPanel);
  auto* bottom = new QHBoxLayout;
  ExecBtn = CaptionButton(this, "ExecBtn", "執  行");
  ExecBtn->setDefault(true);
  ExitBtn = CaptionButton(this, "ExitBtn", "離  開");
  StopBBtn = CaptionButton(this, "StopBBtn", "中   止", false);
  bottom->addStretch();
  for (QPushButton* button : {ExecBtn, ExitBtn, StopBBtn}) bottom->addWidget(button);
  layout->addLayout(bottom);

  // With both panels explicitly hidden, RunOfControls reports LoadTarget::Reread.
  EDIBasePanel->hide();
  ToDBDPanel->hide();
  ShowRunning(false);
  // A remembered choice wins over the caller's.
  rememberedScope_ = Global.Settings.Number("LoadManagerDefault");
  // Only 1 to 6 counts as a remembered scope. A stored 3 checks scopeButtons_[2] and ticks
  // DefaultCBox; a stored 0 leaves the caller's scope checked and the box clear.
  const bool remembered = rememberedScope_ >= 1 && rememberedScope_ <= 6;
  scopeButtons_[(remembered ? rememberedScope_ : static_cast<int>(scope)) - 1]->setChecked(true);
  DefaultCBox->setChecked(remembered);

  // The two option panels show one at a time; a shown one hides again.
  const auto togglePanel = [](QWidget* panel, QWidget* other) {
    panel->setVisible(panel->isHidden());
    other->hide();
  };
  // togglePanel is captured by copy because it is a local of the constructor, which has returned
  // by the time the button is clicked.
  connect(MoveDataSBtn, &QPushButton::clicked, this, [=, this] { togglePanel(EDIBasePanel, ToDBDPanel); });
  connect(CopyToDBDSBtn, &QPushButton::clicked, this, [=, this] { togglePanel(ToDBDPanel, EDIBasePanel); });
  // Deleting first belongs to the current row alone, so ticking it moves the scope there. The loop
  // below does the reverse and clears the tick for another scope; it leaves out the Current
  // button, or the tick would undo itself at once.
  connect(DelFirstCBox, &QCheckBox::toggled, this, [this](bool on) {
    if (on) scopeButtons_[static_cast<int>(LoadScope::Current) - 1]->setChecked(true);
  });
  for (int i = 0; i < 6; ++i)
    connect(scopeButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on && i != static_cast<int>(LoadScope::Current) - 1) DelFirstCBox->setChecked(false);
    });
  connect(ExecBtn, &QPushButton::clicked, this, [this] { ExecBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The click only raises the flag; the run learns of it from the callback's next return value.
  connect(StopBBtn, &QPushButton::clicked, this, [this] {
    StopBBtn->hide();
    stop_ = true;
  });
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [] { ShowHelpPage(1230); });
}

LoadFileMgrDataRun TLoadFileMgrDataFrm::RunOfControls() const {
  LoadFileMgrDataRun run;
  for (int i = 0; i < 6; ++i)
    if (scopeButtons_[i]->isChecked()) run.Scope = static_cast<LoadScope>(i + 1);
  run.DeleteFirst = DelFirstCBox->isChecked();
  // isHidden tells whether the panel itself was hidden, so the answer holds even while the window
  // is off screen, when isVisible would be false. The field ticks and the copy rule below are
  // filled in whatever the target is.
  run.Target = !EDIBasePanel->isHidden() ? LoadTarget::EDIBase
               : !ToDBDPanel->isHidden() ? LoadTarget::DataFile
                                         : LoadTarget::Reread;
  run.OrderNo = OrderNoCBox->isChecked();
  run.CustomNo = CustomNoCBox->isChecked();
  run.MAWBNo = MAWBNoCBox->isChecked();
  run.HAWBNo = HAWBNoCBox->isChecked();
  run.Rule = CopyAllRBtn->isChecked()   ? CopyToDBDRule::Always
             : Has2AllRBtn->isChecked() ? CopyToDBDRule::WhenRowHasValue
                                        : CopyToDBDRule::WhenFileEmpty;
  return run;
}

// The option panels are left alone here, so the chosen target survives the switch. Showing
// StopBBtn also brings it back after a click has hidden it.
void TLoadFileMgrDataFrm::ShowRunning(bool running) {
  ScopePanel->setVisible(!running);
  ExecBtn->setVisible(!running);
  ExitBtn->setVisible(!running);
  ShowPanel->setVisible(running);
  StopBBtn->setVisible(running);
}

void TLoadFileMgrDataFrm::ExecBtnClick() {
  // A copy taken before the run: the two panel buttons stay on screen and events are handled
  // meanwhile, but toggling a panel then no longer changes the target.
  const LoadFileMgrDataRun run = RunOfControls();
  // An empty statement means that none of the four fields is ticked; the dialog stays open for
  // another try.
  if (run.Target == LoadTarget::EDIBase && EDIBaseUpdateSQL(run).empty()) {
    ShowMessageBox("至少必須選擇一個欄位 !"_b5, mtInformation, mbOK);
    return;
  }
  ShowRunning(true);
  // Cleared before each run, or an earlier stop would end the new one at its first callback.
  stop_ = false;
  done_ = RunLoadFileMgrData(rows_, wholeList_, selected_, run, [this](const std::string& path) {
    ShowPanel->setText(QtFromBig5(LocalizeWording("處理 ["_b5 + path + "] 中"_b5)));
    QApplication::processEvents();
    return stop_;
  });
  const int scope = static_cast<int>(run.Scope);
  // The setting is written only when it changes. With 3 stored, running scope 5 with the box
  // ticked stores 5, running 3 again writes nothing, and clearing the box stores 0.
  if (DefaultCBox->isChecked() && scope != rememberedScope_) {
    Global.Settings.Numbers["LoadManagerDefault"] = scope;
    WriteSystemINI("System", "LoadManagerDefault", std::to_string(scope), true);
  } else if (!DefaultCBox->isChecked() && rememberedScope_ != 0) {
    Global.Settings.Numbers["LoadManagerDefault"] = 0;
    WriteSystemINI("System", "LoadManagerDefault", "0", true);
  }
  ShowRunning(false);
  // A stopped run closes with OK too; Done() gives the caller the count.
  accept();
}

}  // namespace vyr
