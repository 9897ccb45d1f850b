/*
 * Runs the mail and FTP dialog against local SMTP and FTP test servers and a real address book
 * table. Each test first fills the EMailFTP table and sets the global switches, then constructs
 * the form, because the form picks its opening page and current entry from them. Results are
 * checked at both ends: what the server received, and the messages and EmailLog rows the program
 * left. A test that needs a server is skipped when its Python package is missing.
 */
#include "edi/etrade/ui/EMailFTPFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/FtpSitePasswords.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"
#include "support/SmtpTestServer.h"

namespace vyr::test {
using namespace literals;

namespace {

class EMailFTPFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    // local holds the files to send, and site is the FTP server's root with in as the upload
    // folder below it.
    for (const char* folder : {"cfg", "local", "site/in"})
      std::filesystem::create_directories(FolderPath() / folder);
    for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
    files_ = {WriteFile("local/A01.DBD", "first file"), WriteFile("local/A02.PDF", "the second file")};
  }

  // Type E is a mail recipient and F an FTP site. For a site, address is host/folder and note
  // carries the port.
  void AddRow(const std::string& code, const std::string& type, const std::string& address,
              const std::string& user = "", const std::string& note = "") {
    Table book("EMailFTP");
    book.Open();
    book.Append();
    book.FieldByName("Code").SetAsString(code);
    book.FieldByName("Type").SetAsString(type);
    book.FieldByName("Address").SetAsString(address);
    book.FieldByName("UserID").SetAsString(user);
    book.FieldByName("Note").SetAsString(note);
    book.Post();
  }

  // Walks the result and counts, so a type with nothing logged gives 0.
  int LogRows(const std::string& type) {
    Query rows;
    rows.SetSQL("Select * From `EmailLog` Where `Type` = '" + type + "'");
    rows.Open();
    int count = 0;
    for (; !rows.Eof(); rows.Next()) ++count;
    return count;
  }

  std::vector<std::string> files_;
};

// Two files mailed straight by SMTP to two of three recipients arrive with
// their attachments, and the log keeps a row for each file; a file that does
// not exist is not offered.
TEST_F(EMailFTPFrmTest, MailsTheFilesToTheChosenRecipients) {
  SmtpTestServer server(Folder() + "mails");
  if (!server.Available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  Global.Settings.Texts["eMailSMTP"] = server.Host();
  Global.Settings.Texts["eMailName"] = "Broker";
  Global.eMailAddress = "me@broker.test";
  Global.eMailByVYR = true;
  // This switch decides the opening page: true gives the mail page, false the FTP page. Set it
  // before the form is constructed.
  Global.Settings.Switches["SelectEMailFirst"] = true;
  for (const char* code : {"ACME", "BOLT", "CROWN"}) AddRow(code, "E", std::string(code) + "@customer.test");

  TEMailFTPFrm form;
  for (const std::string& file : files_) form.AddFile(file);
  // The combo box must still count 2 afterwards, as this file was never created.
  form.AddFile(Folder() + "local/MISSING.TXT");
  form.show();
  ASSERT_TRUE(form.EMailPage());
  EXPECT_EQ(form.findChild<QComboBox*>("EMailCBox")->count(), 2);
  // No recipient is chosen yet, so this press must send nothing; the single mail counted further
  // down confirms it.
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "請選擇收件人 !");

  form.findChild<QLineEdit*>("EMailEdit")->setText(QString::fromUtf8("報單"));
  form.SelectCodes({"ACME", "CROWN"});
  EXPECT_EQ(form.Summary(), "點選的名單(2個)"_b5);
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "eMail 已成功送出");
  // Both recipients share one mail, so the server holds one and not two.
  const std::vector<std::string> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  // Compares just the envelope part, up to the first blank line; BOLT must not appear in it.
  EXPECT_EQ(mails[0].substr(0, mails[0].find("\n\n")),
            "FROM me@broker.test\nTO ACME@customer.test;CROWN@customer.test");
  EXPECT_NE(mails[0].find("filename=\"A02.PDF\""), std::string::npos);
  // Rows are counted by file: two files to two recipients give 2 rows, not 4.
  EXPECT_EQ(LogRows("E"), 2);
}

// The FTP page uploads the files to the current site and closes with the
// count; an empty list shows its placeholder and still ends as sent.
TEST_F(EMailFTPFrmTest, UploadsTheFilesToTheCurrentSite) {
  FtpTestServer ftp((FolderPath() / "site").string());
  if (!ftp.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  // The port is known only once the server runs, so it travels in the note as "Port: n".
  AddRow("SITE", "F", "127.0.0.1/in", FtpTestServer::kUser, "Port: " + std::to_string(ftp.Port()));
  // The password is kept apart from the address book row and found by its code, so SITE must match
  // the row above.
  ASSERT_TRUE(WriteFtpSitePassword("SITE", FtpTestServer::kPassword));
  Global.Settings.Switches["SelectEMailFirst"] = false;

  TEMailFTPFrm form;
  for (const std::string& file : files_) form.AddFile(file);
  form.show();
  ASSERT_FALSE(form.EMailPage());
  // The only F row is current without any selection by the test.
  EXPECT_EQ(form.Summary(), "SITE (127.0.0.1/in)");
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "成功傳送了 2 個檔案。");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "site/in/A02.PDF"));
  EXPECT_EQ(LogRows("F"), 2);

  TEMailFTPFrm empty;
  empty.show();
  EXPECT_EQ(empty.findChild<QComboBox*>("FTPCBox")->currentText(), QString::fromUtf8("沒有可外傳的檔案"));
  // The placeholder is text in the combo box, not a file, so the count reported has to be 0.
  empty.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(), "成功傳送了 0 個檔案。");
}

// The address book is kept from the e-mail page: a new row and a change go
// through the row window, a Code the book has already is refused, a delete
// asks first; without the right nothing opens.
TEST_F(EMailFTPFrmTest, AddressBookRowsAreEditedFromTheMailPage) {
  Global.Settings.Switches["SelectEMailFirst"] = true;
  AddRow("ACME", "E", "acme@customer.test");
  TEMailFTPFrm form;
  form.show();
  ASSERT_TRUE(form.EMailPage());
  // Fills the row window that the next click opens and confirms it.
  const auto fillRow = [](const char* code, const char* address) {
    // The row window is modal and blocks the click that opens it. A zero timer fires once that
    // window's event loop runs, so fillRow has to be called before the click.
    QTimer::singleShot(0, [code, address] {
      auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      window->findChild<QLineEdit*>("CodeEdit")->setText(code);
      window->findChild<QLineEdit*>("AddressEdit")->setText(address);
      window->accept();
    });
  };
  // With both flags off the insert is refused before a window opens, which is why no fillRow is
  // queued here.
  Global.Supervisor = false;
  Global.EMailFTPHasVanId = false;
  form.InsertBtnClick();
  EXPECT_EQ(ui->Texts().back(), "只有最高管理員的權限才可更改資料 !");
  Global.Supervisor = true;
  fillRow("BOLT", "bolt@customer.test");
  form.InsertBtnClick();
  EXPECT_EQ(form.CurrentRow().Code, "BOLT");
  EXPECT_EQ(form.CurrentRow().Address, "bolt@customer.test");
  // The current row is BOLT, and renaming it to ACME collides with the row added at the start.
  fillRow("ACME", "other@customer.test");
  form.EditBtnClick();
  EXPECT_EQ(ui->Texts().back(), "主鍵值重複 !");
  // The refused edit left BOLT current and unchanged, so this one renames it to BOLTS.
  fillRow("BOLTS", "bolts@customer.test");
  form.EditBtnClick();
  Query mode;
  mode.SetSQL("Select `Mode`, `Address` From `EMailFTP` Where `Code` = 'BOLTS'");
  mode.Open();
  ASSERT_FALSE(mode.IsEmpty());
  // The test never enters a Mode, so this value is supplied by the program.
  EXPECT_EQ(mode.FieldByName("Mode").AsString(), "O");
  EXPECT_EQ(mode.FieldByName("Address").AsString(), "bolts@customer.test");
  // The book holds ACME and BOLTS at this point. No must keep both and Yes must remove one, which
  // leaves the count of 1 checked at the end.
  ui->Answer(mrNo);
  form.DeleteBtnClick();
  ui->Answer(mrYes);
  form.DeleteBtnClick();
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
  Query left;
  left.SetSQL("Select Count(*) From `EMailFTP`");
  left.Open();
  EXPECT_EQ(left.Fields(0).AsInteger(), 1);
}

}  // namespace
}  // namespace vyr::test
