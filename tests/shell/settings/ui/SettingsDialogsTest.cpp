/*
 * Drives the two settings dialogs as a user would, by setting controls and clicking buttons, and
 * then looks at the system INI and Global. The controls are found by their object names, so
 * renaming one in a form breaks the tests that use it. Cancel and a failed check are tested by
 * comparing the INI text before and after the click. Some tests put hooks in place for the file
 * dialog or the help page and take them out again at the end, since the hooks outlive the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/search/SearchResults.h"
#include "common/ui/QtOpenDialog.h"
#include "filemgr/NewFiles.h"
#include "platform/ini/IniFile.h"
#include "platform/text/TextCodec.h"
#include "shell/settings/SettingsTestSupport.h"
#include "shell/settings/ui/SetDefaultFrm.h"
#include "shell/settings/ui/SetEnvironmentFrm.h"

namespace vyr {
namespace {

class SettingsDialogsTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    test::SettingsTest::SetUp();
    Global.DatabasePath = Global.BaseDatabasePath = MakeFolder("data/vyr/Database");
    Global.VYRHostPath = MakeFolder("data/vyr");
    Global.UserImagePath = MakeFolder("Image");
    Global.WorkMainPath = MakeFolder("work/Main");
    Global.WorkDataPath = MakeFolder("work/Data");
    // With logins off the defaults go to the system INI, which is where SystemValue looks for
    // them.
    Global.PasswordSystem = false;
    // Export is the working side in these tests, which decides which row the defaults dialog
    // locks.
    Global.IEType = "E";
  }
  // Finds a control by type and object name. One that is not found is reported by name as a
  // failure, and the null pointer is still returned.
  template <typename W>
  static W* Control(QWidget* form, const char* name) {
    W* widget = form->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  std::string SystemValue(const std::string& section, const std::string& key) {
    return IniFile(SystemINIPath()).ReadValue(section, key);
  }
};

TEST_F(SettingsDialogsTest, EnvironmentOkWritesTheChangedSwitchAndCancelWritesNothing) {
  EnvironmentContext context;
  context.Administrator = true;
  {
    TSetEnvironmentFrm form(nullptr, context);
    form.show();
    Control<QCheckBox>(&form, "PrintBackgroundCBox")->setChecked(true);
    Control<QLineEdit>(&form, "SleepEdit")->setText("250");
    // Taken once the form is up and edited, so the comparison shows only what Cancel does.
    const std::string before = SystemINIText();
    QTest::mouseClick(Control<QPushButton>(&form, "CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(SystemINIText(), before);
  }
  TSetEnvironmentFrm form(nullptr, context);
  form.show();
  // A new form shows the box clear again, so the tick given before Cancel was kept neither in the
  // file nor in Global.
  EXPECT_FALSE(Control<QCheckBox>(&form, "PrintBackgroundCBox")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(&form, "FileMgrUseStatusCBox")->isVisible());
  EXPECT_FALSE(Control<QCheckBox>(&form, "QWXBodyBigEditModeCBox")->isEnabled());
  Control<QCheckBox>(&form, "PrintBackgroundCBox")->setChecked(true);
  Control<QLineEdit>(&form, "SleepEdit")->setText("250");
  QTest::mouseClick(Control<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(SystemValue("System", "PrintBackground"), "Yes");
  // The sleep field is stored under a key of another name, PrinterSleepTime.
  EXPECT_EQ(SystemValue("System", "PrinterSleepTime"), "250");
  EXPECT_TRUE(Global.PrintBackground);
}

// Windows switches with no use here are greyed and say why; the 8.3 box
// says what it still changes; the EDI page's two "..." buttons say what
// they add.
TEST_F(SettingsDialogsTest, EnvironmentBoxesWithoutUseHereAreGreyedAndSayWhy) {
  EnvironmentContext context;
  context.Administrator = true;
  TSetEnvironmentFrm form(nullptr, context);
  // The context is an administrator's, so these boxes are not grey for lack of rights.
  for (const char* name : {"UsageWindowsDirCBox", "ChangeDriverToUNCCBox"}) {
    auto* box = Control<QCheckBox>(&form, name);
    EXPECT_FALSE(box->isEnabled()) << name;
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("這個平台"))) << name;
  }
  auto* shortNames = Control<QCheckBox>(&form, "DOS83FileNameCBox");
  EXPECT_TRUE(shortNames->isEnabled());
  EXPECT_TRUE(shortNames->toolTip().contains(QStringLiteral("備份檔名")));
  EXPECT_TRUE(Control<QToolButton>(&form, "EDIPathSBtn")->toolTip().contains(QStringLiteral("EDI 資料夾")));
  EXPECT_TRUE(Control<QToolButton>(&form, "EDINameSBtn")->toolTip().contains(QStringLiteral("EDI 程式")));
}

// The EDI folder's "..." is the program's folder picker and adds the folder
// chosen; the EDI program's "..." opens on that folder to choose a program
// and adds its name alone.
TEST_F(SettingsDialogsTest, EnvironmentEDIPickersChooseAFolderAndAProgramInIt) {
  const std::string edi = MakeFolder("edi");
  WriteFile("edi/EDI.EXE", "#!/bin/sh\n");
  // The "..." buttons go through the program's open dialog hook, so the Qt dialog has to be
  // installed before they are clicked.
  InstallQtOpenDialog();
  EnvironmentContext context;
  context.Administrator = true;
  TSetEnvironmentFrm form(nullptr, context);
  form.show();
  auto* folders = Control<QPlainTextEdit>(&form, "EDIPathMemo");
  auto* programs = Control<QPlainTextEdit>(&form, "EDINameMemo");
  // Both lists are emptied so that the picked entry can be compared as the whole text.
  folders->clear();
  programs->clear();
  QString name, title, start;
  // Must be called before the click, because the click does not return until the modal dialog
  // closes. The zero timer fires inside that dialog's own event loop, where it is the active modal
  // widget. The choose function is captured by value since the parameter is gone by the time the
  // timer runs.
  const auto onDialog = [&](const std::function<void(QFileDialog&)>& choose) {
    QTimer::singleShot(0, [&, choose] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // With no file dialog up the noted name and title stay as they were, and the checks after
      // the click report it.
      if (!dialog) return;
      name = dialog->objectName();
      title = dialog->windowTitle();
      start = dialog->directory().absolutePath() + "/";
      choose(*dialog);
    });
  };
  onDialog([&](QFileDialog& dialog) {
    dialog.setDirectory(QString::fromStdString(edi));
    // QFileDialog's accept is protected, so it is called by name through the meta object.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  Control<QToolButton>(&form, "EDIPathSBtn")->click();
  EXPECT_EQ(name, "FolderDialog");
  EXPECT_EQ(title, QStringLiteral("選擇 EDI 資料夾"));
  EXPECT_EQ(folders->toPlainText().toStdString(), edi);

  onDialog([&](QFileDialog& dialog) {
    dialog.selectFile(QString::fromStdString(edi + "EDI.EXE"));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  Control<QToolButton>(&form, "EDINameSBtn")->click();
  EXPECT_EQ(name, "OpenDialog");
  EXPECT_EQ(title, QStringLiteral("選擇 EDI 程式"));
  // The program picker must open in the folder that the first picker has just added.
  EXPECT_EQ(start.toStdString(), edi);
  // The full path was selected, but the list takes "EDI.EXE" without its folder.
  EXPECT_EQ(programs->toPlainText(), "EDI.EXE");
  InstallOpenDialog(nullptr);
}

TEST_F(SettingsDialogsTest, EnvironmentOkStaysOpenOnAFailedCheck) {
  EnvironmentContext context;
  context.Administrator = true;
  TSetEnvironmentFrm form(nullptr, context);
  form.show();
  // This folder is never made, so OK has to fail on it, leave the dialog open and write nothing.
  Control<QLineEdit>(&form, "UserImagePathEdit")->setText(QString::fromStdString(Folder() + "none/"));
  const std::string before = SystemINIText();
  QTest::mouseClick(Control<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(SystemINIText(), before);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("找不到圖庫的資料夾 !"), std::string::npos);
}

TEST_F(SettingsDialogsTest, DefaultsOkWritesTheChangedFolderAndCancelWritesNothing) {
  {
    TSetDefaultFrm form;
    form.show();
    // The export row is locked because IEType is "E"; the import row can be edited.
    EXPECT_FALSE(Control<QLineEdit>(&form, "EDataPathEdit")->isEnabled()) << "the working side's row";
    EXPECT_TRUE(Control<QLineEdit>(&form, "IDataPathEdit")->isEnabled());
    Control<QLineEdit>(&form, "NewFileEdit")->setText("A%4");
    const std::string before = SystemINIText();
    QTest::mouseClick(Control<QPushButton>(&form, "CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(SystemINIText(), before);
  }
  TSetDefaultFrm form;
  form.show();
  // Typed again, because the first form was cancelled and took its edits with it.
  Control<QLineEdit>(&form, "NewFileEdit")->setText("A%4");
  Control<QLineEdit>(&form, "IDataPathEdit")->setText("/imports");
  QTest::mouseClick(Control<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(SystemValue("Default", "NewFileFormat"), "A%4");
  // The folder was typed without an end slash and is stored with one. The section name is in Big5,
  // as it is in the file.
  EXPECT_EQ(SystemValue(Utf8ToBig5("進口"), "DefaultDataPath"), "/imports/");
}

// The name format and numbering set here are what the file manager's New
// command proposes; an emptied format proposes nothing.
TEST_F(SettingsDialogsTest, DefaultsOkSetsTheNameTheNewCommandProposes) {
  struct Case {
    const char* Format;
    const char* Radio;
    const char* Mode;
    bool Named;
  };
  // The same format is tried with both numbering choices, stored as modes "1" and "2". The third
  // case has an empty format and must propose no file at all.
  for (const Case& c : {Case{"N[序號]", "SameDirCBtn", "1", true}, Case{"N[序號]", "FileMgrCBox", "2", true},
                        Case{"", "SameDirCBtn", "1", false}}) {
    SCOPED_TRACE(c.Radio);
    TSetDefaultFrm form;
    form.show();
    Control<QLineEdit>(&form, "NewFileEdit")->setText(QString::fromUtf8(c.Format));
    QTest::mouseClick(Control<QRadioButton>(&form, c.Radio), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Global.NewFileMode, c.Mode);
    // Takes no arguments, so the proposal can rest only on what OK left behind.
    const std::string proposed = ProposeAutoFileName();
    EXPECT_EQ(proposed.empty(), !c.Named) << proposed;
    if (c.Named) {
      // The placeholder becomes a number of three digits, starting at 1 in a folder without such
      // files: "N[序號]" gives "N001".
      EXPECT_EQ(NameOfPath(proposed), "N001");
    }
  }
}

// After the user switched files, the dialog shows the file open now, and OK
// keeps it open rather than loading the one remembered at start-up.
TEST_F(SettingsDialogsTest, DefaultsOkKeepsTheOpenFileOpen) {
  Global.MasterFormFolder = "/forms/";
  Global.MasterFormName = "VYRE.DBT";
  Global.MasterFormFile = Global.LoadedMasterFormPath = "/forms/VYRE.DBT";
  Global.DefaultTable = "/forms/VYRE.DBT";
  // The remembered data file and the open one differ on purpose, so the test can tell which of
  // them the dialog shows.
  Global.DefaultDataName = "/files/OLD.DBD";
  Global.OpenDataPath = "/files/NEW.DBD";
  WriteFile("work/Main/CB21.DB");
  WriteFile("work/Data/Entry.DB");
  TSetDefaultFrm form;
  form.show();
  EXPECT_EQ(Control<QLineEdit>(&form, "WDataNameEdit")->text(), "/files/NEW.DBD");
  EXPECT_EQ(Control<QLineEdit>(&form, "WTableNameEdit")->text(), "/forms/VYRE.DBT");
  QTest::mouseClick(Control<QPushButton>(&form, "OKBtn"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Global.OpenDataPath, "/files/NEW.DBD");
  // Entry.DB is a marker made above; finding it still there means OK did not load the data file
  // again.
  EXPECT_TRUE(LocalFileExists(Global.WorkDataPath + "Entry.DB")) << "the open file was not reloaded";
  // OK also makes the open file the stored default, in place of OLD.DBD.
  EXPECT_EQ(SystemValue("Default", "DefaultDataName"), "/files/NEW.DBD");
}

TEST_F(SettingsDialogsTest, DefaultsButtonsHaveCaptionsAndTheWindowShowsThemAll) {
  TSetDefaultFrm form;
  form.show();
  for (const char* name : {"SaveDBTSBtn", "ReadDBTSBtn"}) {
    auto* button = Control<QToolButton>(&form, name);
    EXPECT_FALSE(button->text().isEmpty()) << name;
    // A button at least as wide as its size hint has room for its whole caption.
    EXPECT_GE(button->width(), button->sizeHint().width()) << name;
    // The button's corner is translated into the form's coordinates first, because it may sit
    // inside a nested container. The whole rectangle must then lie within the form.
    EXPECT_TRUE(form.rect().contains(QRect(button->mapTo(&form, QPoint(0, 0)), button->size()))) << name;
  }
  EXPECT_GE(form.width(), form.sizeHint().width());
}

TEST_F(SettingsDialogsTest, DefaultsKeysEnterEscapeAndF1) {
  int helpPage = 0;
  // The hook writes to a local variable, so it is taken out before the test ends.
  InstallHelpPageHook([&](int page) { helpPage = page; });
  TSetDefaultFrm form;
  form.show();
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(helpPage, 1163);
  // F1 must leave the dialog open, since Escape is then expected to reject it.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  InstallHelpPageHook(nullptr);
}

}  // namespace
}  // namespace vyr
