/*
 * Offers the repair commands for the program's main database and shows their progress while they
 * run. The daily, rescue and copy-back commands pass through RunCommand, which locks the buttons,
 * swaps the notes for the table list in the local mode, and turns an exception into a message.
 * Each of them takes a new RepairPlace and hooks SelectTable into it, so the routine doing the
 * work can move the selection along. The advanced command opens a form of its own instead.
 * FormShow fits the buttons, notes and list to Global.DatabaseMode.
 */
#include "dbadmin/ui/DataRepairFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "dbadmin/DatabaseRepair.h"
#include "dbadmin/ui/ForceRepairDBaseFrm.h"
#include "platform/db/Database.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"
#include "shell/users/ui/FormTexts.h"

namespace vyr {

using forms::Q;

namespace {

QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  QPushButton* button = CaptionButton(parent, name, caption, false);
  button->setToolTip(Caption(hint));
  return button;
}

}  // namespace

TDataRepairFrm::TDataRepairFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("DataRepairFrm");
  setWindowTitle(Caption("資料庫救護及重整"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  FileLBox = new QListWidget(this);
  FileLBox->setObjectName("FileLBox");
  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* notes = new QVBoxLayout(MainPanel);
  auto* title = new QLabel(Caption("注 意 事 項"), MainPanel);
  title->setAlignment(Qt::AlignCenter);
  notes->addWidget(title);
  for (const char* line :
       {"[1] 很久沒作重整時，只要執行 [日常重整] 即可。", "[2] 資料異常時，請按下列步驟操作。",
        "2.1 先執行 [日常重整]", "2.2 無法重整時再執行 [資料救護]"})
    notes->addWidget(new QLabel(Caption(line), MainPanel));
  AdvanceLabel = new QLabel(Caption("2.3 無法救護時再執行 [進階重整]"), MainPanel);
  AdvanceLabel->setObjectName("AdvanceLabel");
  RecoveryLabel = new QLabel(Caption("[3] 一直無法修複時，請用 [拷回備份]"), MainPanel);
  RecoveryLabel->setObjectName("RecoveryLabel");
  notes->addWidget(AdvanceLabel);
  notes->addWidget(RecoveryLabel);
  notes->addStretch();
  left->addWidget(MainPanel);
  left->addWidget(FileLBox);
  // The notes and the list share one column and take turns: the list stays hidden until a local
  // command runs.
  FileLBox->hide();
  RepairPanel = new QLabel(Caption("重整 tables"), this);
  RepairPanel->setObjectName("RepairPanel");
  RepairPanel->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint the background colour that FormShow puts in its
  // palette.
  RepairPanel->setAutoFillBackground(true);
  RepairPanel->hide();
  left->addWidget(RepairPanel);
  layout->addLayout(left, 1);

  auto* buttons = new QVBoxLayout;
  OKSBtn = CommandButton(this, "OKSBtn", "日常重整", "執行資料重整");
  C119SBtn = CommandButton(this, "C119SBtn", "資料救護", "執行資料庫救護工作");
  AdvanceSBtn = CommandButton(this, "AdvanceSBtn", "進階重整", "執行資料庫進階重整");
  RecoverySBtn = CommandButton(this, "RecoverySBtn", "拷回備份", "從每日備份資料夾拷貝回資料庫");
  ExitSBtn = CommandButton(this, "ExitSBtn", "離    開", "取消不執行");
  connect(OKSBtn, &QPushButton::clicked, this, [this] { OKSBtnClick(); });
  connect(C119SBtn, &QPushButton::clicked, this, [this] { C119SBtnClick(); });
  connect(AdvanceSBtn, &QPushButton::clicked, this, [this] { AdvanceSBtnClick(); });
  connect(RecoverySBtn, &QPushButton::clicked, this, [this] { RecoverySBtnClick(); });
  connect(ExitSBtn, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  for (QPushButton* button : {OKSBtn, C119SBtn, AdvanceSBtn, RecoverySBtn, ExitSBtn})
    buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  PrepareForm(this);
  QPalette list = FileLBox->palette();
  list.setColor(QPalette::Base, ReportQColor(Global.SysPanelColor));
  FileLBox->setPalette(list);
  // The form sees its keys before the list and the buttons do; while a
  // command runs its buttons are disabled and the keys do nothing.
  PreviewFormKeys(this, [this](QKeyEvent* key) {
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (alt && key->key() == Qt::Key_O) {
      if (OKSBtn->isEnabled()) OKSBtnClick();
      return true;
    }
    if (alt && key->key() == Qt::Key_X) {
      if (ExitSBtn->isEnabled()) ExitSBtnClick();
      return true;
    }
    if (key->key() == Qt::Key_F1) {
      ShowHelpPage(1303);
      return true;
    }
    return false;
  });
}

void TDataRepairFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Runs at each showing and again after the advanced form closes, so the list has to be cleared
// before it is filled. A DatabaseMode of 1 hides the advanced and copy-back buttons with their two
// notes and leaves the list empty; other values count as local.
void TDataRepairFrm::FormShow() {
  const bool local = Global.DatabaseMode != 1;
  for (QWidget* widget : {static_cast<QWidget*>(AdvanceSBtn), static_cast<QWidget*>(RecoverySBtn),
                          static_cast<QWidget*>(AdvanceLabel), static_cast<QWidget*>(RecoveryLabel)})
    widget->setVisible(local);
  FileLBox->clear();
  if (local) {
    try {
      for (const std::string& table : RepairTableNames(*MainRepairPlace().Db)) FileLBox->addItem(Q(table));
    } catch (const std::exception&) {
      // An unreadable database lists nothing; the commands report it.
    }
  }
  QPalette hint = RepairPanel->palette();
  hint.setColor(QPalette::Window, ReportQColor(Global.SysHintColor));
  RepairPanel->setPalette(hint);
}

// Serves as the OnTable callback of the repair commands. A name not in the list, as on the server
// where the list is empty, leaves the selection alone; the events are still processed, so the
// window can repaint during a long command.
void TDataRepairFrm::SelectTable(const std::string& table) {
  const QList<QListWidgetItem*> found = FileLBox->findItems(Q(table), Qt::MatchExactly);
  if (!found.isEmpty()) FileLBox->setCurrentItem(found.front());
  QApplication::processEvents();
}

// Handed to the server routines as their progress callback: a text shows the strip, an empty text
// hides it.
void TDataRepairFrm::ShowStatus(const std::string& text) {
  RepairPanel->setVisible(!text.empty());
  RepairPanel->setText(Q(text));
  QApplication::processEvents();
}

void TDataRepairFrm::RunCommand(const std::function<void()>& command) {
  const bool local = Global.DatabaseMode != 1;
  // The callbacks process events while a command is at work, so an enabled button could start a
  // second command inside the first.
  for (QPushButton* button : {OKSBtn, C119SBtn, AdvanceSBtn, RecoverySBtn, ExitSBtn})
    button->setEnabled(false);
  if (local) {
    MainPanel->hide();
    FileLBox->show();
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    command();
  } catch (const std::exception& error) {
    // The wait cursor is lifted while the message is up and then set again, so that the single
    // restore below balances both the normal and the failed path.
    QApplication::restoreOverrideCursor();
    ShowMessageBox(Utf8ToBig5(error.what()), mtError, mbOK);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  QApplication::restoreOverrideCursor();
  for (QPushButton* button : {OKSBtn, C119SBtn, AdvanceSBtn, RecoverySBtn, ExitSBtn})
    button->setEnabled(true);
  // The notes lie over the list again once the command is over.
  if (local) {
    FileLBox->hide();
    MainPanel->show();
  }
}

void TDataRepairFrm::OKSBtnClick() {
  RunCommand([this] {
    RepairPlace place = MainRepairPlace();
    place.OnTable = [this](const std::string& table) { SelectTable(table); };
    // The database itself tells which routine applies. Both get OnTable through place, and the
    // server routine takes a status callback as well.
    if (place.Db->IsShared())
      OptimizeServerTables(place, [this](const std::string& text) { ShowStatus(text); });
    else
      DailyRebuild(place);
  });
}

void TDataRepairFrm::C119SBtnClick() {
  RunCommand([this] {
    RepairPlace place = MainRepairPlace();
    place.OnTable = [this](const std::string& table) { SelectTable(table); };
    if (place.Db->IsShared())
      RepairServerTables(place, [this](const std::string& text) { ShowStatus(text); });
    else
      RescueTables(place);
  });
}

// Does not go through RunCommand: the work happens in a modal form, and the table names are read
// again once it closes.
void TDataRepairFrm::AdvanceSBtnClick() {
  TForceRepairDBaseFrm form(this);
  form.exec();
  FormShow();
}

// Has no server branch; FormShow hides its button when DatabaseMode is 1.
void TDataRepairFrm::RecoverySBtnClick() {
  RunCommand([this] {
    RepairPlace place = MainRepairPlace();
    place.OnTable = [this](const std::string& table) { SelectTable(table); };
    CopyBackFromDayCopies(place);
  });
}

void TDataRepairFrm::ExitSBtnClick() { reject(); }

}  // namespace vyr
