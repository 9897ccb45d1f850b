/*
 * Checks how a message number is read from XML text, how the files naming it are found, and what
 * the support mail built from them holds. The fixture points the settings at out, ask and data
 * folders inside the test folder and writes XML files whose change time is set by hand, because
 * the search goes by both number and time. The mail test first tries the search alone, then adds a
 * data file, a reply file and table rows, and captures the mail through an installed form callback
 * instead of showing a form.
 */
#include "edi/etrade/browser/SupportRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/system/SupportMail.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A MESSAGEIDENTIFIER line wins over a ReferenceID line even when it comes later, so R9 followed
// by M1 gives M1. Letter case does not matter, blanks around the number are dropped, and the word
// without its tags counts as nothing found.
TEST(SupportRequestTest, MessageNumberOfXML) {
  const struct {
    std::vector<std::string> Lines;
    bool Found;
    const char* Number;
  } cases[] = {
      {{"<?xml?>", "  <MessageIdentifier> M1 </MessageIdentifier>"}, true, "M1"},
      {{"<ReferenceID>R9</ReferenceID>"}, true, "R9"},
      // The first line with the word decides, though a later one holds another number.
      {{"<MESSAGEIDENTIFIER>OTHER</MESSAGEIDENTIFIER>", "<MESSAGEIDENTIFIER>M1</MESSAGEIDENTIFIER>"},
       true,
       "OTHER"},
      {{"<ReferenceID>R9</ReferenceID>", "<MESSAGEIDENTIFIER>M1</MESSAGEIDENTIFIER>"}, true, "M1"},
      {{"MESSAGEIDENTIFIER M1"}, false, ""},
      {{"<a>"}, false, ""},
  };
  for (const auto& c : cases) {
    std::string number;
    EXPECT_EQ(MessageNumberOfXML(c.Lines, number), c.Found) << c.Lines.back();
    // The number is compared only after a hit; what the output holds after a miss is left open.
    if (c.Found) {
      EXPECT_EQ(number, c.Number);
    }
  }
}

class SupportMailRequestTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    ETradeSettings settings;
    settings.VANID = "1";
    settings.DataPath = Folder() + "out";
    settings.ASKPath = Folder() + "ask";
    // A failed assertion here ends SetUp, and the test body is then not run on half-made settings.
    ASSERT_TRUE(SaveETradeSettings(settings));
    for (const char* folder : {"out/Backup", "ask/Backup", "data"})
      std::filesystem::create_directories(ToFsPath(Folder() + folder));
  }

  // A message file naming the number, changed at the day (a fixed day of
  // the file system, independent of the test clock).
  std::string XmlFile(const std::string& path, const std::string& msgId, TDateTime changed) {
    // The unnamed stream closes at the end of this statement, before the change time is set; a
    // later flush would replace that time with the present.
    std::ofstream(ToFsPath(Folder() + path))
        << "<X>\n<MessageIdentifier>" << msgId << "</MessageIdentifier>\n";
    const DateParts day = DecodeDate(changed);
    std::tm local{};
    local.tm_year = day.Year - 1900;
    local.tm_mon = day.Month - 1;
    local.tm_mday = day.Day;
    // The day's fraction becomes a whole hour, the added 0.5 absorbing floating-point error: a
    // fraction of 0.5 gives 12.5, cut to 12.
    local.tm_hour = static_cast<int>((changed - std::floor(changed)) * 24 + 0.5);
    // A negative value lets mktime work out whether daylight saving applies on that day.
    local.tm_isdst = -1;
    std::filesystem::last_write_time(
        ToFsPath(Folder() + path),
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&local))));
    return Folder() + path;
  }

  // Sorted because directory order is not fixed. The order is by byte, so capitals come first and
  // DECL.DBD precedes first.XML.
  static std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(path.substr(path.rfind('/') + 1));
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The files of the message within seven days of its sending; the mail
// carries them with the data file, the sent message and the format-error
// reply, under the company's particulars.
TEST_F(SupportMailRequestTest, MailsTheMessagesFiles) {
  const TDateTime sent = EncodeDate(2026, 12, 1);
  XmlFile("out/Backup/sent.xml", "M1", sent + 0.5);
  XmlFile("ask/Backup/first.XML", "M1", sent);
  // Exactly seven days after sending still counts, while the next file, at eight days, does not.
  // The other two misses fail on the number and on the extension, whose letter case is ignored.
  XmlFile("ask/Backup/last.xml", "M1", sent + 7.0);
  XmlFile("ask/Backup/late.xml", "M1", sent + 8.0);
  XmlFile("ask/Backup/other.xml", "M2", sent + 1.0);
  XmlFile("ask/Backup/notxml.txt", "M1", sent + 1.0);
  std::vector<std::string> found;
  ASSERT_TRUE(FindMessageXMLFiles(Folder() + "ask/Backup", "M1", sent, false, found));
  EXPECT_EQ(Names(found), (std::vector<std::string>{"first.XML", "last.xml"}));
  // With true the search ends with a single file, and which one is not fixed. The size of 1 also
  // shows that the two earlier results were not kept in the list.
  ASSERT_TRUE(FindMessageXMLFiles(Folder() + "ask/Backup", "M1", sent, true, found));
  EXPECT_EQ(found.size(), 1u);
  EXPECT_FALSE(FindMessageXMLFiles(Folder() + "none", "M1", sent, false, found));

  std::ofstream(ToFsPath(Folder() + "data/DECL.DBD")) << "x";
  std::ofstream(ToFsPath(Folder() + "x903.xml")) << "x";
  for (const char* table : {"Company", "X903Base"}) db->CreateTable(*TableCatalogue().Find(table));
  Table company("Company");
  company.Open();
  company.Append();
  company.FieldByName("Name").SetAsString("大同報關行"_b5);
  company.FieldByName("TelNo").SetAsString("02-1234");
  company.Post();
  Table formatErrors("X903Base");
  formatErrors.Open();
  formatErrors.Append();
  formatErrors.FieldByName("MsgID").SetAsString("M1");
  formatErrors.FieldByName("SNo").SetAsString("1");
  formatErrors.FieldByName("XMLFile").SetAsString(Folder() + "x903.xml");
  formatErrors.Post();

  Global.HelpMailByVYR = true;
  Global.OPName = "TopVYR";
  SupportMailForm mail;
  InstallSupportMailForm([&](const SupportMailForm& form) { mail = form; });
  SendLogRow message;
  message.MsgID = "M1";
  message.SendDate = sent;
  message.DBDFilePath = Folder() + "data";
  message.DBDFileName = "DECL";
  EXPECT_EQ(HelpMeWithMessage("", message), 0);
  // The callback holds a reference to the local mail, so it is removed before that variable goes
  // out of scope.
  InstallSupportMailForm({});
  EXPECT_EQ(Big5ToUtf8(mail.Subject), "eTrade 問題需要支援 (大同報關行)");
  EXPECT_EQ(Names(mail.Attachments),
            (std::vector<std::string>{"DECL.DBD", "first.XML", "last.xml", "sent.xml", "x903.xml"}));
  const std::string body = Big5ToUtf8(mail.Body);
  EXPECT_EQ(body.rfind("公司名稱：大同報關行\r\n", 0), 0u) << body;
  EXPECT_NE(body.find("電話號碼：02-1234\r\n登入人員：TopVYR ("), std::string::npos);
  EXPECT_NE(body.find("\r\n\r\neTrade 檔案如附件，需要支援。"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
