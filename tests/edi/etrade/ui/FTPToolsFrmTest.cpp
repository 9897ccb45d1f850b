/*
 * Drives the FTP window, its transfer history and its site editor against a small FTP server that
 * runs for the length of a test. SetUp writes two sites into the EMailFTP table, stores a password
 * for one of them and installs a save dialog that answers by itself, so a download runs from login
 * to written file without a user. The tests then click the forms' own buttons and check what is
 * left behind: the fetched file, the EmailLog row, the stored password. Server, database tables
 * and dialog hook must be in place before a form is built, because the forms fill their lists from
 * them.
 */
#include "edi/etrade/ui/FTPToolsFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/ui/FtpSitesFrm.h"
#include "edi/etrade/ui/ShowEMailFTPLogFrm.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
using namespace literals;

namespace {

// Keeps the server and the recorded dialog requests as members, since the forms and the dialog
// hook use them while the test body runs.
class FTPToolsFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    // The server serves "site", the sites' address opens its subfolder "in", and downloads land in
    // "local".
    for (const char* folder : {"cfg", "local", "site/in"})
      std::filesystem::create_directories(FolderPath() / folder);
    for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
    server_ = std::make_unique<FtpTestServer>((FolderPath() / "site").string());
    // Skipping here leaves out the test body, but GoogleTest still runs TearDown, which therefore
    // must cope with a SetUp that stopped at this line.
    if (!server_->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    WriteFile("site/in/ORDER.TXT", "order lines");
    Table sites("EMailFTP");
    sites.Open();
    // FIRST is appended before AGENT, yet the forms show AGENT in row 0 and FIRST in row 1; the
    // row numbers used in the tests rest on that order.
    for (const char* code : {"FIRST", "AGENT"}) {
      sites.Append();
      sites.FieldByName("Code").SetAsString(code);
      sites.FieldByName("Type").SetAsString("F");
      sites.FieldByName("Address").SetAsString("127.0.0.1/in");
      sites.FieldByName("UserID").SetAsString(FtpTestServer::kUser);
      // The address carries no port, so the server's port travels in the note as "Port: " and the
      // number.
      sites.FieldByName("Note").SetAsString("Port: " + std::to_string(server_->Port()));
      sites.Post();
    }
    // FIRST is left without a password on purpose: the refused guest login and the empty password
    // cell depend on it.
    ASSERT_TRUE(WriteFtpSitePassword("AGENT", FtpTestServer::kPassword));
    // Answers with the offered file name inside "local" and records the request. The start folder
    // is not used for the answer, so the tests check it through requests_.
    InstallSaveDialog([this](const SaveDialogRequest& request) {
      requests_.push_back(request);
      return Folder() + "local/" + request.FileName;
    });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to go before the fixture does.
    InstallSaveDialog(nullptr);
    MainDatabaseTest::TearDown();
  }

  // Finds a widget by object name. The check is an EXPECT because ASSERT can't be used in a
  // function that returns a value.
  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Connects to the site, opens the start folder and downloads its file.
  static void FetchOrder(TFTPToolsFrm& form) {
    // The button toggles the connection, so the form must be disconnected when this helper is
    // called. An ASSERT that fails in here ends the helper, not the calling test.
    Child<QPushButton>(form, "ConnectButton")->click();
    ASSERT_TRUE(form.Connected());
    EXPECT_EQ(Child<QLineEdit>(form, "DirectoryEdit")->text(), "/in");
    auto* list = Child<QTreeWidget>(form, "DirectoryListBox");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "ORDER.TXT");
    list->setCurrentItem(list->topLevelItem(0));
    Child<QPushButton>(form, "DownloadButton")->click();
  }

  std::unique_ptr<FtpTestServer> server_;
  std::vector<SaveDialogRequest> requests_;
};

// The start site is selected, the file is fetched into the folder asked for,
// and the history shows the one transfer.
TEST_F(FTPToolsFrmTest, FetchesAFileFromTheStartSiteAndShowsItsHistory) {
  TFTPToolsFrm form;
  form.StartSite = "AGENT";
  form.DownloadFolder = Folder() + "local/source.TXT";
  form.show();
  ASSERT_EQ(Child<QComboBox>(form, "FTPSiteCBox")->count(), 2);
  EXPECT_TRUE(Child<QComboBox>(form, "FTPSiteCBox")->currentText().startsWith("AGENT    127.0.0.1/in"));
  EXPECT_FALSE(Child<QPushButton>(form, "UploadButton")->isEnabled());
  // Nothing chosen: the download asks for a choice first.
  Child<QPushButton>(form, "ConnectButton")->click();
  // Clears the selection after connecting, so that the click on download meets a connected site
  // with no file chosen.
  Child<QTreeWidget>(form, "DirectoryListBox")->setCurrentItem(nullptr);
  Child<QPushButton>(form, "DownloadButton")->click();
  EXPECT_EQ(ui->Texts().back(), "要先選擇下載的檔案。");
  Child<QPushButton>(form, "ConnectButton")->click();
  // The second click on the same button has logged out again, which FetchOrder needs, as its own
  // click would otherwise disconnect.
  EXPECT_FALSE(form.Connected());

  FetchOrder(form);
  // One request proves that the refused download above did not get as far as the save dialog.
  ASSERT_EQ(requests_.size(), 1u);
  // The dialog starts in the folder part of DownloadFolder: "local/source.TXT" gives "local/", and
  // the saved file takes the server's name ORDER.TXT instead of source.TXT.
  EXPECT_EQ(requests_[0].InitialFolder, Folder() + "local/");
  EXPECT_EQ(form.DownloadedFile(), Folder() + "local/ORDER.TXT");
  std::ifstream fetched(FolderPath() / "local/ORDER.TXT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fetched), {}), "order lines");

  TShowEMailFTPLogFrm history("F");
  // The site was connected twice, but the one row shows that logins are not logged as transfers.
  ASSERT_EQ(history.RowCount(), 1);
  auto* grid = Child<QTableWidget>(history, "LogGrid");
  EXPECT_EQ(grid->item(0, 2)->text(), "下載自 127.0.0.1/in");
  EXPECT_FALSE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
  // Cancel takes back the note of the current row; Post keeps it.
  grid->item(0, 3)->setText("dropped");
  Child<QToolButton>(history, "NavCancel")->click();
  EXPECT_EQ(grid->item(0, 3)->text(), "");
  EXPECT_EQ(history.findChild<QToolButton*>("NavInsert"), nullptr);
  grid->item(0, 3)->setText("checked");
  Child<QToolButton>(history, "NavPost")->click();
  {
    // Reads the note through a separate Table to show that Post has already written it, before the
    // form is accepted. The block ends this Table before the accept.
    Table log("EmailLog");
    log.Open();
    EXPECT_EQ(log.FieldByName("Note").AsString(), "checked");
  }
  history.accept();
  Table log("EmailLog");
  log.Open();
  EXPECT_EQ(log.FieldByName("Note").AsString(), "checked");
}

// The import form's FTP button goes through the installed tool: OK after a
// download hands back the fetched file, a window closed without it nothing.
TEST_F(FTPToolsFrmTest, TheImportFetchGivesTheDownloadedFile) {
  ScopedHooks hooks;
  InstallFtpToolsForm();
  // Reads the function back after InstallFtpToolsForm and hands it to the scoped hooks, so these
  // two lines must stay in this order.
  hooks.Install(&ImportReaderHooks::FetchByFtp, HooksOf<ImportReaderHooks>().Installed().FetchByFtp);
  auto drive = [](bool fetch) {
    // The fetch call blocks in a modal window, so the clicks are queued first and run inside that
    // window's event loop. The flag is captured by value because drive has returned by then.
    QTimer::singleShot(0, [fetch] {
      auto* form = qobject_cast<TFTPToolsFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      if (!fetch) {
        // The site that keeps no password logs in as a guest and is refused.
        Child<QComboBox>(*form, "FTPSiteCBox")->setCurrentIndex(1);
        Child<QPushButton>(*form, "ConnectButton")->click();
        EXPECT_FALSE(form->Connected());
        form->reject();
        return;
      }
      FetchOrder(*form);
      Child<QPushButton>(*form, "ExitBtn")->click();
    });
  };
  drive(true);
  EXPECT_EQ(FetchImportFileByFtp(Folder() + "local/"), Folder() + "local/ORDER.TXT");
  drive(false);
  EXPECT_EQ(FetchImportFileByFtp(Folder() + "local/"), "");
}

// The top administrator keeps the sites: the password shows masked, a new
// site is written on OK, and the tool's site box lists it.
TEST_F(FTPToolsFrmTest, TheAdministratorKeepsTheSites) {
  // Set before the forms are built, as the edit button's visibility is checked on a form that has
  // not been shown yet.
  Global.Supervisor = true;
  {
    TFtpSitesFrm sites;
    ASSERT_EQ(sites.SiteCount(), 2);
    auto* grid = Child<QTableWidget>(sites, "EMailFTPGrid");
    EXPECT_EQ(grid->item(0, 3)->text(), "*******");
    EXPECT_EQ(grid->item(1, 3)->text(), "");
    // Asks the column's delegate for an editor directly, without opening the cell. The caller owns
    // what createEditor returns, hence the delete.
    QWidget* editor = grid->itemDelegateForColumn(3)->createEditor(grid, {}, grid->model()->index(0, 3));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->echoMode(), QLineEdit::Password);
    delete editor;
    Child<QPushButton>(sites, "AddBtn")->click();
    grid->item(2, 0)->setText("NEW");
    grid->item(2, 1)->setText("127.0.0.1/new");
    // The new password goes in under Qt::UserRole, apart from the display text, which is masked.
    grid->item(2, 3)->setData(Qt::UserRole, "new-pw");
    Child<QPushButton>(sites, "EditOKBtn")->click();
    EXPECT_EQ(sites.result(), QDialog::Accepted);
    grid->setCurrentCell(0, 0);
    // The answer is queued before the click because the delete asks at once. With No, the count
    // stays at 3: the two sites from SetUp and the added one.
    ui->Answer(mrNo);
    Child<QPushButton>(sites, "DeleteBtn")->click();
    EXPECT_EQ(sites.SiteCount(), 3);
  }
  EXPECT_EQ(ReadFtpSitePassword("NEW"), "new-pw");
  TFTPToolsFrm form;
  // isVisibleTo tells whether the button would show once the form does, so it works before show().
  EXPECT_TRUE(Child<QPushButton>(form, "EditFTPSiteSBtn")->isVisibleTo(&form));
  form.show();
  EXPECT_EQ(Child<QComboBox>(form, "FTPSiteCBox")->count(), 3);
}

}  // namespace
}  // namespace vyr::test
