/*
 * Triggers main-window menu entries and checks, by object name, which modal window each one opens.
 * The fixture first builds a session with its own work folders, a logged-in user with the update
 * right, and a form and data file marked as loaded. Each test then goes through Opened, which
 * returns an empty name when an entry is refused, so taking one precondition away shows as "".
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class CustomerImportEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"FileMgr", "HAWB"}) db->CreateTable(*TableCatalogue().Find(table));
    Global.WorkSourcePath = Folder() + "source/";
    Global.WorkMainPath = Folder() + "main/";
    Global.WorkDataPath = Folder() + "data/";
    for (const std::string& folder : {Global.WorkSourcePath, Global.WorkMainPath, Global.WorkDataPath})
      std::filesystem::create_directories(ToFsPath(folder));
    Global.LoggedIn = true;
    Global.CanUpdate = true;
    // The label and the bare name below are all that marks a form and a data file as loaded;
    // nothing is read from disk here.
    window.State().TableNameLabel = "FORM";
    Global.OpenDataBareName = "DECL1";
    Global.IEType = "E";
  }
  // The object name of the modal window the entry opens ("" when none).
  std::string Opened(const char* entry) {
    std::string name;
    // The timer lives only as long as this call, so that an entry that opens
    // nothing leaves no closer behind for the next test's windows.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&name] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        name = dialog->objectName().toStdString();
        dialog->close();
      }
    });
    // Must start before the trigger: a modal window blocks trigger() in its own event loop, and
    // the timer fires inside that loop to close it.
    closer.start(0);
    QAction* action = window.MenuEntry(entry);
    EXPECT_NE(action, nullptr) << entry;
    // EXPECT_NE records the failure but goes on, so this return keeps a missing entry from being
    // dereferenced.
    if (!action) return {};
    EXPECT_TRUE(action->isEnabled()) << entry;
    action->trigger();
    return name;
  }
  TVYRFrm window;
};

TEST_F(CustomerImportEntryTest, EachEntryOpensItsWindow) {
  const std::pair<const char*, const char*> entries[] = {
      {"MenuExchangeData", "TExchangeDataFrm"},    {"MenuSearchHAWB", "LoadHAWBFrm"},
      {"ImportBrevanMeunItem", "ImportBrevanFrm"}, {"ImportBrevanMeunItem_A", "ImportBrevanFrm"},
      {"Plen5203DataItemMenu", "ImportPlenFrm"},   {"Plen5203DataItemMenu_A", "ImportPlenFrm"},
  };
  for (const auto& [entry, form] : entries) EXPECT_EQ(Opened(entry), form) << entry;
}

TEST_F(CustomerImportEntryTest, TheExchangeNeedsTheRightToChangeData) {
  // Opened still expects the action to be enabled, so the refusal has to come when it is
  // triggered, not from greying.
  Global.CanUpdate = false;
  EXPECT_EQ(Opened("MenuExchangeData"), "");
  // The right is given back so that only the missing data file can explain the next refusal.
  Global.CanUpdate = true;
  Global.OpenDataBareName.clear();
  EXPECT_EQ(Opened("MenuSearchHAWB"), "");
  EXPECT_EQ(ui->Texts().back(), "資料檔尚未載入 !");
}

}  // namespace
}  // namespace vyr
