#include "edi/singlewindow/messages/UdfWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/text/Big5Text.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"
#include "platform/db/Catalogue.h"
#include "platform/text/Trim.h"

namespace vyr::test {
namespace {

using Writer = bool (*)(const std::string&, std::vector<std::string>&, WrittenMessage*);

// A work folder with an item body wide enough for every UDF layout, the
// main database with its file-number table for the attachment batch code,
// and the sender's business id in entry 15001.
class UdfWritersTest : public InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    OpenRun(390, 60);
    DatabaseParams main;
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    FindDatabase("")->CreateTable(*TableCatalogue().Find("DXMsgNo"));
    Global.Roles.EZ[74] = 15001;
    Entry(15001, "12345678");
    Global.AirMode = false;
    Global.IEType = "I";
  }
  void TearDown() override {
    UnregisterDatabase("VYR");
    InspectionMessageTest::TearDown();
  }
  // The records the writer made (Big5), and what it left for the send record.
  std::vector<std::string> Records(Writer writer) {
    std::vector<std::string> records;
    EXPECT_TRUE(writer(Folder(), records, &written)) << Big5ToUtf8(written.Refusal);
    return records;
  }
  static std::string Types(const std::vector<std::string>& records) {
    std::string types;
    for (const std::string& record : records) types += record.substr(0, 3) + " ";
    return types;
  }
  // Characters column..column+width-1 (from 1) of a record, right-trimmed, UTF-8.
  static std::string Col(const std::string& record, int column, int width) {
    // Columns count characters, a Chinese one counting as one.
    if (Big5CharCount(record) < column) return "";
    return Big5ToUtf8(TrimRight(Big5LeftChars(Big5CopyFromChar(record, column), width)));
  }
  // A fixed-column line: the text placed at a byte position (from 1).
  static std::string At(std::string line, int position, const std::string& text) {
    if (line.size() < static_cast<std::size_t>(position - 1) + text.size())
      line.resize(static_cast<std::size_t>(position - 1) + text.size(), ' ');
    line.replace(static_cast<std::size_t>(position - 1), text.size(), text);
    return line;
  }
  WrittenMessage written;
};

// An NX301 file of two items: one T01, a T02 per item, the T03, a T04 per
// attached-document line (the file under its new name), and the T05/T06
// pairs of the inspection labels.
TEST_F(UdfWritersTest, InspectionFileHoldsItsRecordsInOrder) {
  Entries({{15500, "9"},
           {15502, "2209913100261213000B"},
           {16004, "AA  1512345678"},
           {16028, "2026/12/10"},
           {13092, "甲公司"},
           {13094, "台北市"},
           {15518, "A1"},
           {15526, "FIRST\r\n\r\nSECOND"},
           {13124, "87654321"}});
  const std::string document = At(At(At(At(At("", 1, "B8"), 4, "03"), 7, "DOC-1"), 119, "PDF"), 125, "01");
  Entry(15529, At(document, 128, "/home/broker/inv.pdf") + "\r\n" + At("", 1, "B9"));
  Entry(15554, "A 001 002 20261201 20261231\r\n  003 004 20261202 20261230");
  Rows({{{1, "1"}, {4, "BOLTS"}, {9, "7318.15-00.00"}, {17, "1,234.5 KGM"}, {170, "螺栓"}},
        {{4, "M8"}},
        {{1, "2"}, {4, "NUTS"}, {231, "3 CTN"}}});
  const std::vector<std::string> records = Records(WriteUdfNX301);
  EXPECT_EQ(Types(records), "T01 T02 T02 T03 T04 T04 T05 T06 T06 ");
  const std::string& head = records[0];
  EXPECT_EQ(Col(head, 4, 2), "9");
  EXPECT_EQ(Col(head, 6, 20), "2209913100261213000B");
  EXPECT_EQ(Col(head, 26, 1), "1");
  EXPECT_EQ(Col(head, 97, 14), "AA  1512345678");
  EXPECT_EQ(Col(head, 123, 10), "2026-12-10");
  EXPECT_EQ(Col(head, 238, 70), "甲公司");
  // Columns count characters: the address follows the Chinese name in its column.
  EXPECT_EQ(Col(head, 308, 100), "台北市");
  EXPECT_EQ(Col(records[1], 4, 4), "0001");
  EXPECT_EQ(Col(records[1], 8, 512), "BOLTS M8");
  EXPECT_EQ(Col(records[1], 520, 512), "螺栓");
  EXPECT_EQ(Col(records[1], 1450, 11), "7318150000");
  EXPECT_EQ(Col(records[1], 1490, 16), "1234.5");
  EXPECT_EQ(Col(records[1], 1506, 3), "KGM");
  EXPECT_EQ(Col(records[2], 4, 4), "0002");
  EXPECT_EQ(Col(records[2], 1479, 8), "3");
  EXPECT_EQ(Col(records[2], 1487, 3), "CTN");
  EXPECT_EQ(Col(records[3], 4, 17), "A1");
  EXPECT_EQ(Col(records[3], 24, 256), "FIRST SECOND");
  // The attached file's new name, as the XML form sends it.
  EXPECT_EQ(Col(records[4], 4, 50), "DOC-1");
  EXPECT_EQ(Col(records[4], 54, 2), "03");
  const std::string fileName = Col(records[4], 56, 200);
  EXPECT_EQ(fileName.rfind("01INV", 0), 0u) << fileName;
  EXPECT_EQ(fileName.substr(fileName.size() - 6), "01.pdf");
  EXPECT_EQ(Col(records[4], 256, 5), "PDF");
  EXPECT_EQ(Col(records[4], 261, 2), "B8");
  EXPECT_EQ(records[5], "T04" + std::string(257, ' ') + "B9");
  ASSERT_EQ(written.Attachments.size(), 1u);
  EXPECT_EQ(written.Attachments[0].SourcePath, "/home/broker/inv.pdf");
  // The batch code is the agent's id of entry 13124, not the sender's.
  EXPECT_EQ(written.Attachments[0].FileNo.substr(0, 10), "8765432100");
  EXPECT_EQ(records[6], "T05A");
  EXPECT_EQ(records[7], "T060010022026120120261231");
  EXPECT_EQ(records[8], "T060030042026120220261230");
  EXPECT_EQ(written.MessageID, "2209913100261213000B");
  EXPECT_EQ(written.DocumentID, "AA  1512345678");
  EXPECT_EQ(written.FunctionCode, "9");
}

// Single columns of the records, one case per rule of the layouts.
TEST_F(UdfWritersTest, RecordColumns) {
  const std::string longText(600, 'X');
  const struct {
    const char* Name;
    Writer Write;
    std::function<void()> Given;
    std::size_t Record;
    int Column, Width;
    std::string Expected;
  } cases[] = {
      {"air freight", WriteUdfNX301, [] { Global.AirMode = true; }, 0, 26, 1, "4"},
      {"air freight, medical goods", WriteUdfNX603, [] { Global.AirMode = true; }, 0, 26, 1, "4"},
      {"air freight, liquor", WriteUdfNX301_DN, [] { Global.AirMode = true; }, 0, 26, 1, "4"},
      {"description cut to 512", WriteUdfNX301,
       [&] {
         std::vector<std::vector<std::pair<int, std::string>>> rows;
         for (int i = 0; i < 10; ++i) rows.push_back({{4, longText.substr(60 * i, 60)}});
         rows[0].push_back({1, "1"});
         rows[0].push_back({170, "中文"});
         Rows(rows);
       },
       1, 8, 513, std::string(512, 'X') + "中"},
      {"business id of the liquor importer", WriteUdfNX301_DN, [&] { Entry(13100, "22099131"); }, 0, 63, 17,
       "22099131      58"},
      {"seller id failing the check", WriteUdfNX301, [&] { Entry(16036, "12345678"); }, 0, 410, 17,
       "12345678"},
      {"seller id passing the check", WriteUdfNX301, [&] { Entry(16036, "22099131"); }, 0, 410, 17,
       "22099131      58"},
      {"buyer name in the name column", WriteUdfNX201_01,
       [&] {
         Entries({{21094, "BUYER CO"}, {21096, "JP"}});
       },
       0, 1298, 80, "BUYER CO"},
      {"buyer country in the code column", WriteUdfNX201_01,
       [&] {
         Entries({{21094, "BUYER CO"}, {21096, "JP"}});
       },
       0, 1296, 2, "JP"},
      {"second permit line", WriteUdfNX201_01, [&] { Entry(15116, "A1 111\r\nB2 222"); }, 0, 1737, 37,
       "B2222"},
      {"cancelled permit's expiry", WriteUdfNX201_07, [&] { Entry(15115, "2027/01/31"); }, 0, 523, 10,
       "2027-01-31"},
      {"unit price as a plain number", WriteUdfNX201_01,
       [&] {
         Rows({{{1, "1"}, {6, "1,012.50 USD"}}});
       },
       1, 946, 19, "1012.5"},
      {"quantity keeps its last digits", WriteUdfNX603,
       [&] {
         Rows({{{1, "1"}, {231, "123456789 CTN"}}});
       },
       1, 1479, 11, "23456789CTN"},
      {"liquor container numbers", WriteUdfNX301_DN, [&] { Entry(16070, "CSQU3054383  22G1"); }, 2, 4, 17,
       "CSQU3054383"},
      {"food constituent", WriteUdfNX601,
       [&] {
         Rows({{{1, "1"}, {214, "SALT"}, {215, "12.5"}}});
       },
       2, 4, 110, "SALT" + std::string(96, ' ') + "0000000012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearRows();
    FindDatabase(Folder())->EmptyTable("Entry");
    run.EntryTable->Close();
    run.EntryTable->Open();
    Entry(15001, "12345678");
    Global.AirMode = false;
    c.Given();
    const std::vector<std::string> records = Records(c.Write);
    ASSERT_GT(records.size(), c.Record) << Types(records);
    EXPECT_EQ(Col(records[c.Record], c.Column, c.Width), c.Expected);
  }
  Global.AirMode = false;
}

// Quarantine: a container record is 195 bytes with or without seals, and
// the item's origin, value and procedure columns follow the file's direction.
TEST_F(UdfWritersTest, QuarantineContainersAndDirection) {
  std::string sealed = At(At(At("CSQU3054383", 14, "22G1"), 29, "F"), 122, "SEAL-1");
  sealed = At(sealed, 122 + 18 * 9, "SEAL-10");
  Entries({{21002, "JP\r\n\r\nUS"}, {11150, "SELLER"}, {16048, "JP"}});
  Entry(10888, sealed + "\r\nTGHU1234567  45G1\r\n   ");
  Rows({{{1, "1"}, {12, "JP"}, {7, "500"}, {45, "600"}, {10, "G1"}}});
  std::vector<std::string> records = Records(WriteUdfNX401);
  EXPECT_EQ(Types(records), "T01 T02 T02 T03 T04 T05 T05 ");
  EXPECT_EQ(Col(records[0], 1071, 82), "JP" + std::string("SELLER"));
  EXPECT_EQ(records[1], "T02JP");
  const std::string& withSeals = records[5];
  ASSERT_EQ(withSeals.size(), 195u);
  EXPECT_EQ(Col(withSeals, 4, 17), "CSQU3054383");
  EXPECT_EQ(Col(withSeals, 21, 4), "22G1");
  EXPECT_EQ(Col(withSeals, 25, 1), "F");
  EXPECT_EQ(Col(withSeals, 26, 17), "SEAL-1");
  EXPECT_EQ(Col(withSeals, 26 + 17 * 9, 17), "SEAL-10");
  const std::string& withoutSeals = records[6];
  ASSERT_EQ(withoutSeals.size(), 195u);
  EXPECT_EQ(withoutSeals.find_first_not_of(' ', 25), std::string::npos);

  const struct {
    const char* Direction;
    const char* Origin;
    const char* Value;
    const char* Procedure;
  } directions[] = {{"I", "JP", "600", "G1"}, {"E", "", "500", ""}};
  for (const auto& d : directions) {
    SCOPED_TRACE(d.Direction);
    Global.IEType = d.Direction;
    records = Records(WriteUdfNX401);
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(Col(records[3], 1036, 2), d.Origin);
    EXPECT_EQ(Col(records[3], 1115, 14), d.Value);
    EXPECT_EQ(Col(records[3], 1129, 2), d.Procedure);
  }
  // Without a seller name or address the seller's columns stay blank.
  Entry(11150, "");
  records = Records(WriteUdfNX401);
  EXPECT_EQ(Col(records[0], 1071, 2), "");
}

// Medical goods repeat the header's T03 after every item's T02; food items
// carry their lots and constituents, a lot only with its best-before date.
TEST_F(UdfWritersTest, ItemRecordsOfMedicalAndFoodFiles) {
  Entries({{21130, "A1"}, {15274, "2209913100261213000C"}, {15272, "9"}});
  Rows({{{1, "1"}, {4, "MASK"}, {238, "L1"}, {239, "2028/01/01"}, {240, "2026/11/01"}},
        {{238, "L2"}, {239, ""}},
        {{238, "L3"}, {239, "2028/03/01"}},
        {{1, "2"}, {4, "GLOVE"}},
        {{1, "3"}, {4, "GOWN"}}});
  std::vector<std::string> records = Records(WriteUdfNX603);
  EXPECT_EQ(Types(records), "T01 T02 T03 T02 T03 T02 T03 ");
  EXPECT_EQ(Col(records[5], 8, 512), "GOWN");
  EXPECT_EQ(Col(records[6], 4, 17), "A1");
  EXPECT_EQ(written.MessageID, "2209913100261213000C");

  records = Records(WriteUdfNX601);
  EXPECT_EQ(Types(records), "T01 T02 T03 T03 T02 T02 T05 ");
  const std::string gap(18, ' ');
  EXPECT_EQ(records[2], "T032026-11-01L1" + gap + "2028-01-01");
  EXPECT_EQ(records[3], "T03" + std::string(10, ' ') + "L3" + gap + "2028-03-01");
}

// Without an 8-character agent id no batch code can be made: document lines
// that name no file still go out, a line naming a file refuses the message.
TEST_F(UdfWritersTest, AWrongAgentIdRefusesOnlyDocumentsWithFiles) {
  Entries({{15500, "9"}, {13124, "A123456789"}});
  Rows({{{1, "1"}, {4, "BOLTS"}}});
  const std::string document = At(At(At("", 1, "B8"), 4, "03"), 7, "DOC-1");
  Entry(15529, document);
  const std::vector<std::string> records = Records(WriteUdfNX301);
  EXPECT_EQ(Types(records), "T01 T02 T03 T04 ");
  EXPECT_TRUE(written.Attachments.empty());
  EXPECT_TRUE(ui->Messages().empty());
  Entry(15529, document + "\r\n" + At("", 128, "/home/broker/inv.pdf"));
  std::vector<std::string> refused;
  EXPECT_FALSE(WriteUdfNX301(Folder(), refused, &written));
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text.rfind("產生傳輸檔案時，發現報關行統一編號長度不對 !", 0), 0u);
}

// A writer whose work tables cannot be opened makes no message.
TEST_F(UdfWritersTest, MissingTablesMakeNoMessage) {
  std::vector<std::string> records;
  EXPECT_FALSE(WriteUdfNX301(Folder() + "missing/", records, &written));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(written.Refusal.empty());
}

}  // namespace
}  // namespace vyr::test
