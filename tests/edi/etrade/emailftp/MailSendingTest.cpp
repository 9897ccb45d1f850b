/*
 * Follows outgoing mail from the address book through the recipient and settings rules to a local
 * SMTP server and the EmailLog table. Tests on the fixture work on the EMailFTP and EmailLog
 * tables of its database, while the rules that only compute texts and limits are tested without
 * one. The sending test fills the global settings first, because the mail is built from them, then
 * sends it, writes the log rows in a separate call and compares what the server stored. Company
 * filtering depends on global switches, which the tests set before they read the book.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/Base64.h"
#include "common/system/SecretSettings.h"
#include "common/system/SmtpMail.h"
#include "edi/etrade/emailftp/MailAddressBook.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/SmtpTestServer.h"

namespace vyr::test {
using namespace literals;

namespace {

class MailSendingTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    std::filesystem::create_directories(FolderPath() / "cfg");
    for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
  }

  // Writes the row straight into the table, past EnsureSupportDeskMailRow, so a test can prepare
  // an entry of another company. Type E marks a mail entry and F an FTP one; an empty vanId leaves
  // the row without a company.
  void AddRow(const std::string& vanId, const std::string& code, const std::string& type,
              const std::string& address) {
    Table book("EMailFTP");
    book.Open();
    book.Append();
    book.FieldByName("VANID").SetAsString(vanId);
    book.FieldByName("Code").SetAsString(code);
    book.FieldByName("Type").SetAsString(type);
    book.FieldByName("Address").SetAsString(address);
    book.Post();
  }
};

// Keeps order and duplicates, so comparing the result also checks how the book is sorted.
std::vector<std::string> CodesOf(const std::vector<MailBookRow>& rows) {
  std::vector<std::string> codes;
  for (const MailBookRow& row : rows) codes.push_back(row.Code);
  return codes;
}

// The filter is a prefix of Code compared as text: a quote or a wildcard in
// it finds nothing rather than changing the statement; a user of one company
// sees only its rows.
TEST_F(MailSendingTest, TheAddressBookFiltersByCodePrefixAndCompany) {
  AddRow("", "ACME", "E", "acme@example.test");
  AddRow("", "ACORN", "E", "acorn@example.test");
  AddRow("", "BOLT", "E", "bolt@example.test");
  // This code also starts with AC, so its absence from the mail lists below shows that the type is
  // filtered as well as the prefix.
  AddRow("", "ACFTP", "F", "127.0.0.1");
  // Added last but expected before BOLT, which shows that the rows come back ordered by Code and
  // not as inserted.
  AddRow("V2", "ACX", "E", "x@example.test");
  EXPECT_EQ(CodesOf(ReadMailAddressBook("E", "")),
            (std::vector<std::string>{"ACME", "ACORN", "ACX", "BOLT"}));
  // The blanks around the prefix are dropped before it is compared.
  EXPECT_EQ(CodesOf(ReadMailAddressBook("E", " AC ")), (std::vector<std::string>{"ACME", "ACORN", "ACX"}));
  EXPECT_TRUE(ReadMailAddressBook("E", "A') or ('1'='1").empty());
  EXPECT_TRUE(ReadMailAddressBook("E", "%").empty());
  EXPECT_EQ(CodesOf(ReadMailAddressBook("F", "")), (std::vector<std::string>{"ACFTP"}));

  // The company filter needs all three settings: the book has a company column, the user is no
  // supervisor, and a company is set. Rows with an empty VANID are then hidden too, which leaves
  // ACX alone.
  Global.EMailFTPHasVanId = true;
  Global.Supervisor = false;
  Global.VANID = "V2";
  EXPECT_EQ(CodesOf(ReadMailAddressBook("E", "")), (std::vector<std::string>{"ACX"}));
  // Global outlives the test, so the switch is turned off again for tests that run later in the
  // same process.
  Global.EMailFTPHasVanId = false;
}

// The mail form for the support desk finds the desk in the address book: the
// entry is made once, in the user's company, and never twice.
TEST_F(MailSendingTest, TheSupportDeskIsAddedToTheAddressBookOnce) {
  // An empty address adds nothing, so the book never gets a desk entry that cannot be mailed.
  EnsureSupportDeskMailRow("VYRHELP", "");
  EXPECT_TRUE(ReadMailAddressBook("E", "").empty());

  Global.EMailFTPHasVanId = true;
  Global.Supervisor = false;
  Global.VANID = "V2";
  // The same code under another company must neither count as the existing entry of V2 nor be
  // changed into it.
  AddRow("V1", "VYRHELP", "E", "old@example.test");
  // The first call stores the address without its blanks; the second finds the entry of V2 and
  // adds no other.
  EnsureSupportDeskMailRow("VYRHELP", " help@example.test ");
  EnsureSupportDeskMailRow("VYRHELP", "help@example.test");
  const std::vector<MailBookRow> rows = ReadMailAddressBook("E", "");
  // Stops the test on a wrong count, since rows[0] is read next.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Address, "help@example.test");
  Query query;
  query.SetSQL("Select `VANID`, `Mode` From `EMailFTP` Where `VANID` = 'V2'");
  query.Open();
  ASSERT_FALSE(query.IsEmpty());
  EXPECT_EQ(query.FieldByName("Mode").AsString(), "O");
  Global.EMailFTPHasVanId = false;
}

TEST(MailRulesTest, RecipientsSettingsAndSummaries) {
  struct Case {
    std::vector<std::string> selected;
    std::string current;
    bool copyOwner;
    std::string owner, expected;
  } cases[] = {
      {{"a@x.test", "", "b@x.test"}, "a@x.test", false, "me@x.test", "a@x.test;b@x.test"},
      {{"a@x.test", "b@x.test"}, "a@x.test", true, "me@x.test", "a@x.test;b@x.test;me@x.test"},
      {{"a@x.test"}, "c@x.test", true, "", "c@x.test"},
      {{}, " c@x.test ", false, "me@x.test", "c@x.test"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SmtpRecipientList(c.selected, c.current, c.copyOwner, c.owner), c.expected) << c.expected;
  EXPECT_EQ(SplitMailAddresses(" a@x.test;;b@x.test , c@x.test;"),
            (std::vector<std::string>{"a@x.test", "b@x.test", "c@x.test"}));

  bool panel = false;
  // The settings are tested in the order server, sender name, sender address, recipient, and the
  // first one missing gives the message. Only the missing server sets panel to true. As panel is
  // still true from this call, the false after the next three shows that the function clears it
  // itself. A name of one blank counts as missing.
  EXPECT_EQ(MissingSmtpSetting("", "Me", "me@x.test", "a@x.test", panel),
            "外寄郵件伺服器(SMTP)沒有設定 !"_b5);
  EXPECT_TRUE(panel);
  EXPECT_EQ(MissingSmtpSetting("mail", " ", "me@x.test", "a@x.test", panel), "寄件人名稱沒有設定 !"_b5);
  EXPECT_EQ(MissingSmtpSetting("mail", "Me", "", "a@x.test", panel), "寄件人 eMail 沒有設定 !"_b5);
  EXPECT_EQ(MissingSmtpSetting("mail", "Me", "me@x.test", "", panel), "收件人 eMail 沒有設定 !"_b5);
  EXPECT_FALSE(panel);
  EXPECT_EQ(MissingSmtpSetting("mail", "Me", "me@x.test", "a@x.test", panel), "");

  // The limit is 32 in all, and the owner's copy takes one place: 32 - 1 = 31. Without an owner
  // address no place is taken, even when a copy is wanted.
  EXPECT_EQ(DesktopMailRecipientLimit(true, "me@x.test"), 31);
  EXPECT_EQ(DesktopMailRecipientLimit(true, ""), 32);
  EXPECT_EQ(DesktopMailRecipientLimit(false, "me@x.test"), 32);

  const MailBookRow acme{"ACME", "acme@x.test", "", ""};
  // The arguments are the number selected, the number listed and the current row. One selected
  // shows that row, 2 of 3 shows the count, and 3 of 3 is worded as the whole list.
  EXPECT_EQ(MailSelectionSummary(0, 3, acme), "");
  EXPECT_EQ(MailSelectionSummary(1, 3, acme), "ACME (acme@x.test)");
  EXPECT_EQ(MailSelectionSummary(2, 3, acme), "點選的名單(2個)"_b5);
  EXPECT_EQ(MailSelectionSummary(3, 3, acme), "全部的名單"_b5);
  EXPECT_EQ(FtpTargetSummary({"HOST", "", "", ""}), "HOST (沒有設定位置)"_b5);

  // A bare host gets the smtp scheme and port 25, a port already given is kept, and a full URL
  // passes through unchanged.
  EXPECT_EQ(SmtpUrlOf("mail.example.test"), "smtp://mail.example.test:25");
  EXPECT_EQ(SmtpUrlOf("127.0.0.1:2525"), "smtp://127.0.0.1:2525");
  EXPECT_EQ(SmtpUrlOf("smtps://mail.example.test:465"), "smtps://mail.example.test:465");
}

// A mail to two recipients and the owner's copy reaches a real SMTP server
// with both attachments; each file leaves its EmailLog row. A login is never
// offered to a server that cannot encrypt: the password stays unsent.
TEST_F(MailSendingTest, AMailReachesTheServerWithItsAttachmentsAndLogRows) {
  SmtpTestServer server(Folder() + "mails");
  if (!server.Available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  const std::string first = WriteFile("A01.DBD", "first declaration");
  const std::string second = WriteFile("B02.PDF", "%PDF second");
  Global.Settings.Texts["eMailSMTP"] = server.Host();
  Global.Settings.Texts["eMailName"] = "報關行"_b5;
  Global.eMailAddress = "me@broker.test";
  const std::string recipients =
      SmtpRecipientList({"a@x.test", "b@x.test"}, "a@x.test", true, Global.eMailAddress);
  SmtpMail mail = SmtpMailFromSettings(recipients, "出口報單"_b5, "請查收"_b5, {first, second});
  std::string error;
  ASSERT_TRUE(SendSmtpMail(mail, error)) << error;
  // Logging is its own step after a successful send and makes one row per attachment, two here.
  AppendMailLogRows("ACME", recipients, mail.Attachments);

  const std::vector<std::string> mails = server.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& sent = mails[0];
  // The stored mail begins with the envelope, closed by an empty line. One message carries all
  // three recipients, the owner's copy last.
  EXPECT_EQ(sent.substr(0, sent.find("\n\n")), "FROM me@broker.test\nTO a@x.test;b@x.test;me@broker.test");
  // The subject was handed over in Big5 but must travel as UTF-8, so the expected Base64 is made
  // from the plain UTF-8 literal.
  EXPECT_NE(sent.find("Subject: =?UTF-8?B?" + EncodeBase64("出口報單") + "?="), std::string::npos);
  EXPECT_NE(sent.find("X-Priority: 1"), std::string::npos);
  EXPECT_NE(sent.find("filename=\"A01.DBD\""), std::string::npos);
  // The attachment is short enough to stay on one Base64 line, 17 bytes giving 24 characters, so
  // it can be found unbroken.
  EXPECT_NE(sent.find(EncodeBase64("first declaration")), std::string::npos);
  EXPECT_NE(sent.find(EncodeBase64("%PDF second")), std::string::npos);
  EXPECT_NE(sent.find("請查收"), std::string::npos);  // the text part goes as UTF-8

  Query log;
  log.SetSQL("Select * From `EmailLog` Order By `FileName`");
  log.Open();
  std::vector<std::string> files;
  for (; !log.Eof(); log.Next()) {
    EXPECT_EQ(log.FieldByName("Type").AsString(), "E");
    EXPECT_EQ(log.FieldByName("Code").AsString(), "ACME");
    EXPECT_EQ(log.FieldByName("Address").AsString(), "寄給 "_b5 + recipients);
    EXPECT_EQ(log.FieldByName("Sender").AsString(), "me@broker.test");
    files.push_back(log.FieldByName("FileName").AsString());
  }
  EXPECT_EQ(files, (std::vector<std::string>{first, second}));

  // Storing a password is what brings in the login, so it must precede building the mail. The send
  // then fails, and the server still holds only the first mail.
  ASSERT_TRUE(WriteSecretSetting(kSmtpPasswordKey, "mail-secret"));
  mail = SmtpMailFromSettings("a@x.test", "x", "y", {});
  EXPECT_EQ(mail.Login, "me@broker.test");
  EXPECT_FALSE(SendSmtpMail(mail, error));
  EXPECT_EQ(server.Mails().size(), 1u);
}

}  // namespace
}  // namespace vyr::test
