/*
 * Tests how a shipping manifest is built from numbered order entries, written to disk, mailed and
 * uploaded. The first group feeds entries from a map to BuildManifest and compares the text lines
 * and Big5 error messages it returns. The second group stores the same order in an Entry table in
 * a work folder and runs WriteManifest and ExportManifest, with a stub in place of the PDF
 * composer and loopback mail and FTP servers. Both groups start from one sample order, so a change
 * to that order moves the expected results of many tests.
 */
#include "edi/partner/ShippingManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/printing/PageCounts.h"
#include "edi/etrade/AccountEditing.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"
#include "support/SmtpTestServer.h"

namespace vyr {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// Hands entries to BuildManifest straight from memory. Lookup goes through operator[], so asking
// for an entry the test did not set adds an empty one and yields an empty string or no lines, not
// an exception. Field gives only the first line of an entry; Lines gives a copy of them all.
class MapSource : public ManifestSource {
 public:
  std::map<int, std::vector<std::string>> Fields;
  std::string Field(int entryNo) override {
    const auto& lines = Fields[entryNo];
    return lines.empty() ? std::string() : lines.front();
  }
  std::vector<std::string> Lines(int entryNo) override { return Fields[entryNo]; }
};

// A shipping order that passes every check but the plural of its unit.
std::map<int, std::vector<std::string>> OrderFields() {
  // The container line is read by fixed columns, counted from 1: the number at 1-12, the type at
  // 14-17, the package count at 36-42 and the weight at 50-59. The error texts name the same
  // places as start and length, as in 10888.36.7. Adding or dropping one blank shifts the fields
  // after it.
  const std::string container =
      "HNLU1234567  22G1                  "
      "    100"
      "       "
      "   1234.50"
      "          "
      "  12.34";
  // Entry 11540 holds CTN while 11546 holds 2, which gives the one plural error. Tests that want
  // an order without errors replace it with CTNS. Several values hold separators or a thousands
  // comma on purpose, to show that they are released or normalised.
  return {
      {10968, {"9"}},
      {16060, {"V01"}},
      {16054, {"EVER SHINE"}},
      {16056, {"123E"}},
      {10871, {"20261220"}},
      {21711, {"TWKEL"}},
      {11560, {"KEELUNG"}},
      {11138, {"SO-0001"}},
      {11526, {"P"}},
      {11532, {"BK0001"}},
      {11502, {"HNLU1234"}},
      {11528, {"O"}},
      {11588, {"CY/CY"}},
      {21713, {"USLAX"}},
      {11562, {"LOS ANGELES"}},
      {11546, {"2"}},
      {11540, {"CTN"}},
      {11542, {"CARTONS"}},
      {11548, {"1,234.5"}},
      {11126, {"SHIPPING MARK"}},
      {11128, {"BOLTS:M8"}},
      {10888, {container}},
      {16070, {"HNLU1234567 FCL"}},
      {11102, {"ACME CO., LTD.", "NO. 1 ROAD: TAIPEI"}},
      {11104, {"BUYER'S INC"}},
  };
}

class ShippingManifestTest : public test::ProgramTest {};

TEST_F(ShippingManifestTest, WritesTheGoldenTextAndReportsTheSingularUnit) {
  MapSource source;
  source.Fields = OrderFields();
  // The first expected line carries the time passed here as 202612131200, so the golden text holds
  // only while the fixture's clock gives that minute.
  const ManifestText text = BuildManifest(source, Now());
  // Segments end with an apostrophe, and a separator inside a value gets a question mark before
  // it: "NO. 1 ROAD: TAIPEI" becomes "NO. 1 ROAD?: TAIPEI". The weight "1,234.5" is written as
  // 1234.5. The closing 99 line counts itself, hence 12 for the twelve lines here.
  const std::vector<std::string> expected = {
      "00:IFCSUM:MANIFEST:9:MKI:HNQ:202612131200'",
      "10:V01:EVER SHINE::123E::::20261220:TWKEL:KEELUNG::KEELUNG:'",
      "11:HNQ:'",
      "12:SO-0001::::::TWKEL:KEELUNG:11:P::::::BK0001:HNLU1234:O::CY/CY:'",
      "13:USLAX:LOS ANGELES:::::::'",
      "16::ACME CO., LTD.:NO. 1 ROAD?: TAIPEI:::'",
      "17::BUYER?'S INC:::::'",
      "41:1:S:2:CTN:CARTONS:1234.5::0'",
      "44:SHIPPING MARK:::::::::'",
      "47:BOLTS?:M8::::'",
      "51:1:HNLU1234567::22G1:FCL:100:1234.5::12.34::::::::'",
      "99:12'",
  };
  EXPECT_EQ(text.Lines, expected);
  // The plural rule reports but does not block: CTN still stands in the 41 line above.
  ASSERT_EQ(text.Errors.size(), 1u);
  EXPECT_EQ(text.Errors[0], "項次 11540 CTN 須要加 S !"_b5);
  ASSERT_EQ(ui->Messages().size(), 1u);  // shown at once
}

TEST_F(ShippingManifestTest, ChecksEachRule) {
  // Written is what must come back even when Error is set, because a failed check leaves the value
  // in the text. An empty Error means the check must stay silent.
  struct Case {
    ManifestFieldRule Rule;
    std::string Value, Written, Error;
  };
  // The rule's parts are the kind of value, the length limit, whether it is required and the
  // allowed list. A limit of 0 is not enforced: the eight digits of 20261220 pass with it. An
  // empty optional number is written as "0", and 20261340 fails as a date because there is no
  // month 13.
  const Case cases[] = {
      // The allowed values are whole values of the list, not parts of its text.
      {{'A', 3, true, "9/2/3/4"}, "2/3", "2/3", "資料必須是以下字串 9/2/3/4 之一 !"},
      {{'A', 1, true, "9/2/3/4"}, "3", "3", ""},
      {{'A', 5, false, ""}, "TOOLONG", "TOOLONG", "資料超過 5 位元 !"},
      {{'A', 5, true, ""}, "", "", "必須輸入資料 !"},
      {{'D', 0, true, ""}, "20261220", "20261220", ""},
      {{'D', 0, true, ""}, "20261340", "20261340", "日期錯誤 !"},
      {{'N', 0, false, ""}, "", "0", ""},
      {{'N', 0, true, ""}, "1,234.50", "1234.5", ""},
      {{'N', 6, true, ""}, "1234567", "1234567", "數值超過 6 碼 !"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message from one case cannot pass for the result of the
    // next.
    std::string error;
    const std::string written =
        CheckFieldValue("1", c.Value, c.Rule, [&](const std::string&, const std::string& m) { error = m; });
    EXPECT_EQ(written, c.Written) << c.Value;
    EXPECT_EQ(error, Utf8ToBig5(c.Error)) << c.Value;
  }
}

TEST_F(ShippingManifestTest, ReleasesSeparatorsAndWrapsWithoutSplittingCharacters) {
  EXPECT_EQ(ReleaseManifestText("A?B:C'D"), "A??B?:C?'D");
  // A character whose trail byte is "?" or ":" is no separator.
  const std::string big5 = "\xA4\x3F\xA4\x3A";
  EXPECT_EQ(ReleaseManifestText(big5), big5);

  MapSource source;
  source.Fields = OrderFields();
  // 40 Chinese characters: 80 bytes for 35-byte pieces, 17 characters each.
  std::string chinese;
  // The literal is two bytes in Big5, so 40 repeats make 80 bytes.
  for (int i = 0; i < 40; ++i) chinese += "貨"_b5;
  source.Fields[11126] = {chinese};
  // The single leading byte puts the two-byte characters at odd offsets, so a cut at exactly 70
  // bytes would fall inside one.
  source.Fields[11128] = {"X" + chinese};
  // Eight short shipper lines do not fit five pieces: joined and wrapped again.
  source.Fields[11102] = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
  // With the plural in place the order has no errors of its own, so the empty error list at the
  // end shows that wrapping and joining report nothing.
  source.Fields[11540] = {"CTNS"};
  const ManifestText text = BuildManifest(source, Now());
  std::vector<std::string> marks, goods;
  for (const std::string& line : text.Lines) {
    if (line.rfind("44:", 0) == 0) marks.push_back(line);
    if (line.rfind("47:", 0) == 0) goods.push_back(line);
  }
  ASSERT_EQ(marks.size(), 1u);
  const std::string piece = std::string(17 * 2, 'x');
  // Compares lengths only: pieces of 34, 34 and 12 bytes make up the 80, and with the tag, the
  // separators and the closing apostrophe the line is 93 bytes long. The x characters merely fill
  // the places.
  EXPECT_EQ(marks[0].size(),
            std::string("44:" + piece + ":" + piece + ":" + std::string(12, 'x') + ":::::::'").size());
  EXPECT_EQ(marks[0].substr(3, 34), chinese.substr(0, 34));
  ASSERT_EQ(goods.size(), 1u);
  // 81 bytes: the 70-byte piece ends before the character it would split.
  EXPECT_EQ(goods[0].substr(3, 70), "X" + chinese.substr(0, 68) + ":");
  EXPECT_NE(std::find(text.Lines.begin(), text.Lines.end(), "16::L1 L2 L3 L4 L5 L6 L7 L8::::'"),
            text.Lines.end());
  EXPECT_TRUE(text.Errors.empty());
}

TEST_F(ShippingManifestTest, ContainersWithoutStatusAndOverlongPartiesAreReported) {
  MapSource source;
  source.Fields = OrderFields();
  source.Fields[11540] = {"CTNS"};
  // The line stops at column 17, before the package count and the weight, so both are reported as
  // missing. Entry 16070 still has one line, which leaves this second container without a status
  // as well.
  const std::string second = "TGHU7654321  45G1";
  source.Fields[10888].push_back(second);
  std::vector<std::string> shipper;
  // Eight lines of 30 letters are 240 bytes before any joining blanks, too much for the five party
  // pieces even when wrapped again.
  for (int i = 0; i < 8; ++i) shipper.push_back(std::string(30, static_cast<char>('A' + i)));
  source.Fields[11102] = shipper;
  source.Fields[15694] = {"PLEASE", "CALL"};
  const ManifestText text = BuildManifest(source, Now());
  // The order matters, since the whole list is compared: the shipper's error comes before those of
  // the containers, as its line does in the text.
  const std::vector<std::string> errors = {
      "項次 11102 資料長度超長 !"_b5,
      "項次 貨櫃狀態(16070.*.3) 必須輸入資料 !"_b5,
      "項次 貨櫃內件數(10888.36.7) 必須輸入資料 !"_b5,
      "項次 貨櫃內重量(10888.50.10) 必須輸入資料 !"_b5,
  };
  EXPECT_EQ(text.Errors, errors);
  // Guards the index below, which is unsigned and would wrap round on a shorter text.
  ASSERT_GE(text.Lines.size(), 3u);
  EXPECT_EQ(text.Lines[text.Lines.size() - 2], "61::PLEASE CALL'");
  EXPECT_EQ(text.Lines.back(), "99:" + std::to_string(text.Lines.size()) + "'");
}

TEST_F(ShippingManifestTest, ABlankContainerLineIsAContainerReportedOnWhatItMustFill) {
  MapSource source;
  source.Fields = OrderFields();
  source.Fields[11540] = {"CTNS"};
  const std::string first = source.Fields[10888].front();
  source.Fields[10888] = {first, "", first};
  const std::string status = source.Fields[16070].front();
  // One status line for each container line, so the blank container is not also reported for its
  // status and the list below holds only what entry 10888 lacks.
  source.Fields[16070] = {status, status, status};
  const ManifestText text = BuildManifest(source, Now());
  const std::vector<std::string> errors = {
      "項次 貨櫃號碼(10888.1.12) 必須輸入資料 !"_b5,
      "項次 貨櫃種類(10888.14.4) 必須輸入資料 !"_b5,
      "項次 貨櫃內件數(10888.36.7) 必須輸入資料 !"_b5,
      "項次 貨櫃內重量(10888.50.10) 必須輸入資料 !"_b5,
  };
  EXPECT_EQ(text.Errors, errors);
  int containerLines = 0;
  for (const std::string& line : text.Lines) containerLines += line.rfind("51:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(containerLines, 3);
}

// The manifest written from a work folder, its PDF, the mail and the upload
// against the loopback servers.
class ManifestExportTest : public test::MainDatabaseTest {
 protected:
  // Stores the sample order as a user's entry would be, with the lines of an entry joined by CR
  // LF: the shipper becomes "ACME CO., LTD.", a line break and "NO. 1 ROAD: TAIPEI". CTNS replaces
  // CTN so that the stored order produces no errors.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    work = Folder() + "work/";
    out = Folder() + "out/";
    fs::create_directories(ToFsPath(work));
    fs::create_directories(ToFsPath(out));
    test::CreateEntry(work);
    Table entry("Entry", work);
    entry.Open();
    for (const auto& [entryNo, lines] : OrderFields()) {
      std::string text;
      for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
      ASSERT_TRUE(WriteEntryField(entry, entryNo, entryNo == 11540 ? "CTNS" : text));
    }
  }
  void TearDown() override {
    // The factory installed by a test outlives it, so it is removed here before it can serve
    // another test.
    InstallPageComposerFactory(nullptr);
    MainDatabaseTest::TearDown();
  }
  // Replaces the page composer with a stub. With works false, ComposePages fails and no PDF can
  // follow; with true, a short file with a PDF header is written. The flag is captured by value
  // because the factory runs after this method has returned.
  void ComposePdf(bool works) {
    InstallPageComposerFactory([works](const PageComposerRequest& request) -> std::unique_ptr<PageComposer> {
      EXPECT_EQ(request.FormNames, std::vector<std::string>{"SO_HN"});
      class Writer : public PageComposer {
       public:
        explicit Writer(bool works) : works_(works) {}
        bool ComposePages() override { return works_; }
        int PageCount() const override { return 1; }
        bool ExportPagesToFile(const std::string& file, int) override {
          return WriteFileAtomically(file, "%PDF-1.4\n").Ok;
        }

       private:
        bool works_;
      };
      return std::make_unique<Writer>(works);
    });
  }
  // Creates the account table before saving into it, so call it once per test. The assertion ends
  // only this helper, not the calling test.
  void AddAccount(const std::string& host, int port) {
    db->CreateTable(*TableCatalogue().Find("XFTPID"));
    AccountRecord account = NewAccount("L");
    account.Values["CName"] = "HARNEL";
    account.Values["Host"] = host;
    account.Values["Port"] = std::to_string(port);
    account.Values["LoginID"] = test::FtpTestServer::kUser;
    account.Password = test::FtpTestServer::kPassword;
    std::string error;
    ASSERT_TRUE(SaveAccount("L", account, error)) << error;
  }
  std::string work, out;
};

TEST_F(ManifestExportTest, APdfThatCannotBeRenderedSendsNothing) {
  ComposePdf(false);
  // The text file is written before the PDF is tried, so it exists although the call returns
  // false.
  EXPECT_FALSE(WriteManifest(work, Folder() + "order.DBD", out + "so.txt", nullptr));
  EXPECT_TRUE(fs::exists(ToFsPath(out + "so.txt")));
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_EQ(ui->Texts().back(), "沒有產生 PDF 檔 !");

  ComposePdf(true);
  EXPECT_TRUE(WriteManifest(work, Folder() + "order.DBD", out + "so.txt", nullptr));
  EXPECT_TRUE(fs::exists(ToFsPath(out + "so.PDF")));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(out + "so.txt", bytes));
  EXPECT_EQ(bytes.rfind("00:IFCSUM:MANIFEST:9:", 0), 0u);
  EXPECT_NE(bytes.find("'\r\n99:12'\r\n"), std::string::npos);
  // The preview confirms only a text without errors.
  EXPECT_TRUE(WriteManifest(work, Folder() + "order.DBD", out + "so.txt",
                            [](const std::string&, bool hasErrors) { return !hasErrors; }));
}

TEST_F(ManifestExportTest, WithoutAnAccountNothingIsSent) {
  ComposePdf(true);
  // A mail server and a recipient are set up, yet the inbox must stay empty: the missing account
  // stops the export with its own message and no mail goes out.
  test::SmtpTestServer smtp(Folder() + "mail/");
  if (!smtp.Available()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  Global.Settings.Texts["HarneleMailSMTP"] = smtp.Host();
  Global.Settings.Texts["HarneleMail"] = "orders@harnel.test";
  EXPECT_FALSE(ExportManifest(work, Folder() + "order.DBD", out, "so.txt", nullptr));
  EXPECT_EQ(ui->Texts().back(), "找不到 FTP 帳號！");
  EXPECT_TRUE(smtp.Mails().empty());
}

TEST_F(ManifestExportTest, MailsThePdfAndUploadsTheTextUnderATemporaryName) {
  ComposePdf(true);
  const std::string root = Folder() + "ftp/";
  fs::create_directories(ToFsPath(root + "in"));
  test::FtpTestServer ftp(root);
  test::SmtpTestServer smtp(Folder() + "mail/");
  if (!ftp.Available() || !smtp.Available()) GTEST_SKIP() << "pyftpdlib or aiosmtpd is not installed";
  // The host carries a folder after the slash, which is why the uploaded files are looked for
  // under "in" below the server's root.
  AddAccount("127.0.0.1/in", ftp.Port());
  Global.Settings.Texts["HarneleMailSMTP"] = smtp.Host();
  Global.Settings.Texts["HarneleMailAddress"] = "so@forwarder.test";
  Global.Settings.Texts["HarneleMail"] = "orders@harnel.test";
  // Passive runs first, which makes the first mail the one with passive.PDF. Each mode uses its
  // own file name so that the second upload cannot be satisfied by a file left from the first.
  for (const bool passive : {true, false}) {
    Global.Settings.Switches["FTPUsePassive"] = passive;
    const std::string name = passive ? "passive.txt" : "active.txt";
    EXPECT_TRUE(ExportManifest(work, Folder() + "order.DBD", out, name, nullptr));
    std::string sent, kept;
    ASSERT_TRUE(ReadWholeFile(root + "in/" + name, sent));
    ASSERT_TRUE(ReadWholeFile(out + name, kept));
    EXPECT_EQ(sent, kept);
    // After a finished upload the name ending in .tmp must be gone and only the final name remain.
    EXPECT_FALSE(fs::exists(ToFsPath(root + "in/" + name + ".tmp")));
    EXPECT_EQ(ui->Texts().back(), "已傳送至 FTP (127.0.0.1/in)。");
  }
  const std::vector<std::string> mails = smtp.Mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_NE(mails[0].find("\nTO orders@harnel.test\n"), std::string::npos);
  EXPECT_NE(mails[0].find("passive.PDF"), std::string::npos);
  EXPECT_NE(mails[0].find("X-Priority: 1"), std::string::npos);
  // A successful export also leaves its folder in the settings.
  EXPECT_EQ(Global.Settings.Text("ExportHarnelPath"), out);
}

}  // namespace
}  // namespace vyr
