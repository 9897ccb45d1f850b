// The tools menu's 還原成表單檔的預設值 on a new data file of the starter
// import form restores a listed header entry and saves the file; the
// settings menu's 調整報表字型及位置 opens the layout editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "shell/defaultvalues/DefaultValues.h"

namespace vyr {
namespace {

class FormDefaultEntryTest : public test::FirstStartTest {
 protected:
  // Runs the entry and hands its modal dialog to act; the dialog's name.
  QString RunEntry(TVYRFrm& window, const char* entry, const std::function<void(QWidget&)>& act) {
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        name = dialog->objectName();
        act(*dialog);
      }
    });
    QAction* action = window.MenuEntry(entry);
    action->setEnabled(true);
    action->trigger();
    return name;
  }
};

TEST_F(FormDefaultEntryTest, RestoringTheOpenFileWritesTheListedDefaultIntoTheSavedFile) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150002.DBD");
  if (HasFatalFailure()) return;
  // A header entry the starter form fills when a file is opened.
  int entryNo = 0;
  std::string formula;
  Table defaults("CB21", Global.WorkMainPath);
  defaults.Open();
  for (defaults.First(); !defaults.Eof() && entryNo == 0; defaults.Next()) {
    const std::string mode = Trim(defaults.FieldByName("FormularMode").AsString());
    formula = defaults.FieldByName("Formular").AsString();
    if ((mode == "I" || mode == "S") && !Trim(formula).empty() && !formula.starts_with("/"))
      entryNo = static_cast<int>(defaults.FieldByName("EntryNo").AsInteger());
  }
  ASSERT_GT(entryNo, 0);
  WriteWorkEntryField(entryNo, "CHANGED");
  ASSERT_TRUE(EnsureValueMapTable());
  Table list(kValueMapTable);
  list.Open();
  list.Append();
  list.FieldByName("IEType").SetAsString(Global.IEType);
  list.FieldByName("Type").SetAsString("E");
  list.FieldByName("No").SetAsInteger(entryNo);
  list.Post();
  list.Close();

  const QString name = RunEntry(window, "MenuResetDefaultValue", [](QWidget& dialog) {
    dialog.findChild<QAbstractButton*>("EmptyCBox")->click();
    dialog.findChild<QPushButton*>("OKBtn")->click();
  });
  EXPECT_EQ(name, "SetDefaultValueFrm");
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Messages().back().Text, "執行完成。");
  const std::string folder = Folder() + "readback/";
  std::filesystem::create_directories(ToFsPath(folder));
  ASSERT_TRUE(MakeWorkTables(folder, true, false));
  ASSERT_TRUE(ReadDBDToFolder(Global.OpenDataFolder + Global.OpenDataName, folder, true, false));
  EXPECT_EQ(ReadEntryFieldIn(folder, entryNo), ReadEntryFieldIn(Global.WorkDataPath, entryNo));
  EXPECT_NE(ReadEntryFieldIn(folder, entryNo), "CHANGED");

  EXPECT_EQ(RunEntry(window, "GenReportSpecMenuItem", [](QWidget& dialog) { dialog.close(); }),
            "UpdateReportSpecFrm");
}

}  // namespace
}  // namespace vyr
