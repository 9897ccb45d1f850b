// A first start on an empty home folder, as a new user meets the program:
// the login dialog asks before anything else, the service account logs in,
// the starter import master form is loaded, a data file is created in the
// user's data folder, a header value is saved, the file is closed and
// reopened from the recent files with the value still there.
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <filesystem>

#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/ui/QtOpenDialog.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

// The invoice number of the starter forms' header.
constexpr int kInvoiceEntry = 16010;

using ProgramEndToEndTest = test::FirstStartTest;

TEST_F(ProgramEndToEndTest, NewUserCreatesSavesAndReopensADeclaration) {
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  LogInWhenAsked(window, "TopVYR", "30274615");
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(loginSize_.isValid()) << "the first start asks for a login";
  // The login covers the screen.
  EXPECT_EQ(loginSize_, QGuiApplication::primaryScreen()->geometry().size());
  EXPECT_FALSE(fileMenuBehindLogin_) << "nothing to work with before the login";
  ASSERT_TRUE(Global.LoggedIn);
  EXPECT_TRUE(Global.Supervisor);
  EXPECT_TRUE(LocalFileExists(Global.DatabasePath + "VYRDATA.DB"));
  EXPECT_TRUE(window.MenuEntry("MenuLogout")->isVisible());

  // T loads the starter import master form; its name switches to import.
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.State().TableNameLabel, "VYRIStarter");
  EXPECT_EQ(Global.IEType, "I");

  // D starts in the user's data folder. A name Big5 cannot write is
  // refused in the dialog, and nothing is made.
  const std::string data = DataFolder();
  InstallOpenDialog([this](const OpenDialogRequest& request) {
    startFolder_ = request.InitialFolder;
    QFileDialog dialog;
    SetUpOpenDialog(dialog, request);
    dialog.selectFile(QString::fromStdString(request.InitialFolder) + QString::fromUtf8("简进.DBD"));
    return OpenDialogResult(dialog, true);
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(startFolder_, data);
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("U+7B80"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(data)));

  // D with a new name creates the data file.
  const std::string file = data + "A1150001.DBD";
  ChooseInDialog(file);
  ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_TRUE(LocalFileExists(file));

  ASSERT_TRUE(WriteWorkEntryField(kInvoiceEntry, "INV-2026-118"));
  Trigger(window, "MenuSaveData");
  Trigger(window, "MenuCloseFile");
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  EXPECT_TRUE(ReadWorkEntryField(kInvoiceEntry).empty());

  ASSERT_EQ(window.State().RecentFiles, std::vector<std::string>{file});
  Trigger(window, "RecentFile1");
  EXPECT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_EQ(ReadWorkEntryField(kInvoiceEntry), "INV-2026-118");
  window.close();
}

}  // namespace
}  // namespace vyr
